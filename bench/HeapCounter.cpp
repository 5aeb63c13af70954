// The replaced global operator new and delete. In a file of their own, so that the compiler
// never inlines them into code that allocates through the standard library.
#include "HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<std::int64_t> gLive{0};
std::atomic<std::int64_t> gPeak{0};
std::atomic<std::int64_t> gCap{0};

void Count(std::int64_t delta) {
    const std::int64_t live = gLive.fetch_add(delta, std::memory_order_relaxed) + delta;
    std::int64_t peak = gPeak.load(std::memory_order_relaxed);
    while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

// Fails an allocation that would take the counted heap over the cap, as running out of
// memory would.
void RefuseOverCap(std::size_t size) {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    const std::int64_t cap = gCap.load(std::memory_order_relaxed);
    if (cap > 0 &&
        (size > static_cast<std::size_t>(cap) ||
         gLive.load(std::memory_order_relaxed) + static_cast<std::int64_t>(size) > cap)) {
        throw std::bad_alloc();
    }
}

void* Counted(void* p) {
    if (p == nullptr) throw std::bad_alloc();
    if (gCounting.load(std::memory_order_relaxed)) {
        Count(static_cast<std::int64_t>(malloc_usable_size(p)));
    }
    return p;
}

}  // namespace

namespace parvox::bench {

void ResetHeapCount(std::int64_t cap) {
    gCounting = false;
    gLive = 0;
    gPeak = 0;
    gCap = cap;
    gCounting = true;
}

void StopHeapCount() {
    gCounting = false;
    gCap = 0;
}

std::int64_t PeakHeap() {
    return gPeak.load();
}

}  // namespace parvox::bench

void* operator new(std::size_t size) {
    RefuseOverCap(size);
    return Counted(std::malloc(size ? size : 1));
}

void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    if (gCounting.load(std::memory_order_relaxed)) {
        Count(-static_cast<std::int64_t>(malloc_usable_size(p)));
    }
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

// The aligned forms, which large lookup tables use.
void* operator new(std::size_t size, std::align_val_t alignment) {
    RefuseOverCap(size);
    const std::size_t align = static_cast<std::size_t>(alignment);
    return Counted(std::aligned_alloc(align, (size + align - 1) / align * align));
}

void operator delete(void* p, std::align_val_t) noexcept {
    operator delete(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    operator delete(p);
}
