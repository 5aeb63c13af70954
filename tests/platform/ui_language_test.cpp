// The user's interface language: reading the environment, mapping a locale through ICU, the
// host service and its test double.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "parvox/UiLanguage.h"
#include "parvox/testing/FakeUiLanguageService.h"
#include "support/CaseName.h"
#include "support/ScopedEnv.h"

namespace parvox {
namespace {

using testing::ScopedEnv;

using Env = std::map<std::string, std::string>;

// One environment to resolve: the variables that are present, and the expected locale, or nullopt
// for none.
struct EnvCase {
    const char* name;
    Env env;
    std::optional<std::string> locale;
};

class UiLocaleEnvironment : public ::testing::TestWithParam<EnvCase> {};

TEST_P(UiLocaleEnvironment, PicksTheSessionLocale) {
    const EnvCase& c = GetParam();
    std::vector<std::string> asked;
    // Answers from the case's map and records every name asked for, so the test can check that
    // only the four locale variables are read.
    auto getenv = [&](const char* name) -> const char* {
        asked.push_back(name);
        auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    };
    // The lookup is passed in as a callable, so nothing here touches the process environment.
    EXPECT_EQ(UiLocaleFromEnvironment(getenv), c.locale);
    // Only which variables are read is checked, not how often or in what order.
    for (const std::string& name : asked) {
        EXPECT_TRUE(name == "LANGUAGE" || name == "LC_ALL" || name == "LC_MESSAGES" ||
                    name == "LANG")
            << name;
    }
}

std::vector<EnvCase> EnvCases() {
    // Each entry gives the case name, the variables set and the expected locale. A malformed value
    // ends the search instead of falling through: in AbsolutePath a bad LANGUAGE gives nullopt
    // even though LANG holds de_DE.
    return {
        // Precedence: LANGUAGE's first entry, then LC_ALL, LC_MESSAGES, LANG.
        {"LanguageFirstEntryWins",
         {{"LANGUAGE", "de_AT:en_GB:fr"}, {"LC_ALL", "it_IT.UTF-8"}, {"LANG", "fr_FR.UTF-8"}},
         "de_AT"},
        {"LanguageSingleEntry", {{"LANGUAGE", "de"}, {"LANG", "en_US.UTF-8"}}, "de"},
        {"LcAllBeforeLcMessages",
         {{"LC_ALL", "pt_BR.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}},
         "pt_BR"},
        {"LcMessagesBeforeLang", {{"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, "de_DE"},
        {"LangAlone", {{"LANG", "de_DE.UTF-8"}}, "de_DE"},
        {"LongLanguageList", {{"LANGUAGE", "de:" + std::string(500, 'x')}}, "de"},
        // Empty values count as unset and pass to the next variable.
        {"EmptyLanguage", {{"LANGUAGE", ""}, {"LANG", "fr_FR.UTF-8"}}, "fr_FR"},
        {"EmptyFirstEntry", {{"LANGUAGE", ":de"}, {"LC_MESSAGES", "it_IT"}}, "it_IT"},
        {"EmptyLcAll", {{"LC_ALL", ""}, {"LANG", "nb_NO.UTF-8"}}, "nb_NO"},
        {"NothingSet", {}, std::nullopt},
        // Codeset and modifier are dropped; subtags stay.
        {"CodesetAndModifier", {{"LANG", "de_DE.UTF-8@euro"}}, "de_DE"},
        {"ModifierOnly", {{"LANG", "sr_RS@latin"}}, "sr_RS"},
        {"Script", {{"LANGUAGE", "zh_Hant_TW"}}, "zh_Hant_TW"},
        {"Hyphen", {{"LANGUAGE", "pt-BR"}}, "pt-BR"},
        // The C locale decides, and says nothing.
        {"LcAllC", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, std::nullopt},
        {"CUtf8", {{"LANG", "C.UTF-8"}}, std::nullopt},
        {"Posix", {{"LC_MESSAGES", "POSIX"}, {"LANG", "de_DE"}}, std::nullopt},
        {"LanguageC", {{"LANGUAGE", "C"}, {"LANG", "de_DE"}}, std::nullopt},
        // Values that are not plain locale names give nothing, and stop the search.
        {"Path", {{"LANG", "../../etc/passwd"}}, std::nullopt},
        {"AbsolutePath", {{"LANGUAGE", "/usr/share/locale/de"}, {"LANG", "de_DE"}}, std::nullopt},
        {"FormatDirectives", {{"LANG", "%s%n%x"}}, std::nullopt},
        {"Keywords", {{"LANGUAGE", "de;collation=phonebook"}}, std::nullopt},
        {"Space", {{"LANG", "de DE"}}, std::nullopt},
        {"NewLine", {{"LANG", "de_DE\n"}}, std::nullopt},
        {"NonAscii", {{"LANG", "d\xc3\xa9_DE"}}, std::nullopt},
        {"OneLetter", {{"LANG", "d"}}, std::nullopt},
        {"LongLanguageCode", {{"LANG", "deutsch_DE"}}, std::nullopt},
        {"EmptySubtag", {{"LANG", "de__DE"}}, std::nullopt},
        {"TrailingSeparator", {{"LANG", "de_"}}, std::nullopt},
        {"TooManySubtags", {{"LANG", "de_a_b_c_d"}}, std::nullopt},
        {"HugeValue", {{"LANG", "de_DE." + std::string(100000, 'A')}}, std::nullopt},
        {"HugeLanguageEntry", {{"LANGUAGE", std::string(100000, 'd')}}, std::nullopt},
    };
}

// CaseName names each instantiation after the case's name field.
INSTANTIATE_TEST_SUITE_P(All, UiLocaleEnvironment, ::testing::ValuesIn(EnvCases()),
                         testing::CaseName());

// One environment and the ordered list of locales expected from it, empty for none.
struct EnvListCase {
    const char* name;
    Env env;
    std::vector<std::string> locales;
};

class UiLocalesEnvironment : public ::testing::TestWithParam<EnvListCase> {};

TEST_P(UiLocalesEnvironment, ReadsLanguageAsAPriorityList) {
    const EnvListCase& c = GetParam();
    auto getenv = [&](const char* name) -> const char* {
        auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    };
    // UiLocalesFromEnvironment returns every usable LANGUAGE entry in order. When LANGUAGE has no
    // entries at all, it falls back to a single locale from the other variables.
    EXPECT_EQ(UiLocalesFromEnvironment(getenv), c.locales);
}

// Locale names "xaa", "xab", ...: the first `n`; List() joins them.
std::vector<std::string> Locales(int n) {
    // Builds three-letter names from the index: i = 27 gives 'x', 'a' + 1 and 'a' + 1, which is
    // "xbb".
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back({'x', char('a' + i / 26), char('a' + i % 26)});
    return out;
}
std::string List(const std::vector<std::string>& locales) {
    std::string list;
    // Every name is followed by a colon, the last one too, so two names give "xaa:xab:".
    for (const std::string& l : locales) list += l + ":";
    return list;
}

// ManyEntries is cut by count, not by size: 40 entries of 4 bytes each take 160 bytes, well under
// 4,096, and only the first 32 remain.
std::vector<EnvListCase> EnvListCases() {
    using V = std::vector<std::string>;
    // A LANGUAGE that has entries but none usable, as in OnlyBadEntries or HugeOnlyEntry, gives an
    // empty list and does not fall back to LANG. In HugeLastEntryCut, bytes 0 to 4091 are colons,
    // "de:" fills 4092 to 4094, and the 4,096-byte limit ends inside "fr...", so only de is read.
    return {
        {"EveryEntryInOrder",
         {{"LANGUAGE", "fr:de_AT.UTF-8:en@euro"}, {"LANG", "it_IT"}},
         V{"fr", "de_AT", "en"}},
        {"EmptyEntriesSkipped", {{"LANGUAGE", ":fr::de:"}}, V{"fr", "de"}},
        {"DuplicatesDropped", {{"LANGUAGE", "de:fr:de"}}, V{"de", "fr"}},
        // A name that is not a locale is skipped; the list still decides.
        {"BadEntriesSkipped",
         {{"LANGUAGE", "../x:/usr/share/locale/de:de;k=v:fr"}, {"LANG", "it_IT"}},
         V{"fr"}},
        {"OnlyBadEntries", {{"LANGUAGE", "../x"}, {"LANG", "it_IT"}}, V{}},
        // "C" stands for the untranslated texts: what follows it is never wanted.
        {"CEndsTheList", {{"LANGUAGE", "fr:C:de"}}, V{"fr"}},
        {"PosixFirst", {{"LANGUAGE", "POSIX:de"}, {"LANG", "it_IT"}}, V{}},
        // Without entries, the variables after LANGUAGE decide as for one locale.
        {"NoEntries", {{"LANGUAGE", "::"}, {"LC_MESSAGES", "it_IT.UTF-8"}}, V{"it_IT"}},
        {"NoLanguage", {{"LC_ALL", "pt_BR"}, {"LANG", "de_DE"}}, V{"pt_BR"}},
        {"CLocale", {{"LANG", "C.UTF-8"}}, V{}},
        {"NothingSet", {}, V{}},
        // Bounded: 32 entries, and the first 4,096 bytes, an entry cut there not read.
        {"ManyEntries", {{"LANGUAGE", List(Locales(40))}}, Locales(32)},
        {"HugeList", {{"LANGUAGE", "de:" + std::string(100000, 'd')}}, V{"de"}},
        {"HugeLastEntryCut",
         {{"LANGUAGE", std::string(4092, ':') + "de:fr" + std::string(100, 'r')}},
         V{"de"}},
        {"HugeOnlyEntry", {{"LANGUAGE", std::string(100000, 'd')}, {"LANG", "it_IT"}}, V{}},
    };
}

INSTANTIATE_TEST_SUITE_P(All, UiLocalesEnvironment, ::testing::ValuesIn(EnvListCases()),
                         testing::CaseName());

// A locale name and the identifier expected for it, or nullopt when there is none.
struct LocaleCase {
    const char* name;
    const char* locale;
    std::optional<std::uint16_t> id;
};

class LanguageIdOfLocale : public ::testing::TestWithParam<LocaleCase> {};

// Hyphenated and underscored forms map to the same identifier, and names with keywords or path
// characters map to none.
TEST_P(LanguageIdOfLocale, MapsThroughIcu) {
    const LocaleCase& c = GetParam();
    EXPECT_EQ(LanguageIdFromLocale(c.locale), c.id);
}

// The LanguageOnly case shows that a bare language maps to an identifier of its own, different
// from the one for de_DE.
INSTANTIATE_TEST_SUITE_P(
    All, LanguageIdOfLocale,
    ::testing::Values(
        LocaleCase{"GermanGermany", "de_DE", 0x0407}, LocaleCase{"EnglishUs", "en_US", 0x0409},
        LocaleCase{"EnglishUk", "en_GB", 0x0809}, LocaleCase{"FrenchFrance", "fr_FR", 0x040C},
        LocaleCase{"PortugueseBrazil", "pt_BR", 0x0416},
        LocaleCase{"ChineseTaiwanScript", "zh_Hant_TW", 0x0404},
        LocaleCase{"Hyphenated", "de-DE", 0x0407}, LocaleCase{"LanguageOnly", "de", 0x0007},
        // Canonicalised first: the old code for Hebrew.
        LocaleCase{"OldHebrewCode", "iw_IL", 0x040D},
        // A three-letter language that has an identifier.
        LocaleCase{"ThreeLetters", "gsw", 0x0084},
        LocaleCase{"UnknownLanguage", "xx_YY", std::nullopt},
        LocaleCase{"NoIdentifier", "tlh", std::nullopt}, LocaleCase{"Empty", "", std::nullopt},
        LocaleCase{"Keywords", "de_DE@collation=phonebook", std::nullopt},
        LocaleCase{"Path", "../de", std::nullopt}),
    testing::CaseName());

TEST(HostUiLanguage, ReadsTheProcessEnvironment) {
    // LANGUAGE is cleared, so LC_ALL decides.
    ScopedEnv language("LANGUAGE", nullptr);
    ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    // HostUiLanguage reads the real process environment, so LC_ALL's de_DE gives the same
    // identifier as the de_DE case above.
    EXPECT_EQ(HostUiLanguage().UserUiLanguage(), 0x0407);
    // A second ScopedEnv for LANGUAGE overrides the first; C as the first entry gives no language
    // even though LC_ALL still names one.
    ScopedEnv c("LANGUAGE", "C");
    EXPECT_EQ(HostUiLanguage().UserUiLanguage(), std::nullopt);
}

TEST(HostUiLanguage, ReadsThePriorityList) {
    // xx has no identifier, so only the three entries after it reach the list.
    ScopedEnv language("LANGUAGE", "xx:fr_FR:de:fr_CA");
    ScopedEnv all("LC_ALL", "it_IT");
    // A locale without an identifier is left out; French of Canada is another language
    // identifier than French of France.
    EXPECT_EQ(HostUiLanguage().UserUiLanguages(),
              (std::vector<std::uint16_t>{0x040C, 0x0007, 0x0C0C}));
    // The single language keeps reading only the first entry.
    EXPECT_EQ(HostUiLanguage().UserUiLanguage(), std::nullopt);
    // With LANGUAGE cleared again, the list falls back to the single locale in LC_ALL.
    ScopedEnv none("LANGUAGE", nullptr);
    EXPECT_EQ(HostUiLanguage().UserUiLanguages(), std::vector<std::uint16_t>{0x0410});
}

// A service written before lists existed tells its one language as a list of one.
TEST(HostUiLanguage, SingleLanguageServiceGivesAListOfOne) {
    // Overrides only UserUiLanguage, so UserUiLanguages comes from the interface itself and is
    // built from the single language.
    struct OneLanguage : IUiLanguageService {
        std::optional<std::uint16_t> language;
        std::optional<std::uint16_t> UserUiLanguage() const override { return language; }
    } one;
    // No language gives an empty list, not a list of one empty value.
    EXPECT_EQ(one.UserUiLanguages(), std::vector<std::uint16_t>{});
    one.language = 0x0407;
    EXPECT_EQ(one.UserUiLanguages(), std::vector<std::uint16_t>{0x0407});
}

TEST(HostUiLanguage, FakeReplacesItWhileInstalled) {
    ScopedEnv all("LC_ALL", "fr_FR");
    // The service in place before any guard, kept so the test can check that it comes back.
    IUiLanguageService& real = HostUiLanguage();
    testing::FakeUiLanguageService german(0x0407);
    {
        // While the guard lives, HostUiLanguage returns the installed fake instead of reading the
        // environment.
        ScopedUiLanguageService guard(german);
        EXPECT_EQ(HostUiLanguage().UserUiLanguage(), 0x0407);
        // The fake is asked on every call, so a change made after installing it shows at once.
        german.Set(std::nullopt);
        EXPECT_EQ(HostUiLanguage().UserUiLanguage(), std::nullopt);
        testing::FakeUiLanguageService swiss(0x0084);
        {
            // Guards nest: the inner one wins while it lives, and when it ends the outer fake is
            // current again.
            ScopedUiLanguageService inner(swiss);
            EXPECT_EQ(HostUiLanguage().UserUiLanguage(), 0x0084);
        }
        EXPECT_EQ(&HostUiLanguage(), &german);
    }
    // Leaving the outer guard brings back the real service, which still reads LC_ALL.
    EXPECT_EQ(&HostUiLanguage(), &real);
    EXPECT_EQ(HostUiLanguage().UserUiLanguage(), 0x040C);
}

}  // namespace
}  // namespace parvox
