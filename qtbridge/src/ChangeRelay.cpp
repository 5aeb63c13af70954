#include "ChangeRelay.h"

#include "parvox/LanguageManager.h"

namespace parvox::qtbridge::detail {

ChangeRelay::ChangeRelay(QObject* context, TLanguageManager* manager,
                         std::function<void()> onChange)
    : context_(context), onChange_(std::move(onChange)) {
    if (manager == nullptr) manager = LanguageManager;
    if (manager == nullptr) return;
    subscription_ = manager->Subscribe([this](const TLanguageChange&) { Notified(); });
}

ChangeRelay::~ChangeRelay() {
    subscription_.Reset();
}

void ChangeRelay::Notified() {
    if (pending_.exchange(true)) return;
    // Queued also on the context's own thread: the change may come from inside a widget's
    // signal, which should finish before its window changes under it. Posted events die
    // with the context, and the subscription ends before this relay does.
    QMetaObject::invokeMethod(
        context_,
        [this] {
            pending_ = false;
            onChange_();
        },
        Qt::QueuedConnection);
}

}  // namespace parvox::qtbridge::detail
