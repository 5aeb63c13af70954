/*
 * A collection owns its items through unique pointers and creates new ones with the factory it was
 * given; each item keeps a back pointer to its collection, set on Add and cleared whenever the
 * item leaves. Adds and pending deletions go through Notify, while Delete and Clear finish with
 * Update(nullptr).
 */
#include "parvox/Collections.h"

namespace parvox {

PARVOX_CLASS_INFO(TCollectionItem, TPersistent)
PARVOX_CLASS_INFO(TCollection, TPersistent)

int TCollectionItem::Index() const {
    // A detached item has index -1; otherwise the index is found by a linear search of the owner's
    // list.
    if (collection_ == nullptr) return -1;
    const auto& items = collection_->items_;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void TCollectionItem::Changed() {
    if (collection_ != nullptr) collection_->Update(this);
}

TCollection::TCollection(ItemFactory factory) : factory_(std::move(factory)) {}

TCollection::~TCollection() {
    // Items go one at a time, last first, each out of the list before it is freed.
    while (!items_.empty()) {
        std::unique_ptr<TCollectionItem> item = std::move(items_.back());
        items_.pop_back();
        // The destructor clears back pointers but sends no Notify or Update, unlike Delete and
        // Clear.
        item->collection_ = nullptr;
    }
}

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count()) detail::ThrowListIndex(index, Count());
    return items_[static_cast<size_t>(index)].get();
}

TCollectionItem* TCollection::Add() {
    std::unique_ptr<TCollectionItem> item = factory_();
    item->collection_ = this;
    items_.push_back(std::move(item));
    TCollectionItem* added = items_.back().get();
    Notify(*added, TNotification::Added);
    return added;
}

void TCollection::Delete(int index) {
    TCollectionItem* item = Items(index);
    // Deleting is reported while the item is still listed and attached.
    Notify(*item, TNotification::Deleting);
    std::unique_ptr<TCollectionItem> owned = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    owned->collection_ = nullptr;
    Update(nullptr);
}

void TCollection::Clear() {
    // Clearing an empty collection sends no Update.
    if (items_.empty()) return;
    while (!items_.empty()) {
        std::unique_ptr<TCollectionItem> owned = std::move(items_.back());
        items_.pop_back();
        owned->collection_ = nullptr;
    }
    Update(nullptr);
}

}  // namespace parvox
