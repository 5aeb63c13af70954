// A set of object addresses for one walk: one flat table, no allocation per insert. Shared by
// the component walk and the Qt bridge's walk.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace parvox::detail {

class PointerSet {
public:
    // `expected`: how many addresses the set will probably hold (the last walk's count).
    explicit PointerSet(std::size_t expected = 0) { Rehash(Capacity(expected)); }

    // Reset(): empties the set for the next walk, sized for about `expected` addresses; keeps
    // the table when it has that size already.
    void Reset(std::size_t expected) {
        const std::size_t capacity = Capacity(expected);
        if (slots_.size() == capacity) {
            std::fill(slots_.begin(), slots_.end(), nullptr);
            size_ = 0;
        } else {
            slots_.clear();
            Rehash(capacity);
        }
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
    static std::size_t Capacity(std::size_t expected) { return std::bit_ceil(expected * 2 + 16); }
    std::size_t Start(const void* p) const {
        auto bits = reinterpret_cast<std::uintptr_t>(p);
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

}  // namespace parvox::detail
