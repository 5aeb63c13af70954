// A reader-writer lock whose readers do not share a cache line.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

namespace parvox::detail {

// Each thread reads under a mutex of its own slot (threads spread over the slots round
// robin); a writer takes every slot. A plain shared mutex makes every reader write one shared
// counter, which stops two reading threads from scaling; here readers only contend when more
// threads than slots read at once.
class ReaderSlots {
public:
    void lock_shared() { slots_[ThisThreadSlot()].mutex.lock(); }
    void unlock_shared() { slots_[ThisThreadSlot()].mutex.unlock(); }

    void lock() {
        for (Slot& s : slots_) s.mutex.lock();
    }
    void unlock() {
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) it->mutex.unlock();
    }

private:
    static constexpr std::size_t kSlots = 16;

    struct alignas(64) Slot {
        std::mutex mutex;
    };

    static std::size_t ThisThreadSlot() {
        static std::atomic<std::size_t> next{0};
        thread_local const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed) % kSlots;
        return slot;
    }

    std::array<Slot, kSlots> slots_;
};

}  // namespace parvox::detail
