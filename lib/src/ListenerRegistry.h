// The manager's change listeners and the queue of changes not yet told to them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "parvox/LanguageListeners.h"

namespace parvox::detail {

// Changes are told in the order they were made, one listener call at a time, by one thread:
// the first that finds nobody delivering drains the queue; a change posted meanwhile (also
// from inside a listener) is told after the change being delivered, by the same loop. So a
// listener that switches language never recurses, and never waits for a lock the manager
// holds: the registry's own mutex is never held while a listener runs.
class ListenerRegistry : public std::enable_shared_from_this<ListenerRegistry> {
public:
    TLanguageSubscription Add(TLanguageListener listener);
    // Remove(): no call of listener `id` starts after this returns; a call running on another
    // thread is waited for.
    void Remove(std::uint64_t id);
    bool Contains(std::uint64_t id) const;

    // Post(): queues a change. The manager posts while it still serialises changes, so that
    // the queue's order is the order of the changes.
    void Post(const TLanguageChange& change);
    // Deliver(): tells the listeners of every queued change, unless another call is already
    // doing so (on this thread, further up the stack, or on another thread), which then
    // delivers this thread's changes too. Called with none of the manager's locks held.
    void Deliver() noexcept;

private:
    struct Listener {
        std::uint64_t id;
        std::shared_ptr<const TLanguageListener> call;  // shared with a call in progress
    };
    struct Pending {
        TLanguageChange change;
        std::uint64_t subscribedBefore;  // listeners with a lower id are told of it
    };

    mutable std::mutex mutex_;
    std::condition_variable callEnded_;
    std::vector<Listener> listeners_;  // by ascending id, the order of subscription
    std::deque<Pending> pending_;
    std::uint64_t nextId_ = 1;
    bool delivering_ = false;
    std::thread::id deliverer_;  // the delivering thread, while delivering_
    std::uint64_t running_ = 0;  // the listener being called; 0: none
};

}  // namespace parvox::detail
