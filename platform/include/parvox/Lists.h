// Ordered lists of references: TList and typed lists on it.
#pragma once

#include <algorithm>
#include <vector>

#include "parvox/SysUtils.h"
#include "parvox/TypInfo.h"

namespace parvox {

namespace detail {
[[noreturn]] void ThrowListIndex(int index, int count);
}

// An ordered list of references with a count, indexed from 0. It never frees its items;
// whoever fills it decides who frees them.
template <class T>
class TListOf {
public:
    using value_type = T*;

    TListOf() = default;
    TListOf(const TListOf&) = delete;
    TListOf& operator=(const TListOf&) = delete;
    virtual ~TListOf() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    // Items(): the item at `index`; raises EListError when index is outside 0..Count-1.
    T* Items(int index) const {
        Check(index);
        return items_[static_cast<size_t>(index)];
    }
    T* operator[](int index) const { return Items(index); }
    // Add(): appends and returns the new item's index.
    int Add(T* item) {
        items_.push_back(item);
        return Count() - 1;
    }
    void Insert(int index, T* item) {
        if (index < 0 || index > Count()) detail::ThrowListIndex(index, Count());
        items_.insert(items_.begin() + index, item);
    }
    // Delete(): removes the item at `index` without freeing it; EListError when out of range.
    void Delete(int index) {
        Check(index);
        items_.erase(items_.begin() + index);
    }
    // IndexOf(): the first index holding `item`; -1 if none.
    int IndexOf(const T* item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    }
    // Remove(): removes the first occurrence of `item`; its former index, or -1 if none.
    int Remove(const T* item) {
        int i = IndexOf(item);
        if (i >= 0) items_.erase(items_.begin() + i);
        return i;
    }
    void Clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    void Check(int index) const {
        if (index < 0 || index >= Count()) detail::ThrowListIndex(index, Count());
    }

    std::vector<T*> items_;
};

// The plain list of object references.
using TList = TListOf<TObject>;

}  // namespace parvox
