// The manager's change listeners: which changes are told, what a listener sees, switches from
// inside a notification, and ending subscriptions at awkward moments.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parvox/LanguageManager.h"
#include "support/CaseName.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

const std::string kEnDe =
    ProjectText({"[settings]", "primarylanguage=en", "[languages]", "id=en", "id=de", "[entries]",
                 "text_id=Exit", "text_en=", "text_de=Beenden"});
const std::string kFr = ProjectText({"[settings]", "primarylanguage=fr", "[languages]", "id=fr",
                                     "[entries]", "text_id=Exit", "text_fr=Quitter"});
const std::string kBad = ProjectText({"[settings]", "name=no primary language"});

// What a listener heard, and what the manager answered from inside the notification.
struct Heard {
    String language;  // the change's language ID; "-" for nullptr
    bool projectsChanged;
    String current;  // CurrentLanguage() during the call
    String exit;     // Get("Exit") during the call
    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& h, std::ostream* os) {
    *os << "{" << ToUtf8(h.language) << (h.projectsChanged ? ", projects" : "") << ", current "
        << ToUtf8(h.current) << ", exit " << ToUtf8(h.exit) << "}";
}

String IdOf(const TLanguage* language) {
    return language != nullptr ? language->ID() : String(u"-");
}

class ListenerTest : public ::testing::Test {
protected:
    // Starts a manager with the English and German project, English current.
    void SetUp() override {
        host.resources.AddRawData(TResourceName(u"PARVOXLANGA"), kEnDe);
        manager = std::make_unique<TLanguageManager>();
        ASSERT_EQ(manager->CurrentLanguage(), host.Lang(u"en"));
    }

    // Record(): a listener that appends what it hears to `log`.
    TLanguageListener Record(std::vector<Heard>& log) {
        return [this, &log](const TLanguageChange& change) {
            log.push_back({IdOf(change.language), change.projectsChanged,
                           IdOf(manager->CurrentLanguage()), manager->Get(u"Exit")});
        };
    }

    String File(const std::string& name, const std::string& bytes) {
        return FromUtf8(files.Write(name, bytes).string());
    }

    TestHost host;
    TempDir files;
    std::unique_ptr<TLanguageManager> manager;
};

class ChangeTest;

struct ChangeCase {
    const char* name;
    std::function<void(TLanguageManager&, ChangeTest&)> act;
    std::vector<Heard> heard;
};

class ChangeTest : public ListenerTest, public ::testing::WithParamInterface<ChangeCase> {
public:
    String File(const std::string& name, const std::string& bytes) {
        return ListenerTest::File(name, bytes);
    }
};

std::vector<ChangeCase> ChangeCases() {
    return {
        {"SetLanguage",
         [](TLanguageManager& m, auto&) { m.SetLanguage(u"de"); },
         {{u"de", false, u"de", u"Beenden"}}},
        {"SetLanguageToANonProvidedOne",
         [](TLanguageManager& m, auto&) { m.SetLanguage(u"fr"); },
         {{u"fr", false, u"fr", u"Exit"}}},
        {"SameLanguageTellsNothing", [](TLanguageManager& m, auto&) { m.SetLanguage(u"EN"); }, {}},
        {"UnknownIdTellsNothing", [](TLanguageManager& m, auto&) { m.SetLanguage(u"xx"); }, {}},
        {"NoLanguage",
         [](TLanguageManager& m, auto&) { m.SetCurrentLanguage(nullptr); },
         {{u"-", false, u"-", u"Exit"}}},
        {"EachSwitchInTurn",
         [](TLanguageManager& m, auto&) {
             m.SetLanguage(u"de");
             m.SetLanguage(u"de");
             m.SetLanguage(u"en");
         },
         {{u"de", false, u"de", u"Beenden"}, {u"en", false, u"en", u"Exit"}}},
        {"LoadFromFile",
         [](TLanguageManager& m, ChangeTest& t) { m.LoadFromFile(t.File("fr.lng", kFr)); },
         {{u"fr", true, u"fr", u"Quitter"}}},
        // Replacing the projects is a change even when the language stays.
        {"LoadFromFileKeepingTheLanguage",
         [](TLanguageManager& m, ChangeTest& t) { m.LoadFromFile(t.File("ende.lng", kEnDe)); },
         {{u"en", true, u"en", u"Exit"}}},
        {"FailedLoadTellsNothing",
         [](TLanguageManager& m, ChangeTest& t) {
             EXPECT_THROW(m.LoadFromFile(t.File("bad.lng", kBad)), Exception);
         },
         {}},
    };
}

TEST_P(ChangeTest, ListenersHearEachChangeAfterItIsMade) {
    std::vector<Heard> first, second;
    TLanguageSubscription a = manager->Subscribe(Record(first));
    TLanguageSubscription b = manager->Subscribe(Record(second));
    GetParam().act(*manager, *this);
    EXPECT_EQ(first, GetParam().heard);
    EXPECT_EQ(second, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeTest, ::testing::ValuesIn(ChangeCases()), CaseName());

TEST_F(ListenerTest, SwitchInsideANotificationIsToldAfterIt) {
    std::vector<String> order;
    std::optional<String> currentAfterNestedSwitch;
    TLanguageSubscription switcher = manager->Subscribe([&](const TLanguageChange& change) {
        order.push_back(u"switcher " + IdOf(change.language));
        if (change.language == host.Lang(u"de")) {
            manager->SetLanguage(u"fr");
            // The switch is made at once; only its notification waits.
            currentAfterNestedSwitch = IdOf(manager->CurrentLanguage());
        }
    });
    std::vector<Heard> heard;
    TLanguageSubscription recorder = manager->Subscribe(Record(heard));
    manager->SetLanguage(u"de");
    EXPECT_EQ(currentAfterNestedSwitch, u"fr");
    EXPECT_EQ(order, (std::vector<String>{u"switcher de", u"switcher fr"}));
    // Every listener hears the German switch before the French one, though French is
    // already current when the second one hears of German.
    EXPECT_EQ(heard,
              (std::vector<Heard>{{u"de", false, u"fr", u"Exit"}, {u"fr", false, u"fr", u"Exit"}}));
}

TEST_F(ListenerTest, LongChainsOfSwitchesDoNotRecurse) {
    int depth = 0, deepest = 0, calls = 0;
    const char16_t* ids[] = {u"de", u"en"};
    TLanguageSubscription chain = manager->Subscribe([&](const TLanguageChange&) {
        deepest = std::max(deepest, ++depth);
        if (++calls < 100'000) manager->SetLanguage(ids[calls % 2]);
        --depth;
    });
    manager->SetLanguage(u"de");
    EXPECT_EQ(calls, 100'000);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(manager->CurrentLanguage(), host.Lang(u"en"));  // the last call's switch
}

TEST_F(ListenerTest, SubscriptionEndedFromInsideANotification) {
    std::vector<String> calls;
    TLanguageSubscription self, later;
    self = manager->Subscribe([&](const TLanguageChange& change) {
        calls.push_back(u"self " + IdOf(change.language));
        self.Reset();   // its own subscription, while running
        later.Reset();  // one that would be called after it in the same round
    });
    later = manager->Subscribe(
        [&](const TLanguageChange& change) { calls.push_back(u"later " + IdOf(change.language)); });
    TLanguageSubscription added;
    TLanguageSubscription adder = manager->Subscribe([&](const TLanguageChange& change) {
        calls.push_back(u"adder " + IdOf(change.language));
        if (!added.Active()) {
            // Subscribed during the round: hears only of later changes.
            added = manager->Subscribe(
                [&](const TLanguageChange& c) { calls.push_back(u"added " + IdOf(c.language)); });
        }
    });
    manager->SetLanguage(u"de");
    manager->SetLanguage(u"fr");
    EXPECT_EQ(calls, (std::vector<String>{u"self de", u"adder de", u"adder fr", u"added fr"}));
    EXPECT_FALSE(self.Active());
    EXPECT_FALSE(later.Active());
    EXPECT_TRUE(adder.Active());
}

TEST_F(ListenerTest, HandlesMoveAndOutliveTheManager) {
    int calls = 0;
    TLanguageSubscription moved = manager->Subscribe([&](const TLanguageChange&) { ++calls; });
    TLanguageSubscription target(std::move(moved));
    EXPECT_FALSE(moved.Active());
    moved.Reset();  // an empty handle ends nothing
    manager->SetLanguage(u"de");
    EXPECT_EQ(calls, 1);

    // Assigning over an active handle ends its subscription.
    int otherCalls = 0;
    target = manager->Subscribe([&](const TLanguageChange&) { ++otherCalls; });
    manager->SetLanguage(u"en");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(otherCalls, 1);

    // The listener's captures are released with the manager; the handle then ends nothing.
    auto captured = std::make_shared<int>(0);
    TLanguageSubscription outliving =
        manager->Subscribe([captured](const TLanguageChange&) { ++*captured; });
    manager.reset();
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_FALSE(outliving.Active());
    outliving.Reset();
    EXPECT_FALSE(target.Active());
}

}  // namespace
}  // namespace parvox::testing
