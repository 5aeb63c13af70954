// Brings the manager's change notifications, from whichever thread, to a Qt object's thread.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>

#include "parvox/LanguageListeners.h"

namespace parvox {
class TLanguageManager;
}

namespace parvox::qtbridge::detail {

// Calls `onChange` on the thread of `context`, from its event loop, after the manager's
// language or projects change: once for any number of changes made before the call runs (a
// change made during the call is followed by another call). Owned by `context`'s side: it
// must be destroyed, on that thread, before `context` is.
class ChangeRelay {
public:
    // `manager`: nullptr listens to the process-wide LanguageManager (nothing when there is
    // none).
    ChangeRelay(QObject* context, TLanguageManager* manager, std::function<void()> onChange);
    // Ends the subscription first, waiting for a notification running on another thread.
    ~ChangeRelay();
    ChangeRelay(const ChangeRelay&) = delete;
    ChangeRelay& operator=(const ChangeRelay&) = delete;

private:
    void Notified();

    QObject* context_;
    std::function<void()> onChange_;
    std::atomic<bool> pending_{false};
    TLanguageSubscription subscription_;  // last: ends before the rest goes
};

}  // namespace parvox::qtbridge::detail
