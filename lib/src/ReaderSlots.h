// A reader-writer lock whose readers do not share a cache line.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <thread>

namespace parvox::detail {

// Each thread reads under a lock of its own slot (threads spread over the slots round robin);
// a writer takes every slot. A plain shared mutex makes every reader write one shared counter,
// which stops two reading threads from scaling; here readers only contend when more threads
// than slots read at once. A slot is one atomic flag: taking it is one exchange and releasing
// it one store, cheaper than a mutex on the lookup path. Writers hold the slots only to swap a
// few pointers, so a reader that finds its slot taken yields until it is free.
class ReaderSlots {
    struct alignas(64) Slot {
        std::atomic<bool> taken{false};
    };

public:
    // Holds this thread's slot for reading; the slot is looked up once.
    class ReadLock {
    public:
        explicit ReadLock(ReaderSlots& slots) : slot_(slots.slots_[ThisThreadSlot()]) {
            Acquire(slot_);
        }
        ~ReadLock() { slot_.taken.store(false, std::memory_order_release); }
        ReadLock(const ReadLock&) = delete;
        ReadLock& operator=(const ReadLock&) = delete;

    private:
        Slot& slot_;
    };

    void lock() {
        for (Slot& s : slots_) Acquire(s);
    }
    void unlock() {
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
            it->taken.store(false, std::memory_order_release);
        }
    }

private:
    static constexpr std::size_t kSlots = 16;

    static void Acquire(Slot& s) {
        while (s.taken.exchange(true, std::memory_order_acquire)) {
            while (s.taken.load(std::memory_order_relaxed)) std::this_thread::yield();
        }
    }

    static std::size_t ThisThreadSlot() {
        static std::atomic<std::size_t> next{0};
        thread_local const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed) % kSlots;
        return slot;
    }

    std::array<Slot, kSlots> slots_;
};

}  // namespace parvox::detail
