/*
 * Checks how a TLanguageList built with true fills the language catalogue from the
 * FakeLocaleService that a ScopedLocaleService installs. Each parameterised case sets up the fake
 * host, builds the list and compares its "id=Name" listing with the expected one. Further tests
 * cover FindLanguage by text and by object, and show that a list built with false frees none of
 * its languages and that out-of-range indexing throws EListError. The last test shows the global
 * LanguageList is populated when tests run, and that a TestHost swaps it for its own lifetime and
 * then restores it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LanguageDataTesting.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

using testing::FakeLocaleService;

// "id=Name|id=Name" in catalogue order.
std::string Listing(const TLanguageList& list) {
    std::string out;
    for (const TLanguage* language : list) {
        // The separator goes only between items, so an empty list gives "", as the EmptyHost case
        // expects.
        if (!out.empty()) out += "|";
        out += ToUtf8(language->ID()) + "=" + ToUtf8(language->Name());
    }
    return out;
}

struct CatalogueCase {
    const char* name;
    // Fills the fake host before the list is built; `expected` is what Listing() must then return.
    std::function<void(FakeLocaleService&)> host;
    std::string expected;
};

std::vector<CatalogueCase> CatalogueCases() {
    return {
        // What a host delivers becomes one language per locale, in the host's order.
        {"EmptyHost", [](FakeLocaleService&) {}, ""},
        {"HostOrderKept",
         [](FakeLocaleService& h) {
             h.AddLocale(0x0407, "de", "German").AddLocale(0x0409, "en", "English");
         },
         "de=German|en=English"},
        {"UpperCaseCodeLowered", [](FakeLocaleService& h) { h.AddLocale(0x0409, "EN", "English"); },
         "en=English"},
        {"FirstFourDigitsIgnored",
         [](FakeLocaleService& h) { h.AddRaw("00010407").Describe(0x0407, "de", "German"); },
         "de=German"},

        // Only codes of up to two letters fit the three-byte buffer.
        {"ThreeLetterCodeDropped",
         [](FakeLocaleService& h) {
             // "gla" is dropped, yet the later en still arrives, so an unusable code does not stop
             // population.
             h.AddLocale(0x0491, "gla", "Scottish Gaelic").AddLocale(0x0409, "en", "English");
         },
         "en=English"},
        {"OneLetterCodeKept", [](FakeLocaleService& h) { h.AddLocale(0x0001, "x", "Ex"); }, "x=Ex"},
        {"UndescribedLocaleDropped",
         [](FakeLocaleService& h) { h.AddRaw("00000C0A").AddLocale(0x0409, "en", "English"); },
         "en=English"},
        {"MissingNameKeptEmpty", [](FakeLocaleService& h) { h.AddLocale(0x0409, "en", ""); },
         "en="},
        {"NameOf254Fits",
         [](FakeLocaleService& h) { h.AddLocale(0x0409, "en", std::string(254, 'E')); },
         "en=" + std::string(254, 'E')},
        {"NameOf255DoesNotFit",
         [](FakeLocaleService& h) { h.AddLocale(0x0409, "en", std::string(255, 'E')); }, "en="},

        // Names are cut before "(", the blank before it kept.
        {"NameCutAtParenthesis",
         [](FakeLocaleService& h) { h.AddLocale(0x0414, "nb", "Norwegian (Bokmal)"); },
         "nb=Norwegian "},
        {"NameCutAtFirstParenthesis",
         [](FakeLocaleService& h) { h.AddLocale(0x0414, "nb", "A(b(c)"); }, "nb=A"},

        // Of one language only the locale enumerated last survives, at its own place.
        {"DuplicateKeepsLast",
         [](FakeLocaleService& h) {
             // Both en locales map to one language: the earlier one goes, and the later one keeps
             // its place after de, its name cut at "(".
             h.AddLocale(0x0409, "en", "English")
                 .AddLocale(0x0407, "de", "German")
                 .AddLocale(0x0809, "en", "British English (UK)");
         },
         "de=German|en=British English "},
        {"ThreeOfOneLanguage",
         [](FakeLocaleService& h) {
             // With three en locales, only the third survives, and it sits after de because it
             // came last.
             h.AddLocale(0x0409, "en", "One")
                 .AddLocale(0x0809, "en", "Two")
                 .AddLocale(0x0407, "de", "German")
                 .AddLocale(0x0C09, "en", "Three");
         },
         "de=German|en=Three"},

        // A failure ends population silently; later steps do not run on what was built.
        {"BadDigitsStopPopulation",
         [](FakeLocaleService& h) {
             // "0000zzzz" has no valid digits, so population stops there and de is never added.
             // Both en entries stay, names uncut, which shows that dropping duplicates and cutting
             // names are later steps that did not run.
             h.AddLocale(0x0409, "en", "English (US)")
                 .AddLocale(0x0809, "en", "English (UK)")
                 .AddRaw("0000zzzz")
                 .AddLocale(0x0407, "de", "German");
         },
         "en=English (US)|en=English (UK)"},
        {"ShortLocaleStringStopsPopulation",
         [](FakeLocaleService& h) {
             // "0409" is too short to be a locale string, so population stops and de is missing.
             h.AddLocale(0x0409, "en", "English").AddRaw("0409").AddLocale(0x0407, "de", "German");
         },
         "en=English"},
    };
}

class CatalogueTest : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(CatalogueTest, PopulatesFromHost) {
    FakeLocaleService host;
    GetParam().host(host);
    ScopedLocaleService scoped(host);
    // true makes the list populate from the locale service installed now, so `scoped` must exist
    // before this line.
    TLanguageList list(true);
    // Populated() is true even when the host offered nothing or population stopped early.
    EXPECT_TRUE(list.Populated());
    EXPECT_EQ(Listing(list), GetParam().expected);
    // Every language the catalogue builds starts out unavailable.
    for (const TLanguage* language : list) EXPECT_FALSE(language->Available());
}

INSTANTIATE_TEST_SUITE_P(Rules, CatalogueTest, ::testing::ValuesIn(CatalogueCases()),
                         testing::CaseName());

TEST(CatalogueFind, ByTextIgnoresAsciiCaseOnly) {
    testing::TestHost catalogue(testing::LanguageDataLocales());
    const TLanguageList& list = catalogue.Catalogue();
    // ASSERT so that the dereference of the result below cannot meet a null pointer.
    ASSERT_NE(list.FindLanguage(u"en"), nullptr);
    EXPECT_EQ(list.FindLanguage(u"EN"), list.FindLanguage(u"en"));
    EXPECT_EQ(list.FindLanguage(u"En")->Name(), u"English");
    // Only an exact two-letter match counts: empty, one-letter and three-letter IDs find nothing.
    EXPECT_EQ(list.FindLanguage(u""), nullptr);
    EXPECT_EQ(list.FindLanguage(u"e"), nullptr);
    EXPECT_EQ(list.FindLanguage(u"eng"), nullptr);
}

TEST(CatalogueFind, ByObjectMapsAnotherListsLanguageById) {
    testing::TestHost catalogue(testing::LanguageDataLocales());
    FakeLocaleService other;
    other.AddLocale(0x0407, "de", "Deutsch");
    // While `other` is installed, otherList is built from its single locale only, while the
    // TestHost's catalogue already exists.
    ScopedLocaleService scoped(other);
    TLanguageList otherList(true);
    ASSERT_EQ(otherList.Count(), 1);
    // Lookup by object goes by ID: otherList's de, named "Deutsch", finds the catalogue's own de
    // object.
    EXPECT_EQ(catalogue.Catalogue().FindLanguage(otherList[0]), catalogue.Lang(u"de"));
    EXPECT_EQ(catalogue.Catalogue().FindLanguage(static_cast<const TLanguage*>(nullptr)), nullptr);
    // fr is not in otherList, so looking it up there gives null.
    EXPECT_EQ(otherList.FindLanguage(catalogue.Lang(u"fr")), nullptr);
}

TEST(CatalogueOwnership, UnpopulatedListFreesNoLanguage) {
    testing::TestHost catalogue(testing::LanguageDataLocales());
    {
        // false: the list neither populates nor owns. Adding the same language twice is allowed,
        // and leaving the scope must not free it.
        TLanguageList refs(false);
        EXPECT_FALSE(refs.Populated());
        refs.Add(catalogue.Lang(u"de"));
        refs.Add(catalogue.Lang(u"de"));
    }
    // Still alive: ASan reports a use after free otherwise.
    EXPECT_EQ(catalogue.Lang(u"de")->Name(), u"German");
}

TEST(CatalogueOwnership, TypedAccessOutOfRangeRaisesListError) {
    testing::TestHost catalogue(testing::LanguageDataLocales());
    // An index equal to Count() is the first one past the end.
    EXPECT_THROW(catalogue.Catalogue()[catalogue.Catalogue().Count()], EListError);
    EXPECT_THROW(catalogue.Catalogue()[-1], EListError);
}

TEST(ProcessCatalogue, ExistsBeforeMainAndCanBeSwapped) {
    ASSERT_NE(LanguageList, nullptr);
    EXPECT_TRUE(LanguageList->Populated());
    // Kept so that the global can be checked after the TestHost is gone.
    TLanguageList* host = LanguageList;
    {
        testing::TestHost catalogue(testing::LanguageDataLocales());
        EXPECT_EQ(LanguageList, &catalogue.Catalogue());
        // LanguageDataLocales adds en first and again last, so only the last en survives, at the
        // end of the list. No name has "(", so none is cut.
        EXPECT_EQ(Listing(*LanguageList), "de=German|fr=French|id=Indonesian|en=English");
    }
    // The TestHost's destructor puts the earlier global back.
    EXPECT_EQ(LanguageList, host);
}

}  // namespace
}  // namespace parvox
