/*
 * Tests the ownership rules of TComponent, free notifications, component extensions, and the index
 * handling of TCollection and TList. TProbe logs its own destruction with the names of the
 * siblings still listed by the owner it was created with. It also logs removal notices about any
 * component other than its owner, so each test can check the order of destruction and notification
 * through one shared log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parvox/Classes.h"
#include "parvox/Collections.h"

namespace parvox {
namespace {

// Records its destruction and, while being destroyed, looks at the components of the owner
// it was created with: that list must never hold a freed sibling.
class TProbe : public TComponent {
    PARVOX_DECLARE_CLASS()
    TProbe(TComponent* owner, std::string name, std::vector<std::string>& log)
        : TComponent(owner), home_(owner), name_(std::move(name)), log_(log) {}
    ~TProbe() override {
        std::string seen;
        if (home_ != nullptr) {
            for (int i = 0; i < home_->ComponentCount(); ++i) {
                // Assumes every sibling is a TProbe, which holds for the owners used in these
                // tests.
                auto* sibling = static_cast<TProbe*>(home_->Components(i));
                if (sibling != this) seen += sibling->name_;  // a freed one would trip ASan
            }
        }
        log_.push_back(name_ + "(" + seen + ")");
    }
    void Notification(TComponent* c, TOperation op) override {
        // A notice about its own owner is not logged, so the "told" entries come only from free
        // notifications between unrelated components.
        if (op == TOperation::opRemove && c != nullptr && Owner() != c) {
            log_.push_back(name_ + " told");
        }
    }

    TComponent* home_;
    std::string name_;
    std::vector<std::string>& log_;
};
PARVOX_CLASS_INFO(TProbe, TComponent)

TEST(ComponentTest, OwnerListsComponentsInOrderOfCreation) {
    std::vector<std::string> log;
    TComponent root(nullptr);
    auto* a = new TProbe(&root, "a", log);
    auto* b = new TProbe(&root, "b", log);
    auto* c = new TProbe(a, "c", log);
    ASSERT_EQ(root.ComponentCount(), 2);
    EXPECT_EQ(root.Components(0), a);
    EXPECT_EQ(root.Components(1), b);
    EXPECT_EQ(c->Owner(), a);
    EXPECT_THROW(root.Components(2), EListError);
    EXPECT_THROW(root.Components(-1), EListError);
}

TEST(ComponentTest, OwnerDestroysChildrenOneAtATimeOutOfTheList) {
    std::vector<std::string> log;
    {
        TComponent root(nullptr);
        auto* a = new TProbe(&root, "a", log);
        new TProbe(&root, "b", log);
        new TProbe(&root, "c", log);
        new TProbe(a, "d", log);
    }
    // Last first; each sees only the siblings still in the list. A component's own body runs
    // before it destroys what it owns.
    EXPECT_EQ(log, (std::vector<std::string>{"c(ab)", "b(a)", "a()", "d()"}));
    EXPECT_EQ(log.size(), 4u);
}

TEST(ComponentTest, ChildDestroyedFirstLeavesItsOwner) {
    std::vector<std::string> log;
    TComponent root(nullptr);
    auto* a = new TProbe(&root, "a", log);
    auto* b = new TProbe(&root, "b", log);
    delete a;
    ASSERT_EQ(root.ComponentCount(), 1);
    EXPECT_EQ(root.Components(0), b);
    // a logs "a(b)" while it is still in root's list, and the list drops it afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"a(b)"}));
}

TEST(ComponentTest, InsertAndRemoveMoveOwnership) {
    std::vector<std::string> log;
    TComponent first(nullptr), second(nullptr);
    auto* a = new TProbe(&first, "a", log);
    second.InsertComponent(a);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(a->Owner(), &second);
    second.RemoveComponent(a);
    // After RemoveComponent the component has no owner, so the test must delete it itself.
    EXPECT_EQ(a->Owner(), nullptr);
    delete a;
}

TEST(ComponentTest, FreeNotificationTellsTheOtherSideOnce) {
    std::vector<std::string> log;
    auto* watcher = new TProbe(nullptr, "w", log);
    auto* watched = new TProbe(nullptr, "x", log);
    watched->FreeNotification(watcher);
    delete watched;
    // The watched component's destructor body runs before the watcher is told.
    EXPECT_EQ(log, (std::vector<std::string>{"x()", "w told"}));
    log.clear();
    // The watcher no longer remembers the freed component.
    delete watcher;
    // Only "w()" is logged, so no notice goes to the freed component.
    EXPECT_EQ(log, (std::vector<std::string>{"w()"}));
}

TEST(ComponentTest, FreeNotificationWorksWhicheverDiesFirst) {
    std::vector<std::string> log;
    auto* a = new TProbe(nullptr, "a", log);
    auto* b = new TProbe(nullptr, "b", log);
    a->FreeNotification(b);
    delete b;  // a is told and forgets b
    delete a;  // must not tell the freed b
    // Notification works in both directions: after b is freed, a forgets it and logs no notice for
    // b when it is destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"b()", "a told", "a()"}));
}

// Extensions see owned components come and go, and outlive them.
struct CountingExtension : TComponentExtension {
    int* live;
    explicit CountingExtension(int* l) : live(l) {}
    // Counts up on each insertion and down on each removal, so live is the number of owned
    // components the extension has seen.
    void ComponentInserted(TComponent&, TComponent&) override { ++*live; }
    void ComponentRemoved(TComponent&, TComponent&) override { --*live; }
};

TEST(ComponentTest, ExtensionFollowsOwnedComponents) {
    int live = 0;
    // A static gives the key a fixed address, which is what identifies the extension.
    static const int key = 0;
    {
        TComponent root(nullptr);
        root.SetExtension(&key, std::make_unique<CountingExtension>(&live));
        auto* a = new TComponent(&root);
        new TComponent(&root);
        EXPECT_EQ(live, 2);
        delete a;
        EXPECT_EQ(live, 1);
        EXPECT_NE(root.Extension(&key), nullptr);
    }
    // Destroying root removes its remaining child through the extension before the extension goes,
    // which brings the count back to zero.
    EXPECT_EQ(live, 0);
}

// Setting nullptr removes the extension: components joining later are not told of it.
TEST(ComponentTest, NullExtensionRemovesIt) {
    int live = 0;
    static const int key = 0;
    TComponent root(nullptr);
    root.SetExtension(&key, std::make_unique<CountingExtension>(&live));
    root.SetExtension(&key, nullptr);
    EXPECT_EQ(root.Extension(&key), nullptr);
    new TComponent(&root);
    EXPECT_EQ(live, 0);
    root.SetExtension(&key, nullptr);  // none: nothing happens
}

class TItem : public TCollectionItem {
    PARVOX_DECLARE_CLASS()
    String caption;
};
PARVOX_CLASS_INFO(TItem, TCollectionItem)

TEST(CollectionTest, OwnsItemsAndKnowsTheirIndex) {
    // The factory makes Add create TItem instances, as ClassName confirms below.
    TCollection items(TCollection::FactoryOf<TItem>());
    auto* a = static_cast<TItem*>(items.Add());
    auto* b = static_cast<TItem*>(items.Add());
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(a->Index(), 0);
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(b->Collection(), &items);
    EXPECT_EQ(items.Items(1)->ClassName(), u"TItem");
    items.Delete(0);
    // Deleting item 0 shifts b down to index 0, and index 1 is now out of range.
    EXPECT_EQ(b->Index(), 0);
    EXPECT_THROW(items.Items(1), EListError);
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
}

TEST(ListTest, IndexErrorsNameTheIndex) {
    TList list;
    TComponent a(nullptr);
    list.Add(&a);
    EXPECT_EQ(list.IndexOf(&a), 0);
    try {
        list.Items(5);
        FAIL();
    } catch (const EListError& e) {
        // The message names both the bad index and the list's size.
        EXPECT_STREQ(e.what(), "List index out of bounds (5); the list holds 1 item");
    }
    EXPECT_EQ(list.Remove(&a), 0);
    // Remove returns the index of the removed item, and -1 when the item is absent.
    EXPECT_EQ(list.Remove(&a), -1);
    EXPECT_THROW(list.Delete(0), EListError);
}

}  // namespace
}  // namespace parvox
