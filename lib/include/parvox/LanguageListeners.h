// Change listeners of the language manager: code that must act when the current language or
// the loaded projects change (retranslate the windows, refresh a language menu) subscribes
// once and is told of every change, whichever thread made it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace parvox {

class TLanguage;

namespace detail {
class ListenerRegistry;
}

// One change of the manager's state, as its listeners are told of it.
struct TLanguageChange {
    // The current language right after this change (a catalogue language or nullptr). A later
    // change may already have replaced it by the time the listener runs: CurrentLanguage()
    // gives the latest.
    TLanguage* language = nullptr;
    // True when LoadFromFile replaced the projects (the language may be the same as before);
    // false when only the current language changed.
    bool projectsChanged = false;
};

// A listener. It must not throw: the change it hears of is already made and cannot fail, so
// an exception leaving a listener ends the program (std::terminate).
using TLanguageListener = std::function<void(const TLanguageChange& change)>;

// The handle of one subscription (TLanguageManager::Subscribe): the listener is called until
// the handle is reset or destroyed. Movable, not copyable; an empty (default-constructed or
// moved-from) handle does nothing.
//
// Ending a subscription is safe at any time:
// - from inside a notification, also the listener's own: the call running on this thread
//   finishes, and no further call starts;
// - from another thread while the listener runs: Reset() waits until that call returns, so
//   that what the listener uses may be freed right afterwards. (A listener must therefore not
//   wait for the thread that ends its subscription.)
// - after the manager is gone: then there is nothing left to end.
// One handle is not to be used by two threads at once; distinct handles are independent.
class TLanguageSubscription {
public:
    TLanguageSubscription() = default;
    ~TLanguageSubscription() { Reset(); }
    TLanguageSubscription(TLanguageSubscription&& other) noexcept;
    TLanguageSubscription& operator=(TLanguageSubscription&& other) noexcept;
    TLanguageSubscription(const TLanguageSubscription&) = delete;
    TLanguageSubscription& operator=(const TLanguageSubscription&) = delete;

    // Reset(): ends the subscription (see above); the handle is empty afterwards.
    void Reset() noexcept;
    // Active(): the handle holds a subscription and its manager still exists.
    bool Active() const noexcept;

private:
    friend class detail::ListenerRegistry;
    TLanguageSubscription(std::weak_ptr<detail::ListenerRegistry> registry, std::uint64_t id)
        : registry_(std::move(registry)), id_(id) {}

    std::weak_ptr<detail::ListenerRegistry> registry_;
    std::uint64_t id_ = 0;
};

}  // namespace parvox
