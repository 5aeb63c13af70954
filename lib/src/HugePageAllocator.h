// An allocator for large lookup tables that asks the kernel to back them with huge pages.
#pragma once

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstddef>
#include <new>

namespace parvox::detail {

// Lookups land at random places of a large table: with 4 KiB pages nearly each one also
// misses the TLB. Blocks of at least one huge page are aligned to it and advised as such
// (a hint: where the kernel does not give huge pages, nothing changes; Windows gives large
// pages only to privileged processes, so there the blocks are merely aligned); smaller ones are
// allocated as usual.
template <class T>
class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage) return static_cast<T*>(::operator new(bytes));
        void* p = ::operator new (bytes, std::align_val_t{kHugePage});
#if defined(__linux__)
        ::madvise(p, bytes, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) < kHugePage) {
            ::operator delete(p);
        } else {
            ::operator delete (p, std::align_val_t{kHugePage});
        }
    }

    template <class U>
    bool operator==(const HugePageAllocator<U>&) const {
        return true;
    }

private:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
};

}  // namespace parvox::detail
