// TObjectListOf: what leaves the list is freed exactly once (ASan and LSan catch a double free
// or a leak), in index order, never while the list still holds it; bad indexes raise the
// errors of the reference lists.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "parvox/Lists.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

using Log = std::vector<std::string>;

// Logs its name and the count of the list it was made for when it is freed.
struct Probe {
    // The constructor keeps a reference to the list, not a copy of its count, so the destructor
    // can read the count at the moment the Probe is freed.
    Probe(std::string name, Log& log, const TObjectListOf<Probe>& list)
        : name(std::move(name)), log(log), list(list) {}
    // Records "name@count", e.g. "b@2" after Delete(1) on a, b, c: a count of 2 shows b was freed
    // only after it had left the list.
    ~Probe() { log.push_back(name + "@" + std::to_string(list.Count())); }
    std::string name;
    Log& log;
    const TObjectListOf<Probe>& list;
};

// A list holding a, b and c.
struct Abc {
    // Declared before the list so that it is destroyed after it; the list's destructor frees the
    // remaining probes, and each one still appends to this log.
    Log log;
    TObjectListOf<Probe> list;
    Abc() {
        // Adds a, b and c at indexes 0, 1 and 2.
        for (const char* name : {"a", "b", "c"}) list.Add(Make(name));
    }
    std::unique_ptr<Probe> Make(const char* name) {
        // A probe made here but never added still logs when its owner frees it, which is how the
        // stranger case shows what Remove did not free.
        return std::make_unique<Probe>(name, log, list);
    }
    std::string Names() const {
        std::string names;
        // The list yields Probe pointers in index order, so a fresh Abc gives "abc".
        for (const Probe* probe : list) names += probe->name;
        return names;
    }
};

struct OwnershipCase {
    const char* name;
    std::function<void(Abc&)> change;
    std::string left;  // the names the list holds afterwards
    Log freed;         // what was freed, with the list's count at that moment
};

std::vector<OwnershipCase> OwnershipCases() {
    return {
        {"DeleteFreesOnceOut", [](Abc& s) { s.list.Delete(1); }, "ac", {"b@2"}},
        {"DeleteLast", [](Abc& s) { s.list.Delete(2); }, "ab", {"c@2"}},
        {"RemoveFreesTheItem",
         [](Abc& s) { EXPECT_EQ(s.list.Remove(s.list[2]), 2); },
         "ab",
         {"c@2"}},
        {"RemoveOfAStrangerFreesNothing",
         [](Abc& s) {
             // The stranger is never added; it is freed when the lambda returns, with the list
             // still at 3, hence "x@3".
             auto stranger = s.Make("x");
             EXPECT_EQ(s.list.Remove(stranger.get()), -1);
             EXPECT_TRUE(s.log.empty());
         },
         "abc",
         {"x@3"}},
        {"ExtractHandsTheItemBack",
         [](Abc& s) {
             // Extract hands ownership to the caller; a is freed only when this pointer dies at
             // the end of the lambda, after the list has shrunk to 2.
             std::unique_ptr<Probe> a = s.list.Extract(0);
             EXPECT_EQ(a->name, "a");
             EXPECT_TRUE(s.log.empty());
         },
         "bc",
         {"a@2"}},
        {"ClearFreesInIndexOrderWhenEmpty",
         [](Abc& s) { s.list.Clear(); },
         "",
         {"a@0", "b@0", "c@0"}},
        {"InsertTakesOver", [](Abc& s) { s.list.Insert(1, s.Make("d")); }, "adbc", {}},
        {"InsertAtTheEnd", [](Abc& s) { s.list.Insert(3, s.Make("d")); }, "abcd", {}},
        {"InsertAtABadIndexFreesTheItem",
         [](Abc& s) { EXPECT_THROW(s.list.Insert(4, s.Make("d")), EListError); },
         "abc",
         {"d@3"}},
    };
}

class OwnershipTest : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(OwnershipTest, FreesWhatLeaves) {
    Abc s;
    GetParam().change(s);
    EXPECT_EQ(s.Names(), GetParam().left);
    // Only frees made during the change are compared; the probes still in the list are freed
    // later, when s is destroyed.
    EXPECT_EQ(s.log, GetParam().freed);
}

INSTANTIATE_TEST_SUITE_P(Lists, OwnershipTest, ::testing::ValuesIn(OwnershipCases()),
                         testing::CaseName());

TEST(ObjectList, DestructionFreesWhatIsLeft) {
    Log log;
    {
        TObjectListOf<Probe> list;
        list.Add(std::make_unique<Probe>("a", log, list));
        list.Add(std::make_unique<Probe>("b", log, list));
        list.Delete(0);
    }
    // "a@1" comes from Delete(0); "b@0" shows the list's destruction reports a count of zero
    // before it frees what is left.
    EXPECT_EQ(log, (Log{"a@1", "b@0"}));
}

struct BadIndexCase {
    const char* name;
    std::function<void(TObjectListOf<int>&)> use;
    const char* message;
};

std::vector<BadIndexCase> BadIndexCases() {
    return {
        {"ItemsNegative", [](auto& l) { l.Items(-1); },
         "List index out of bounds (-1); the list holds 2 items"},
        {"ItemsPastTheEnd", [](auto& l) { l[2]; },
         "List index out of bounds (2); the list holds 2 items"},
        {"Delete", [](auto& l) { l.Delete(2); },
         "List index out of bounds (2); the list holds 2 items"},
        {"Extract", [](auto& l) { l.Extract(-1); },
         "List index out of bounds (-1); the list holds 2 items"},
        {"Insert", [](auto& l) { l.Insert(3, std::make_unique<int>(3)); },
         "List index out of bounds (3); the list holds 2 items"},
    };
}

class BadIndexTest : public ::testing::TestWithParam<BadIndexCase> {};

TEST_P(BadIndexTest, RaisesAndChangesNothing) {
    TObjectListOf<int> list;
    list.Add(std::make_unique<int>(1));
    list.Add(std::make_unique<int>(2));
    try {
        GetParam().use(list);
        // FAIL is fatal and leaves the test body, so the checks after the try do not run when
        // nothing was thrown.
        FAIL() << "no EListError";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    // ASSERT, so that indexes 0 and 1 are never read from a list that has shrunk.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(*list[0], 1);
    EXPECT_EQ(*list[1], 2);
}

INSTANTIATE_TEST_SUITE_P(Lists, BadIndexTest, ::testing::ValuesIn(BadIndexCases()),
                         testing::CaseName());

TEST(ObjectList, ReadsLikeAReferenceList) {
    static_assert(std::random_access_iterator<TObjectListOf<int>::const_iterator>);
    TObjectListOf<int> list;
    list.Reserve(3);
    // Add returns the new item's index: 10 gives 0, 20 gives 1, 30 gives 2, which is i / 10 - 1.
    for (int i : {10, 20, 30}) EXPECT_EQ(list.Add(std::make_unique<int>(i)), i / 10 - 1);
    std::vector<int> seen;
    for (int* item : list) seen.push_back(*item);
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
    // Subtracting the iterators gives the item count, as a random access iterator must.
    EXPECT_EQ(list.end() - list.begin(), 3);
    EXPECT_EQ(*list.begin()[2], 30);
    EXPECT_EQ(list.IndexOf(list[1]), 1);
    // An item the list does not hold, here a null pointer, gives -1.
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    EXPECT_EQ(list.Items(2), list[2]);
}

}  // namespace
}  // namespace parvox
