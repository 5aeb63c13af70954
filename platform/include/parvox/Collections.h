// TCollection and TCollectionItem: a list of owned items of one class.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "parvox/Classes.h"

namespace parvox {

class TCollection;

// One item of a collection; the collection owns it.
class TCollectionItem : public TPersistent {
    PARVOX_DECLARE_CLASS()

    TCollectionItem() = default;
    TCollection* Collection() const { return collection_; }
    // Index(): the item's position in its collection; -1 when it belongs to none.
    int Index() const;

protected:
    // Changed(): tells the collection that a property of this item changed.
    void Changed();

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
};

// Owns its items, in the order they were added.
class TCollection : public TPersistent {
    PARVOX_DECLARE_CLASS()

    using ItemFactory = std::function<std::unique_ptr<TCollectionItem>()>;

    // The collection makes each new item with `factory`.
    explicit TCollection(ItemFactory factory);
    ~TCollection() override;

    template <class Item>
    static ItemFactory FactoryOf() {
        return [] { return std::make_unique<Item>(); };
    }

    int Count() const { return static_cast<int>(items_.size()); }
    // Items(): the item at `index`; EListError outside 0..Count-1.
    TCollectionItem* Items(int index) const;
    // Add(): appends a new item and returns it.
    TCollectionItem* Add();
    // Delete(): frees the item at `index`; EListError outside 0..Count-1.
    void Delete(int index);
    // Clear(): frees every item.
    void Clear();

protected:
    enum class TNotification { Added, Deleting };
    virtual void Notify(TCollectionItem& /*item*/, TNotification /*action*/) {}
    // Update(): an item's property changed (`item`), or the list as a whole (nullptr).
    virtual void Update(TCollectionItem* /*item*/) {}

private:
    friend class TCollectionItem;
    ItemFactory factory_;
    std::vector<std::unique_ptr<TCollectionItem>> items_;
};

}  // namespace parvox
