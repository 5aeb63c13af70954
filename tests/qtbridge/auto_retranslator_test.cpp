// Windows retranslated after each change, whichever thread made it.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <atomic>
#include <set>
#include <thread>

#include "BridgeTesting.h"
#include "parvox/PseudoTranslation.h"
#include "parvox/qtbridge/AutoRetranslator.h"

namespace parvox::qtbridge::testing {
namespace {

using AutoRetranslatorTest = BridgeTest;

TEST_F(AutoRetranslatorTest, WatchedWindowsFollowEverySwitch) {
    BridgeForm form;
    QLabel other("Cancel");
    AutoRetranslator retranslator;
    QSignalSpy passes(&retranslator, &AutoRetranslator::Retranslated);
    Switch("de");  // before Watch: watching translates at once
    retranslator.Watch(&form);
    ExpectTexts(form, "de", "once watched");
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* expected;
    };
    const Case cases[] = {
        {"on this thread", [] { Switch("fr"); }, "fr"},
        {"on another thread", [] { std::thread([] { Switch("en"); }).join(); }, "en"},
        {"two threads, then this one",
         [] {
             std::thread a([] { Switch("fr"); });
             std::thread b([] { Switch("en"); });
             a.join();
             b.join();
             Switch("de");
         },
         "de"},
    };
    for (const Case& c : cases) {
        passes.clear();
        c.change();
        Settle();
        ExpectTexts(form, c.expected, c.name);
        EXPECT_EQ(passes.count(), 1) << c.name;  // one pass for any number of changes
    }
    EXPECT_EQ(other.text(), "Cancel");  // not watched
    retranslator.Unwatch(&form);
    Switch("fr");
    Settle();
    ExpectTexts(form, "de", "after Unwatch");
}

// Pseudo-translation on and off: every text of the projects shows pseudo-translated, a text
// they lack stays plain, and off again the language's texts come back.
TEST_F(AutoRetranslatorTest, PseudoTranslationOnAndOff) {
    BridgeForm form;
    form.nameLabel->setText("Hard-coded");
    AutoRetranslator retranslator;
    Switch("de");
    retranslator.Watch(&form);
    LanguageManager->SetPseudoTranslation(true);
    Settle();
    // Texts that Qt derives from others (an action's icon text, the tool bar's copy of an
    // action) follow their own rules; the label was set to a text the projects lack.
    const std::set<std::string> derived = {
        "Open icon text",  "Clear icon text",          "Settings icon text", "Save tool tip",
        "tool bar button", "tool bar button tool tip", "name label"};
    for (const TextRow& row : Rows()) {
        if (derived.count(row.what) != 0) continue;
        if (std::string(row.en) == row.de) continue;  // translated as itself: maybe no entry
        EXPECT_EQ(row.read(form).toStdU16String(), PseudoTranslate(FromUtf8(row.en))) << row.what;
    }
    EXPECT_EQ(form.nameLabel->text(), "Hard-coded");
    EXPECT_EQ(form.windowTitle().toStdU16String(), PseudoTranslate(u"Bridge Test"));
    LanguageManager->SetPseudoTranslation(false);
    Settle();
    EXPECT_EQ(form.nameLabel->text(), "Hard-coded");
    form.nameLabel->setText("Name:");
    retranslator.RetranslateNow();
    ExpectTexts(form, "de", "after pseudo-translation");
}

TEST_F(AutoRetranslatorTest, WatchAndTranslateTranslateAtOnceAndSignalIt) {
    auto* form = new BridgeForm;
    // Parent first, as Qt's classes are made: the window owns and frees its retranslator.
    auto* retranslator = new AutoRetranslator(form);
    EXPECT_EQ(retranslator->parent(), form);
    QSignalSpy passes(retranslator, &AutoRetranslator::Retranslated);
    Switch("de");
    retranslator->Watch(form);
    ExpectTexts(*form, "de", "once watched");
    EXPECT_EQ(passes.count(), 1);
    // Added after the switch: shown in German at once, not only after the next switch.
    auto* cancel = new QLabel("Cancel", form->centralWidget());
    retranslator->Translate(cancel);
    EXPECT_EQ(cancel->text(), "Abbrechen");
    EXPECT_EQ(passes.count(), 2);
    retranslator->Translate(nullptr);
    EXPECT_EQ(passes.count(), 2);
    Switch("fr");
    Settle();
    EXPECT_EQ(cancel->text(), "Annuler");  // remembered by the walker of the passes
    ExpectTexts(*form, "fr");
    QPointer<AutoRetranslator> gone(retranslator);
    delete form;
    EXPECT_TRUE(gone.isNull());
    Switch("en");  // no pass, no crash: the retranslator went with its window
    Settle();
}

TEST_F(AutoRetranslatorTest, EveryTopLevelWidgetWhenAskedTo) {
    AutoRetranslator retranslator(AutoRetranslator::Scope::AllTopLevelWidgets);
    BridgeForm form;
    auto label = std::make_unique<QLabel>("Cancel");
    std::thread([] { Switch("fr"); }).join();
    Settle();
    ExpectTexts(form, "fr");
    EXPECT_EQ(label->text(), "Annuler");
    label.reset();  // gone before the next pass
    Switch("de");
    Settle();
    ExpectTexts(form, "de");
}

TEST_F(AutoRetranslatorTest, AListenerThatSwitchesInsideANotificationDoesNotDeadlock) {
    BridgeForm form;
    AutoRetranslator retranslator;
    retranslator.Watch(&form);
    // Whoever picks German gets French instead, from inside the notification.
    std::atomic<int> redirected{0};
    TLanguageSubscription redirect = LanguageManager->Subscribe([&](const TLanguageChange& c) {
        if (c.language != nullptr && c.language->ID() == u"de") {
            ++redirected;
            LanguageManager->SetLanguage(u"fr");
        }
    });
    for (int round = 0; round < 5; ++round) {
        LanguageManager->SetLanguage(u"de");
        Settle();
        ExpectTexts(form, "fr", "after a switch on this thread");
        Switch("en");
        Settle();
        std::thread([] { LanguageManager->SetLanguage(u"de"); }).join();
        Settle();
        ExpectTexts(form, "fr", "after a switch on another thread");
        Switch("en");
        Settle();
    }
    EXPECT_EQ(redirected, 10);
}

TEST_F(AutoRetranslatorTest, LoadingProjectsRetranslates) {
    BridgeForm form;
    AutoRetranslator retranslator;
    retranslator.Watch(&form);
    Switch("de");
    Settle();
    // The same texts, the window's title translated otherwise.
    LanguageManager->LoadFromFile(FromUtf8(PARVOX_BRIDGE_DATA "/other_title.lng"));
    Switch("de");
    Settle();
    EXPECT_EQ(form.windowTitle(), "Anderer Titel");
    EXPECT_EQ(form.group->title(), "Einzelheiten");
    LanguageManager->LoadFromFile(FromUtf8(PARVOX_BRIDGE_DATA "/bridge.lng"));
    Switch("de");
    Settle();
    ExpectTexts(form, "de");
}

TEST_F(AutoRetranslatorTest, DestroyedWhileAnotherThreadSwitches) {
    BridgeForm form;
    for (int i = 0; i < 20; ++i) {
        auto retranslator = std::make_unique<AutoRetranslator>();
        retranslator->Watch(&form);
        std::thread switcher([] {
            for (int j = 0; j < 20; ++j) LanguageManager->SetLanguage(j % 2 ? u"de" : u"fr");
        });
        QCoreApplication::processEvents();
        retranslator.reset();
        switcher.join();
        Settle();
    }
}

}  // namespace
}  // namespace parvox::qtbridge::testing
