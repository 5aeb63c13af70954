// Lookups by context and by count: which entry answers, which plural form a count takes in
// each language (ICU's categories), and what comes back when nothing does.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "parvox/LanguageManager.h"
#include "support/CaseName.h"
#include "support/ProjectText.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

// The languages of these tests, with their Windows-style identifiers.
FakeLocaleService PluralLocales() {
    FakeLocaleService locales = EnglishGermanFrench();
    locales.AddLocale(0x0415, "pl", "Polish")
        .AddLocale(0x0419, "ru", "Russian")
        .AddLocale(0x0401, "ar", "Arabic")
        .AddLocale(0x083C, "ga", "Irish")
        .AddLocale(0x0405, "cs", "Czech");
    return locales;
}

constexpr std::int64_t kCounts[] = {0, 1, 2, 3, 5, 11, 21, 22, 25, 101};

// A project whose entry "%n file" has, in every language, each form the language uses
// spelled as its category's keyword.
std::string FormsProject() {
    std::vector<std::string> lines = {"[settings]", "primarylanguage=en", "[languages]",
                                      "id=en",      "[entries]",          "text_id=%n file"};
    const std::vector<std::pair<std::string, std::vector<std::string>>> languages = {
        {"en", {"one"}},
        {"de", {"one"}},
        {"fr", {"one", "many"}},
        {"pl", {"one", "few", "many"}},
        {"ru", {"one", "few", "many"}},
        {"ar", {"zero", "one", "two", "few", "many"}},
        {"ga", {"one", "two", "few", "many"}},
        {"cs", {"one", "few", "many"}},
    };
    for (const auto& [id, categories] : languages) lines.push_back("text_" + id + "=other");
    lines.push_back("plural=%n files");
    for (const auto& [id, categories] : languages) {
        for (const std::string& category : categories) {
            lines.push_back("plural_" + id + "_" + category + "=" + category);
        }
    }
    std::string text;
    for (const std::string& line : lines) text += ProjectText({line});
    return text;
}

struct CountCase {
    const char* name;
    const char16_t* language;
    std::vector<const char*> forms;  // per kCounts
    const char* negativeOne;         // n = -1
};

std::vector<CountCase> CountCases() {
    return {
        {"English",
         u"en",
         {"other", "one", "other", "other", "other", "other", "other", "other", "other", "other"},
         "one"},
        {"German",
         u"de",
         {"other", "one", "other", "other", "other", "other", "other", "other", "other", "other"},
         "one"},
        {"French",
         u"fr",
         {"one", "one", "other", "other", "other", "other", "other", "other", "other", "other"},
         "one"},
        {"Polish",
         u"pl",
         {"many", "one", "few", "few", "many", "many", "many", "few", "many", "many"},
         "one"},
        {"Russian",
         u"ru",
         {"many", "one", "few", "few", "many", "many", "one", "few", "many", "one"},
         "one"},
        {"Arabic",
         u"ar",
         {"zero", "one", "two", "few", "few", "many", "many", "many", "many", "other"},
         "one"},
        {"Irish",
         u"ga",
         {"other", "one", "two", "few", "few", "other", "other", "other", "other", "other"},
         "one"},
        {"Czech",
         u"cs",
         {"other", "one", "few", "few", "other", "other", "other", "other", "other", "other"},
         "one"},
    };
}

class PluralCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(PluralCountTest, EachCountTakesItsLanguagesForm) {
    const CountCase& c = GetParam();
    TestHost host(PluralLocales());
    host.resources.AddRawData(TResourceName(u"PARVOXLANG"), FormsProject());
    TLanguageManager manager;
    manager.SetLanguage(c.language);
    ASSERT_EQ(c.forms.size(), std::size(kCounts));
    for (size_t i = 0; i < std::size(kCounts); ++i) {
        EXPECT_EQ(ToUtf8(manager.GetPlural(u"", u"%n file", u"%n files", kCounts[i])), c.forms[i])
            << "n = " << kCounts[i];
    }
    EXPECT_EQ(ToUtf8(manager.GetPlural(u"", u"%n file", u"%n files", -1)), c.negativeOne);
    // Any count is answered, by a form of the language.
    for (std::int64_t n : {std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max(), std::int64_t{-1000000}}) {
        const std::string form = ToUtf8(manager.GetPlural(u"", u"%n file", u"%n files", n));
        EXPECT_NE(std::string(" zero one two few many other ").find(" " + form + " "),
                  std::string::npos)
            << "n = " << n << ": " << form;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PluralCountTest, ::testing::ValuesIn(CountCases()), CaseName());

// Which entry answers, and what comes back when none does.
struct LookupCase {
    const char* name;
    std::vector<std::vector<std::string_view>> projects;  // entries of each project, in order
    std::function<String(const TLanguageManager&)> ask;
    const char16_t* expected;
};

using M = const TLanguageManager&;
constexpr TContextFallback kNone = TContextFallback::None;

// A project in German and English (primary), German current, with these entry lines.
std::string German(const std::vector<std::string_view>& entries) {
    std::string text = ProjectText(
        {"[settings]", "primarylanguage=en", "[languages]", "id=en", "id=de", "[entries]"});
    for (std::string_view line : entries) text += ProjectText({line});
    return text;
}

const std::vector<std::string_view> kOpen = {
    "text_id=Open",  "text_de=Öffnen", "context=verb",      "text_id=Open",
    "text_de=Offen", "context=door",   "text_id=Open",      "text_de=Auf",
    "text_id=Only",  "text_de=Nur",    "context=somewhere", "text_id=Blank",
    "text_de=",      "context=c",      "text_id=Blank",     "text_de=Leer"};

const std::vector<std::string_view> kFiles = {"text_id=%n file",
                                              "text_de=%n Dateien",
                                              "plural=%n files",
                                              "plural_de_one=%n Datei",
                                              "text_id=%n file",
                                              "text_de=%n Dokumente",
                                              "context=docs",
                                              "plural=%n files",
                                              "plural_de_one=%n Dokument",
                                              "text_id=%n item",
                                              "text_de=%n Dinge",
                                              "plural=%n items",
                                              "text_id=Exit",
                                              "text_de=Beenden",
                                              "text_id=Empty",
                                              "text_de="};

std::vector<LookupCase> LookupCases() {
    return {
        // A context's entry wins over the source's entry without one.
        {"ContextEntryWins", {kOpen}, [](M m) { return m.Get(u"verb", u"Open"); }, u"Öffnen"},
        {"OtherContextEntry", {kOpen}, [](M m) { return m.Get(u"door", u"Open"); }, u"Offen"},
        {"NoContextGetsContextFree", {kOpen}, [](M m) { return m.Get(u"Open"); }, u"Auf"},
        {"EmptyContextIsNone", {kOpen}, [](M m) { return m.Get(u"", u"Open"); }, u"Auf"},
        // An unknown context: Qt's rule (the library's default) retries without it,
        // gettext's gives the source back.
        {"UnknownContextRetries", {kOpen}, [](M m) { return m.Get(u"menu", u"Open"); }, u"Auf"},
        {"UnknownContextGettext",
         {kOpen},
         [](M m) { return m.Get(u"menu", u"Open", kNone); },
         u"Open"},
        {"KnownContextGettext",
         {kOpen},
         [](M m) { return m.Get(u"door", u"Open", kNone); },
         u"Offen"},
        // A source with context entries only: a lookup without that context finds none.
        {"ContextOnlyNotFoundWithout", {kOpen}, [](M m) { return m.Get(u"Only"); }, u"Only"},
        {"ContextOnlyFound", {kOpen}, [](M m) { return m.Get(u"somewhere", u"Only"); }, u"Nur"},
        // The context's entry answers also when its translation is empty: the source shows.
        {"EmptyContextTranslation", {kOpen}, [](M m) { return m.Get(u"c", u"Blank"); }, u"Blank"},
        // Contexts are compared exactly; a context is not a prefix of the source.
        {"ContextCaseCounts", {kOpen}, [](M m) { return m.Get(u"Verb", u"Open", kNone); }, u"Open"},
        {"ContextAndSourceNotJoined",
         {kOpen},
         [](M m) { return m.Get(u"ver", u"bOpen", kNone); },
         u"bOpen"},

        // Plural forms and gettext's fallback: the singular source for 1, else the plural one.
        {"PluralOne",
         {kFiles},
         [](M m) { return m.GetPlural(u"", u"%n file", u"%n files", 1); },
         u"%n Datei"},
        {"PluralOther",
         {kFiles},
         [](M m) { return m.GetPlural(u"", u"%n file", u"%n files", 5); },
         u"%n Dateien"},
        {"PluralMissingFormForOne",
         {kFiles},
         [](M m) { return m.GetPlural(u"", u"%n item", u"%n items", 1); },
         u"%n item"},
        {"PluralPresentOther",
         {kFiles},
         [](M m) { return m.GetPlural(u"", u"%n item", u"%n items", 2); },
         u"%n Dinge"},
        {"UnknownTextOne",
         {kFiles},
         [](M m) { return m.GetPlural(u"", u"%n dog", u"%n dogs", 1); },
         u"%n dog"},
        {"UnknownTextZero",
         {kFiles},
         [](M m) { return m.GetPlural(u"", u"%n dog", u"%n dogs", 0); },
         u"%n dogs"},
        {"UnknownTextMinusOne",
         {kFiles},
         [](M m) { return m.GetPlural(u"", u"%n dog", u"%n dogs", -1); },
         u"%n dogs"},
        // An entry without plural forms answers every count with its translation.
        {"PlainEntryAnswersCounts",
         {kFiles},
         [](M m) { return m.GetPlural(u"", u"Exit", u"Exits", 7); },
         u"Beenden"},
        {"PlainEntryEmpty",
         {kFiles},
         [](M m) { return m.GetPlural(u"", u"Empty", u"Empties", 7); },
         u"Empties"},
        // A plural entry found without a count answers with its form for "other".
        {"PluralEntryByGet", {kFiles}, [](M m) { return m.Get(u"%n file"); }, u"%n Dateien"},
        // Plural forms in a context, with either fallback.
        {"PluralInContext",
         {kFiles},
         [](M m) { return m.GetPlural(u"docs", u"%n file", u"%n files", 1); },
         u"%n Dokument"},
        {"PluralUnknownContextRetries",
         {kFiles},
         [](M m) { return m.GetPlural(u"menu", u"%n file", u"%n files", 1); },
         u"%n Datei"},
        {"PluralUnknownContextGettext",
         {kFiles},
         [](M m) { return m.GetPlural(u"menu", u"%n file", u"%n files", 1, kNone); },
         u"%n file"},
        {"PluralUnknownContextPlainEntry",
         {kFiles},
         [](M m) { return m.GetPlural(u"menu", u"Exit", u"Exits", 3); },
         u"Beenden"},

        // A later project's answer replaces an earlier one's, an empty one too.
        {"LaterProjectWins",
         {kOpen, {"text_id=Open", "text_de=Geöffnet", "context=door"}},
         [](M m) { return m.Get(u"door", u"Open"); },
         u"Geöffnet"},
        {"LaterContextFreeAnswersRetry",
         {kOpen, {"text_id=Open", "text_de=Aufmachen"}},
         [](M m) { return m.Get(u"menu", u"Open"); },
         u"Aufmachen"},
        {"LaterEmptyForm",
         {kFiles, {"text_id=%n file", "text_de=", "plural=%n files"}},
         [](M m) { return m.GetPlural(u"", u"%n file", u"%n files", 3); },
         u"%n files"},
    };
}

class LookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupTest, Answers) {
    const LookupCase& c = GetParam();
    TestHost host;
    int added = 0;
    for (const auto& entries : c.projects) {
        host.resources.AddRawData(TResourceName(u"PARVOXLANG" + IntToStr(added++)),
                                  German(entries));
    }
    TLanguageManager manager;
    manager.SetLanguage(u"de");
    EXPECT_EQ(ToUtf8(c.ask(manager)), ToUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Rules, LookupTest, ::testing::ValuesIn(LookupCases()), CaseName());

// The way back from a text a window shows to the entry it was translated from, whatever
// language is current.
struct SourceCase {
    const char* name;
    std::vector<std::vector<std::string_view>> projects;
    const char16_t* current;  // the language current when asking
    const char16_t* text;
    std::optional<TTextSource> expected;
};

std::vector<SourceCase> SourceCases() {
    const std::vector<std::string_view> french = {
        "text_id=Settings", "text_de=Einstellungen", "text_fr=Paramètres", "text_id=Open",
        "text_de=Öffnen",   "text_fr=Ouvrir",        "context=verb",       "text_id=Gift",
        "text_de=Geschenk", "text_id=Present",       "text_de=Geschenk",   "text_id=OK",
        "text_de=OK"};
    return {
        {"TranslationInCurrentLanguage", {french}, u"de", u"Einstellungen", {{u"", u"Settings"}}},
        {"TranslationInAnotherLanguage", {french}, u"fr", u"Einstellungen", {{u"", u"Settings"}}},
        {"ContextEntryKeepsContext", {french}, u"en", u"Ouvrir", {{u"verb", u"Open"}}},
        // A source text is a source, even where another entry translates to it.
        {"SourceTextIsASource", {french}, u"de", u"Gift", std::nullopt},
        {"TranslatedAsItself", {french}, u"de", u"OK", std::nullopt},
        {"Unknown", {french}, u"de", u"Einstellung", std::nullopt},
        {"Empty", {french}, u"de", u"", std::nullopt},
        // Two entries with one translation: the first in project order.
        {"SharedTranslationFirstEntry", {french}, u"de", u"Geschenk", {{u"", u"Gift"}}},
        // A plural entry is known by its form for "other", and not by its other forms.
        {"PluralOther", {kFiles}, u"de", u"%n Dokumente", {{u"docs", u"%n file"}}},
        {"PluralOtherContextFree", {kFiles}, u"de", u"%n Dateien", {{u"", u"%n file"}}},
        {"PluralOneUnknown", {kFiles}, u"de", u"%n Datei", std::nullopt},
        // A context-free entry before one with a context; a later project before an earlier.
        {"ContextFreeFirst", {kOpen}, u"de", u"Auf", {{u"", u"Open"}}},
        {"LaterProjectFirst",
         {kOpen, {"text_id=Close", "text_de=Auf"}},
         u"de",
         u"Auf",
         {{u"", u"Close"}}},
        {"SourceInAnyProject", {kOpen, {"text_id=Auf", "text_de=Zu"}}, u"de", u"Auf", std::nullopt},
    };
}

class SourceOfTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SourceOfTest, FindsTheEntry) {
    const SourceCase& c = GetParam();
    TestHost host;
    int added = 0;
    for (const auto& entries : c.projects) {
        std::string text = ProjectText({"[settings]", "primarylanguage=en", "[languages]", "id=en",
                                        "id=de", "id=fr", "[entries]"});
        for (std::string_view line : entries) text += ProjectText({line});
        host.resources.AddRawData(TResourceName(u"PARVOXLANG" + IntToStr(added++)), text);
    }
    TLanguageManager manager;
    manager.SetLanguage(c.current);
    const std::optional<TTextSource> found = manager.SourceOf(c.text);
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (found) {
        EXPECT_EQ(ToUtf8(found->context), ToUtf8(c.expected->context));
        EXPECT_EQ(ToUtf8(found->source), ToUtf8(c.expected->source));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, SourceOfTest, ::testing::ValuesIn(SourceCases()), CaseName());

// Without projects, or in a language no project has, every lookup gives its source back.
TEST(PluralLookup, NothingLoadedGivesSources) {
    TestHost host;
    TLanguageManager manager;
    EXPECT_EQ(manager.Get(u"verb", u"Open"), u"Open");
    EXPECT_EQ(manager.GetPlural(u"", u"%n file", u"%n files", 1), u"%n file");
    EXPECT_EQ(manager.GetPlural(u"x", u"%n file", u"%n files", 2), u"%n files");
}

TEST(PluralLookup, LanguageWithoutColumn) {
    TestHost host;
    host.resources.AddRawData(TResourceName(u"PARVOXLANG"), German(kFiles));
    TLanguageManager manager;
    manager.SetLanguage(u"fr");
    EXPECT_EQ(manager.GetPlural(u"", u"%n file", u"%n files", 1), u"%n file");
    EXPECT_EQ(manager.GetPlural(u"docs", u"%n file", u"%n files", 2), u"%n files");
    EXPECT_EQ(manager.Get(u"docs", u"%n file"), u"%n file");
}

}  // namespace
}  // namespace parvox::testing
