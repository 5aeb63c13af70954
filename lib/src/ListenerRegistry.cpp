#include "ListenerRegistry.h"

#include <algorithm>
#include <utility>

namespace parvox {

namespace {
auto ById(std::uint64_t id) {
    return [id](const auto& listener) { return listener.id == id; };
}
}  // namespace

TLanguageSubscription::TLanguageSubscription(TLanguageSubscription&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

TLanguageSubscription& TLanguageSubscription::operator=(TLanguageSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void TLanguageSubscription::Reset() noexcept {
    const std::uint64_t id = std::exchange(id_, 0);
    std::shared_ptr<detail::ListenerRegistry> registry = registry_.lock();
    registry_.reset();
    if (registry && id != 0) registry->Remove(id);
}

bool TLanguageSubscription::Active() const noexcept {
    std::shared_ptr<detail::ListenerRegistry> registry = registry_.lock();
    return registry && id_ != 0 && registry->Contains(id_);
}

namespace detail {

TLanguageSubscription ListenerRegistry::Add(TLanguageListener listener) {
    auto call = std::make_shared<const TLanguageListener>(std::move(listener));
    std::lock_guard lock(mutex_);
    const std::uint64_t id = nextId_++;
    listeners_.push_back({id, std::move(call)});
    return TLanguageSubscription(weak_from_this(), id);
}

void ListenerRegistry::Remove(std::uint64_t id) {
    std::shared_ptr<const TLanguageListener> removed;
    {
        std::unique_lock lock(mutex_);
        auto it = std::find_if(listeners_.begin(), listeners_.end(), ById(id));
        if (it == listeners_.end()) return;
        removed = std::move(it->call);
        listeners_.erase(it);
        // A call on this thread is further up the stack and cannot be waited for.
        if (delivering_ && deliverer_ != std::this_thread::get_id()) {
            callEnded_.wait(lock, [&] { return running_ != id; });
        }
    }
    // The listener (and what it captured) is destroyed without the mutex, as its destructor
    // may end other subscriptions.
}

bool ListenerRegistry::Contains(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(listeners_.begin(), listeners_.end(), ById(id));
}

void ListenerRegistry::Post(const TLanguageChange& change) {
    std::lock_guard lock(mutex_);
    pending_.push_back({change, nextId_});
}

void ListenerRegistry::Deliver() noexcept {
    // A listener may destroy the manager, and with it the manager's reference.
    std::shared_ptr<ListenerRegistry> self = shared_from_this();
    std::unique_lock lock(mutex_);
    if (delivering_) return;
    delivering_ = true;
    deliverer_ = std::this_thread::get_id();
    while (!pending_.empty()) {
        const Pending next = pending_.front();
        pending_.pop_front();
        // Listeners are visited by id, so that one subscribed or ended during the round
        // neither shifts the others nor is told twice.
        std::uint64_t last = 0;
        for (;;) {
            auto it = std::upper_bound(
                listeners_.begin(), listeners_.end(), last,
                [](std::uint64_t id, const Listener& listener) { return id < listener.id; });
            // Listeners subscribed after the change was made are not told of it.
            if (it == listeners_.end() || it->id >= next.subscribedBefore) break;
            last = it->id;
            running_ = last;
            std::shared_ptr<const TLanguageListener> call = it->call;
            lock.unlock();
            (*call)(next.change);  // an exception ends the program: this function is noexcept
            call.reset();
            lock.lock();
            running_ = 0;
            callEnded_.notify_all();
        }
    }
    delivering_ = false;
}

}  // namespace detail
}  // namespace parvox
