// Pseudo-translation: the texts it makes, and the manager answering with them while it is on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "parvox/LanguageManager.h"
#include "parvox/PseudoTranslation.h"
#include "support/CaseName.h"
#include "support/ProjectText.h"
#include "support/ScopedEnv.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

struct PseudoCase {
    const char* name;
    const char16_t* source;
    const char16_t* expected;
};

const String kLong(100, u'a');

std::vector<PseudoCase> PseudoCases() {
    return {
        {"Word", u"Open", u"[Öþéñ~~]"},
        // The mnemonic's letter stays, so Alt+O still works; "&&" is a literal '&'.
        {"Mnemonic", u"&Open", u"[&Oþéñ~~]"},
        {"LiteralAmpersand", u"Save && Close", u"[Šåṽé && Çļöšé~~~~]"},
        {"Entity", u"&amp; more", u"[&amp; ṁöŕé~~]"},
        // Place markers and placeholders stay whole, and only the words around them grow.
        {"QtMarkers", u"%1 of %n, %L2", u"[%1 öƒ %n, %L2~~]"},
        {"QtMarkerBeforePunctuation", u"Saved %1.", u"[Šåṽéð %1.~~~]"},
        {"Printf", u"%5.2f MB, %s, %1$d, %lld%%", u"[%5.2f ṀƁ, %s, %1$d, %lld%%~~~~]"},
        {"Braces", u"{count} items", u"[{count} îţéṁš~~]"},
        {"LoneSigns", u"100% {", u"[100% {~~]"},
        // Rich text keeps its tags; a text that begins with one keeps beginning with it.
        {"InlineTags", u"A <b>bold</b> text", u"[Å <b>ƀöļð</b> ţéẋţ~~~~]"},
        {"RichDocument", u"<html><body><p>Hi</p></body></html>",
         u"<html><body><p>[Ĥî~]</p></body></html>"},
        {"LineBreaks", u"Line one\nLine two", u"[Ļîñé öñé\nĻîñé ţŵö~~~~~~]"},
        {"Empty", u"", u""},
        // Longer texts grow by less: 100 characters by 20.
        {"Long", kLong.c_str(), nullptr},
    };
}

class PseudoTextTest : public ::testing::TestWithParam<PseudoCase> {};

TEST_P(PseudoTextTest, AccentsLengthensAndKeepsMarkers) {
    const PseudoCase& c = GetParam();
    const String got = PseudoTranslate(c.source);
    if (c.expected != nullptr) {
        EXPECT_EQ(ToUtf8(got), ToUtf8(c.expected));
    } else {
        EXPECT_EQ(got, u"[" + String(100, u'å') + String(20, u'~') + u"]");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, PseudoTextTest, ::testing::ValuesIn(PseudoCases()), CaseName());

// What the manager answers in pseudo-translation, German current.
struct PseudoLookupCase {
    const char* name;
    std::function<String(const TLanguageManager&)> ask;
    const char16_t* expected;  // while on; off, the German answer comes back
    const char16_t* off;
};

const std::vector<std::string_view> kEntries = {
    "text_id=Open",           "text_de=Öffnen",    "text_id=Open",       "text_de=Offen",
    "context=door",           "text_id=%n file",   "text_de=%n Dateien", "plural=%n files",
    "plural_de_one=%n Datei", "text_id=Only here", "text_de=",           "context=somewhere"};

std::vector<PseudoLookupCase> PseudoLookupCases() {
    using M = const TLanguageManager&;
    return {
        {"Get", [](M m) { return m.Get(u"Open"); }, u"[Öþéñ~~]", u"Öffnen"},
        {"UnknownStaysPlain", [](M m) { return m.Get(u"Hard-coded"); }, u"Hard-coded",
         u"Hard-coded"},
        {"Context", [](M m) { return m.Get(u"door", u"Open"); }, u"[Öþéñ~~]", u"Offen"},
        {"UntranslatedEntryToo", [](M m) { return m.Get(u"somewhere", u"Only here"); },
         u"[Öñļý ĥéŕé~~~~]", u"Only here"},
        {"UnknownContextGettext",
         [](M m) { return m.Get(u"menu", u"Only here", TContextFallback::None); }, u"Only here",
         u"Only here"},
        {"PluralOne", [](M m) { return m.GetPlural(u"", u"%n file", u"%n files", 1); },
         u"[%n ƒîļé~~]", u"%n Datei"},
        {"PluralOther", [](M m) { return m.GetPlural(u"", u"%n file", u"%n files", 5); },
         u"[%n ƒîļéš~~]", u"%n Dateien"},
        {"FindSteps",
         [](M m) {
             const TContextStep steps[] = {{u"Dialog|", false}, {u"", false}};
             return m.Find(steps, u"Open", std::nullopt).value_or(u"(none)");
         },
         u"[Öþéñ~~]", u"Öffnen"},
        {"FindUnknown",
         [](M m) {
             const TContextStep steps[] = {{u"", false}};
             return m.Find(steps, u"Hard-coded", std::nullopt).value_or(u"(none)");
         },
         u"(none)", u"(none)"},
    };
}

class PseudoLookupTest : public ::testing::TestWithParam<PseudoLookupCase> {};

TEST_P(PseudoLookupTest, AnswersWhileOnAndNotAfter) {
    const PseudoLookupCase& c = GetParam();
    TestHost host;
    std::string text = ProjectText(
        {"[settings]", "primarylanguage=en", "[languages]", "id=en", "id=de", "[entries]"});
    for (std::string_view line : kEntries) text += ProjectText({line});
    host.resources.AddRawData(TResourceName(u"PARVOXLANG"), text);
    TLanguageManager manager;
    manager.SetLanguage(u"de");
    manager.SetPseudoTranslation(true);
    EXPECT_EQ(ToUtf8(c.ask(manager)), ToUtf8(c.expected));
    manager.SetPseudoTranslation(false);
    EXPECT_EQ(ToUtf8(c.ask(manager)), ToUtf8(c.off));
}

INSTANTIATE_TEST_SUITE_P(Lookups, PseudoLookupTest, ::testing::ValuesIn(PseudoLookupCases()),
                         CaseName());

// Each change tells the listeners once, as a change of the projects; the language stays.
TEST(PseudoTranslation, TellsListenersOfEachChange) {
    TestHost host;
    host.resources.AddRawData(
        TResourceName(u"PARVOXLANG"),
        ProjectText({"[settings]", "primarylanguage=en", "[languages]", "id=en", "id=de",
                     "[entries]", "text_id=Open", "text_de=Öffnen"}));
    TLanguageManager manager;
    manager.SetLanguage(u"de");
    std::vector<TLanguageChange> heard;
    TLanguageSubscription subscription =
        manager.Subscribe([&](const TLanguageChange& change) { heard.push_back(change); });
    manager.SetPseudoTranslation(true);
    manager.SetPseudoTranslation(true);  // no change
    manager.SetPseudoTranslation(false);
    ASSERT_EQ(heard.size(), 2u);
    for (const TLanguageChange& change : heard) {
        EXPECT_TRUE(change.projectsChanged);
        EXPECT_EQ(change.language, manager.CurrentLanguage());
    }
    EXPECT_EQ(ToUtf8(manager.CurrentLanguage()->ID()), "de");
}

// PARVOX_PSEUDO=1 turns it on at start-up; any other value does not.
TEST(PseudoTranslation, EnvironmentTurnsItOnAtStartUp) {
    for (const auto& [value, on] : {std::pair{"1", true}, std::pair{"0", false},
                                    std::pair{"yes", false}, std::pair{"", false}}) {
        ScopedEnv pseudo("PARVOX_PSEUDO", value);
        TestHost host;
        TLanguageManager manager;
        EXPECT_EQ(manager.PseudoTranslation(), on) << value;
    }
}

}  // namespace
}  // namespace parvox::testing
