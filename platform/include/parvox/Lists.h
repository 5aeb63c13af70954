// Ordered lists: TList and typed lists of references on it, and typed lists that own their
// items.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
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
    // Clear(): empties the list and gives back its room, as the owning list does: a list that
    // was long once (a language listed again and again) does not keep that room.
    void Clear() { std::vector<T*>().swap(items_); }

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

// An ordered list that owns its items: it frees whatever leaves it (Delete, Remove, Clear) and
// whatever it still holds when it is destroyed. Read like TListOf: Count, Items, [] and
// iteration give T*, and a bad index raises the same EListError.
template <class T>
class TObjectListOf {
    using Store = std::vector<std::unique_ptr<T>>;

public:
    using value_type = T*;

    // Iterates over the items as T*, in order.
    class const_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::input_iterator_tag;  // it yields values, not references
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using reference = T*;

        const_iterator() = default;
        T* operator*() const { return it_->get(); }
        T* operator[](difference_type n) const { return it_[n].get(); }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(it_++); }
        const_iterator& operator--() {
            --it_;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(it_--); }
        const_iterator& operator+=(difference_type n) {
            it_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            it_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return a.it_ - b.it_;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;
        friend auto operator<=>(const const_iterator&, const const_iterator&) = default;

    private:
        friend class TObjectListOf;
        explicit const_iterator(typename Store::const_iterator it) : it_(it) {}
        typename Store::const_iterator it_;
    };

    TObjectListOf() = default;
    TObjectListOf(const TObjectListOf&) = delete;
    TObjectListOf& operator=(const TObjectListOf&) = delete;
    virtual ~TObjectListOf() { Clear(); }

    int Count() const { return static_cast<int>(items_.size()); }
    // Items(): the item at `index`; raises EListError when index is outside 0..Count-1.
    T* Items(int index) const {
        Check(index);
        return items_[static_cast<size_t>(index)].get();
    }
    T* operator[](int index) const { return Items(index); }
    // Add(): appends an item the list takes over; its index.
    int Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return Count() - 1;
    }
    // Insert(): puts an item the list takes over at `index` (0..Count); EListError otherwise,
    // and then the item is freed.
    void Insert(int index, std::unique_ptr<T> item) {
        if (index < 0 || index > Count()) detail::ThrowListIndex(index, Count());
        items_.insert(items_.begin() + index, std::move(item));
    }
    // Extract(): removes the item at `index` and hands it back; EListError when out of range.
    std::unique_ptr<T> Extract(int index) {
        Check(index);
        std::unique_ptr<T> item = std::move(items_[static_cast<size_t>(index)]);
        items_.erase(items_.begin() + index);
        return item;
    }
    // Delete(): frees the item at `index` once it is out of the list; EListError when out of
    // range.
    void Delete(int index) { Extract(index); }
    // IndexOf(): the first index holding `item`; -1 if none.
    int IndexOf(const T* item) const {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].get() == item) return static_cast<int>(i);
        }
        return -1;
    }
    // Remove(): frees the first occurrence of `item`; its former index, or -1 if none.
    int Remove(const T* item) {
        const int i = IndexOf(item);
        if (i >= 0) Delete(i);
        return i;
    }
    // Clear(): empties the list, then frees the items in index order. An item's destructor
    // sees the list already empty.
    void Clear() {
        Store items;
        items.swap(items_);
        for (std::unique_ptr<T>& item : items) item.reset();
    }
    // Reserve(): room for `count` items without growing.
    void Reserve(int count) { items_.reserve(static_cast<size_t>(std::max(count, 0))); }

    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

protected:
    void Check(int index) const {
        if (index < 0 || index >= Count()) detail::ThrowListIndex(index, Count());
    }

    Store items_;
};

}  // namespace parvox
