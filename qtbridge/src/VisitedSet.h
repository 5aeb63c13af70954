// The objects one pass has reached: a flat table of addresses, no allocation per insert.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace parvox::qtbridge::detail {

class VisitedSet {
public:
    VisitedSet() { Reset(0); }

    // Reset(): empties the set, sized for about `expected` objects (the last pass's count).
    void Reset(std::size_t expected) {
        const std::size_t capacity = std::bit_ceil(expected * 2 + 16);
        if (slots_.size() == capacity) {
            std::fill(slots_.begin(), slots_.end(), nullptr);
        } else {
            slots_.assign(capacity, nullptr);
            shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
        }
        size_ = 0;
    }

    // Insert(): true when `p` was not in the set yet.
    bool Insert(const void* p) {
        if ((size_ + 1) * 2 > slots_.size()) Rehash(slots_.size() * 2);
        for (std::size_t at = Start(p);; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at] == p) return false;
            if (slots_[at] == nullptr) {
                slots_[at] = p;
                ++size_;
                return true;
            }
        }
    }
    std::size_t Size() const { return size_; }

private:
    std::size_t Start(const void* p) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(p);
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void Rehash(std::size_t capacity) {
        std::vector<const void*> old = std::move(slots_);
        slots_.assign(capacity, nullptr);
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
        size_ = 0;
        for (const void* p : old) {
            if (p != nullptr) Insert(p);
        }
    }

    std::vector<const void*> slots_;
    std::size_t size_ = 0;
    unsigned shift_ = 64;
};

}  // namespace parvox::qtbridge::detail
