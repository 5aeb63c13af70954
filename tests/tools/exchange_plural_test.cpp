// Plural forms and contexts in PO and XLIFF: gettext's Plural-Forms against ICU's categories,
// what import makes of each form and context, and round trips through gettext's, the translate
// toolkit's and Qt's own tools.
#include <gtest/gtest.h>

#include <map>

#include "ExchangeTesting.h"
#include "PluralForms.h"
#include "PoFormat.h"
#include "XliffFormat.h"
#include "support/CaseName.h"

namespace parvox::testing {
namespace {

using tool::ApplyCatalogue;
using tool::ExchangeCatalogue;
using tool::ImportReport;
using tool::UnitIssue;
using C = TPluralCategory;

// ---- The usual expressions agree with ICU

struct UsualCase {
    const char* name;
    const char* language;
};

// The last two languages are not in the table of usual expressions, yet the test asserts that
// UsualPluralForms gives forms for every case, so those forms must be built from ICU's categories.
std::vector<UsualCase> UsualCases() {
    return {{"English", "en"},
            {"German", "de"},
            {"French", "fr"},
            {"Portuguese", "pt"},
            {"Spanish", "es"},
            {"Italian", "it"},
            {"Polish", "pl"},
            {"Russian", "ru"},
            {"Ukrainian", "uk"},
            {"Croatian", "hr"},
            {"Czech", "cs"},
            {"Lithuanian", "lt"},
            {"Slovenian", "sl"},
            {"Hebrew", "he"},
            {"Irish", "ga"},
            {"Arabic", "ar"},
            {"Japanese", "ja"},
            {"Turkish", "tr"},
            {"Hungarian", "hu"},
            // Not in the table: the forms come from ICU's categories.
            {"Swahili", "sw"},
            {"Chinese", "zh"}};
}

// Each UsualCase becomes one run of EachCountGetsTheFormOfItsCategory.
class UsualPluralFormsTest : public ::testing::TestWithParam<UsualCase> {};

// Every count up to 1000, and round millions (where French and its neighbours say "many"),
// gets the form whose category ICU gives it; and the file's header reads back as those forms.
TEST_P(UsualPluralFormsTest, EachCountGetsTheFormOfItsCategory) {
    const UsualCase& c = GetParam();
    // Gives the Plural-Forms header text and, for each form index, its category. The ASSERT ends
    // the case if the language has neither.
    const std::optional<tool::PluralForms> usual = tool::UsualPluralForms(c.language);
    ASSERT_TRUE(usual);
    std::string error;
    // Parse takes the whole header, nplurals included, and leaves the reason in error when it
    // fails.
    const auto expression = tool::PluralExpression::Parse(usual->header, error);
    ASSERT_TRUE(expression) << error;
    // The expression's form count must equal the number of categories, or the categories[*form]
    // lookup below could index past the end.
    ASSERT_EQ(static_cast<size_t>(expression->Count()), usual->categories.size());
    // ICU's rules for the same language are the reference that each form index is checked against.
    const PluralRules& rules = PluralRules::For(FromUtf8(c.language));
    std::vector<std::uint64_t> counts;
    // Every count from 0 to 1000 is checked, then a few counts near a million. For example,
    // 1000001 must not count as a round million, so in French it falls back to other while 1000000
    // is many.
    for (std::uint64_t n = 0; n <= 1000; ++n) counts.push_back(n);
    for (std::uint64_t n : {1000000u, 2000000u, 1000001u, 3000000u}) counts.push_back(n);
    for (std::uint64_t n : counts) {
        // An empty result means the expression gives no form for n. The ASSERT stops at the first
        // such count, so one failure is not repeated for hundreds of counts.
        const std::optional<int> form = expression->Form(n);
        ASSERT_TRUE(form) << n;
        // The form index picks a category, which must be the one ICU selects. The cast to int64 is
        // exact because no count here exceeds three million.
        EXPECT_EQ(usual->categories[static_cast<size_t>(*form)],
                  rules.Select(static_cast<std::int64_t>(n)))
            << c.language << " n = " << n;
    }
    // Each category the language has for a count is a form's.
    std::string problem;
    // Reading the header back against the language must give the same category per form, in the
    // same order.
    const auto read = tool::FormCategories(usual->header, c.language, problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(*read, usual->categories);
}

INSTANTIATE_TEST_SUITE_P(Exchange, UsualPluralFormsTest, ::testing::ValuesIn(UsualCases()),
                         CaseName());

// ---- A file's Plural-Forms, read against the language's categories

struct FormsCase {
    const char* name;
    // A std::string rather than a literal, so that a case can build its header by concatenation,
    // as HugeExpression does.
    std::string header;
    const char* language;
    std::vector<TPluralCategory> categories;  // empty: refused
    const char* problem = "";                 // part of the reason when refused
};

// The first five cases are accepted. In GermanFormsSwapped, (n==1) gives 1 for n = 1 and 0 for
// every other count, so msgstr[0] is other and msgstr[1] is one. In PolishReordered, swapping the
// 2 and 1 at the end makes msgstr[1] many and msgstr[2] few. FrenchOlderTwoForms is accepted
// because French's many is only reached at round millions.
std::vector<FormsCase> FormsCases() {
    // In FrenchWithEnglishRules, (n != 1) gives msgstr[1] to n = 0, which French calls one, and to
    // n = 2, which is other. One form would then serve two categories, so the header is refused.
    // In PolishAsCzech, n = 22 fails n<=4 and gets form 2, as n = 0 does, yet Polish calls 0 many
    // and 22 few. In FormOutOfRange, plural=n gives 2 at n = 2 while nplurals is 2.
    return {
        {"GermanOtherSpelling", "nplurals=2; plural=n!=1", "de", {C::One, C::Other}},
        {"GermanFormsSwapped", "nplurals=2; plural=(n==1);", "de", {C::Other, C::One}},
        {"PolishReordered",
         "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 2 : 1);",
         "pl",
         {C::One, C::Many, C::Few}},
        {"FrenchOlderTwoForms", "nplurals=2; plural=(n > 1);", "fr", {C::One, C::Other}},
        {"ArabicSpaced",
         "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
         "n%100>=11 ? 4 : 5;",
         "ar",
         {C::Zero, C::One, C::Two, C::Few, C::Many, C::Other}},
        {"FrenchWithEnglishRules",
         "nplurals=2; plural=(n != 1);",
         "fr",
         {},
         "msgstr[1] to n = 0 (one) and to n = 2 (other)"},
        {"RussianWithTwoForms",
         "nplurals=2; plural=(n != 1);",
         "ru",
         {},
         "msgstr[1] to n = 0 (many) and to n = 2 (few)"},
        {"PolishAsCzech",
         "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;",
         "pl",
         {},
         "msgstr[2] to n = 0 (many) and to n = 22 (few)"},
        {"FormForNoCount", "nplurals=3; plural=(n != 1);", "de", {}, "msgstr[2] to no count"},
        {"TwoFormsOneCategory", "nplurals=2; plural=n > 5;", "ja", {}, "both to other"},
        {"DivisionByZero", "nplurals=2; plural=n / 0;", "de", {}, "no form for n = 0"},
        {"FormOutOfRange", "nplurals=2; plural=n;", "de", {}, "no form for n = 2"},
        {"NotAnExpression", "nplurals=2; plural=(n != ;", "de", {}, "its plural expression"},
        {"NoCount", "plural=(n != 1);", "de", {}, "lacks nplurals"},
        {"NumberTooLarge",
         "nplurals=2; plural=n % 184467440737095516160000 != 1;",
         "de",
         {},
         "a number too large"},
        {"CountTooLarge", "nplurals=100000000000000000000; plural=n;", "de", {}, "not from 1 to 6"},
        {"HugeExpression",
         "nplurals=2; plural=n" + std::string(1 << 20, '+') + "n;",
         "de",
         {},
         "longer than 1024 bytes"},
    };
}

class FormCategoriesTest : public ::testing::TestWithParam<FormsCase> {};

// A refusal must come with no value and a problem that contains the case's fragment. An acceptance
// must name exactly the expected categories, in order.
TEST_P(FormCategoriesTest, NamesEachFormOrSaysWhy) {
    const FormsCase& c = GetParam();
    std::string problem;
    const auto categories = tool::FormCategories(c.header, c.language, problem);
    // An empty category list marks a case that must be refused.
    if (c.categories.empty()) {
        EXPECT_FALSE(categories);
        // Only a fragment is matched, so the wording around it may vary.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // The reason fits a report line, however long the value.
        EXPECT_LT(problem.size(), 300u) << problem.substr(0, 300);
    } else {
        ASSERT_TRUE(categories) << problem;
        EXPECT_EQ(*categories, c.categories);
    }
}

INSTANTIATE_TEST_SUITE_P(Exchange, FormCategoriesTest, ::testing::ValuesIn(FormsCases()),
                         CaseName());

// Hostile expressions: nesting is bounded, so the parser's stack is too.
TEST(PluralExpression, DeepNestingIsRefused) {
    std::string error;
    // Four hundred open parentheses around a single n. The expression is shallow in meaning but
    // deep for a recursive parser.
    const std::string deep =
        "nplurals=2; plural=" + std::string(400, '(') + "n" + std::string(400, ')') + ";";
    EXPECT_FALSE(tool::PluralExpression::Parse(deep, error));
    EXPECT_NE(error.find("nested too deep"), std::string::npos) << error;
    // Each unary ! also nests one level, so 500 of them must hit the same depth bound as
    // parentheses do.
    const std::string negations = "nplurals=2; plural=" + std::string(500, '!') + "n;";
    EXPECT_FALSE(tool::PluralExpression::Parse(negations, error));
    EXPECT_NE(error.find("nested too deep"), std::string::npos) << error;
    // A long chain of operators is no deeper for the parser, but each count walks it.
    std::string chain = "nplurals=2; plural=n";
    while (chain.size() < 2000) chain += "+n";
    // The loop stops once the header reaches 2000 bytes, so the expression part is far past the
    // 1024-byte limit. The refusal comes from length, since the chain is flat.
    EXPECT_FALSE(tool::PluralExpression::Parse(chain + ";", error));
    EXPECT_NE(error.find("longer than 1024 bytes"), std::string::npos) << error;
}

// ---- Import

// A project in English, Polish and German with a context pair, a plural entry and a plural
// entry in a Qt class.
std::unique_ptr<TProject> PluralProject() {
    TLanguageList languages(false);
    for (StringView id : {u"en", u"pl", u"de"}) languages.Add(Language(id));
    auto project = std::make_unique<TProject>(u"Plurals", &languages);
    project->SetPrimaryLanguage(Language(u"en"));
    // Makes one entry with the given context, adds a plural source only when one is given, and
    // adds an empty translation for each of the three languages.
    auto add = [&](const String& source, const String& context, const String& plural) {
        auto entry = std::make_unique<TEntry>(source, project.get());
        entry->SetContext(context);
        if (!plural.empty()) entry->SetPluralSource(plural);
        for (StringView id : {u"en", u"pl", u"de"}) {
            entry->Translations()->Add(std::make_unique<TTranslation>(Language(id), String()));
        }
        project->Entries()->Add(std::move(entry));
    };
    // Entries 0 and 1 share the source "Open" and differ only in context. Their order, and that of
    // the entries below, fixes the index that every expected "polish" list and TranslatedProject's
    // rows rely on.
    add(u"Open", u"", u"");
    add(u"Open", u"verb", u"");
    // Entry 2 is the only plural entry without a context.
    add(u"%n file", u"", u"%n files");
    // Entry 3 carries a Qt class context, the class name followed by an empty disambiguation after
    // the "|".
    add(u"%n file(s)", u"MainWindow|", u"%n file(s)");
    // Entry 4's context is what the lconvert test expects from class "Odd|Class~" with comment
    // "a|b". Each "|" and "~" inside a part is preceded by "~", and the two parts are joined by a
    // bare "|".
    add(u"Size", u"Odd~|Class~~|a~|b", u"");
    return project;
}

// Searches the entry's translations linearly by language ID. It throws rather than returning
// nothing, so a missing language fails the test at once.
const TTranslation& In(const TEntry& entry, StringView id) {
    for (const TTranslation* t : *entry.Translations()) {
        if (t->Language()->ID() == id) return *t;
    }
    throw std::runtime_error("the entry lacks a test language");
}

// An entry's Polish forms, "one|few|many|other"; a text without a count gives its one text.
std::string PolishOf(const TEntry& entry) {
    const TTranslation& t = In(entry, u"pl");
    // A text without a count gives its single translation. A plural entry with every form empty
    // gives "|||", which is kNothing.
    if (!entry.IsPlural()) return ToUtf8(t.Translation());
    return ToUtf8(t.PluralForm(C::One)) + "|" + ToUtf8(t.PluralForm(C::Few)) + "|" +
           ToUtf8(t.PluralForm(C::Many)) + "|" + ToUtf8(t.PluralForm(C::Other));
}

// Polish in the usual order: one = 0, few = 1, many = 2. For n = 22, n%10 is 2 and n%100 is 22,
// which is at least 20, so the form is 1 (few). For n = 12, n%100 is 12, so the form is 2 (many).
const std::string kPolishForms =
    "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";

// Builds a PO file whose header message has an empty msgid and sets Language and charset. The
// Plural-Forms line is left out entirely when pluralForms is empty, and a blank line separates the
// header from the messages.
std::string PolishPo(const std::string& pluralForms, const std::string& messages) {
    return "msgid \"\"\nmsgstr \"\"\n\"Language: pl\\n\"\n"
           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n" +
           (pluralForms.empty() ? "" : "\"Plural-Forms: " + pluralForms + "\\n\"\n") + "\n" +
           messages;
}

// The three forms of the "%n file" entry, in the order kPolishForms numbers them.
const std::string kFiles =
    "msgid \"%n file\"\nmsgid_plural \"%n files\"\n"
    "msgstr[0] \"%n plik\"\nmsgstr[1] \"%n pliki\"\nmsgstr[2] \"%n plik\xC3\xB3w\"\n";

struct PluralImportCase {
    const char* name;
    // Picks ReadXliff rather than ReadPo for the file.
    bool xliff;
    std::string file;
    std::vector<std::string> polish;  // each entry's, as PolishOf() gives it
    // The expected count for each UnitIssue. Any issue not listed must have a count of zero.
    std::map<UnitIssue, std::int64_t> issues;
};

// What PolishOf gives for a plural entry with all four forms empty.
const std::string kNothing = "|||";

// In PoPolishForms, other gets many's text, since the project's other was empty. In
// PoPolishFormsInAnotherOrder, the header's ? 2 : 1 makes msgstr[2] few, so swapping the two
// msgstr lines gives the same result. A refused Plural-Forms, a missing header with only two
// forms, or fewer msgstr lines than nplurals each leave the entry untouched and count one
// PluralForms issue.
std::vector<PluralImportCase> PluralImportCases() {
    // A msgid_plural for a text without a count, or a lone msgstr for a plural entry, counts as a
    // Plural issue. In XLIFF, a gettext plural group gives its units' targets in order. In the
    // header-unit case, ? 2 : 1 maps unit 2[1] to many and unit 2[2] to few, which gives a|b|c|c.
    // Qt class groups give "MainWindow|" and the escaped context of entry 4.
    return {
        // "other" (for fractions in Polish) is what older readers show: the form for most
        // counts.
        {"PoPolishForms",
         false,
         PolishPo(kPolishForms, kFiles),
         {"", "", "%n plik|%n pliki|%n plik\xC3\xB3w|%n plik\xC3\xB3w", kNothing, ""},
         {}},
        {"PoPolishFormsInAnotherOrder",
         false,
         PolishPo("nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
                  "n%100>=20) ? 2 : 1);",
                  "msgid \"%n file\"\nmsgid_plural \"%n files\"\n"
                  "msgstr[0] \"%n plik\"\nmsgstr[1] \"%n plik\xC3\xB3w\"\nmsgstr[2] \"%n "
                  "pliki\"\n"),
         {"", "", "%n plik|%n pliki|%n plik\xC3\xB3w|%n plik\xC3\xB3w", kNothing, ""},
         {}},
        // Never into the wrong form: an English Plural-Forms in a Polish file.
        {"PoEnglishPluralFormsRefused",
         false,
         PolishPo("nplurals=2; plural=(n != 1);",
                  "msgid \"%n file\"\nmsgid_plural \"%n files\"\n"
                  "msgstr[0] \"%n plik\"\nmsgstr[1] \"%n pliki\"\n"),
         {"", "", kNothing, kNothing, ""},
         {{UnitIssue::PluralForms, 1}}},
        {"PoWithoutPluralFormsTakesTheUsualOrder",
         false,
         PolishPo("", kFiles),
         {"", "", "%n plik|%n pliki|%n plik\xC3\xB3w|%n plik\xC3\xB3w", kNothing, ""},
         {}},
        {"PoWithoutPluralFormsAndTwoForms",
         false,
         PolishPo("",
                  "msgid \"%n file\"\nmsgid_plural \"%n files\"\n"
                  "msgstr[0] \"%n plik\"\nmsgstr[1] \"%n pliki\"\n"),
         {"", "", kNothing, kNothing, ""},
         {{UnitIssue::PluralForms, 1}}},
        {"PoFormsFewerThanPluralForms",
         false,
         PolishPo(kPolishForms,
                  "msgid \"%n file\"\nmsgid_plural \"%n files\"\n"
                  "msgstr[0] \"%n plik\"\nmsgstr[1] \"%n pliki\"\n"),
         {"", "", kNothing, kNothing, ""},
         {{UnitIssue::PluralForms, 1}}},
        // A context names its own entry; the context-free one keeps its text.
        {"PoContextNamesItsEntry",
         false,
         PolishPo("",
                  "msgctxt \"verb\"\nmsgid \"Open\"\nmsgstr \"Otw\xC3\xB3rz\"\n\n"
                  "msgid \"Open\"\nmsgstr \"Otwarte\"\n"),
         {"Otwarte", "Otw\xC3\xB3rz", kNothing, kNothing, ""},
         {}},
        {"PoUnknownContext",
         false,
         PolishPo("", "msgctxt \"noun\"\nmsgid \"Open\"\nmsgstr \"Otwarcie\"\n"),
         {"", "", kNothing, kNothing, ""},
         {{UnitIssue::NotInProject, 1}}},
        {"PoPluralForATextWithoutCount",
         false,
         PolishPo(kPolishForms,
                  "msgid \"Open\"\nmsgid_plural \"Opens\"\n"
                  "msgstr[0] \"a\"\nmsgstr[1] \"b\"\nmsgstr[2] \"c\"\n"),
         {"", "", kNothing, kNothing, ""},
         {{UnitIssue::Plural, 1}}},
        {"PoSingularForAPluralEntry",
         false,
         PolishPo(kPolishForms, "msgid \"%n file\"\nmsgstr \"plik\"\n"),
         {"", "", kNothing, kNothing, ""},
         {{UnitIssue::Plural, 1}}},
        {"XliffPluralGroup",
         true,
         "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
         "<file original=\"t\" source-language=\"en\" target-language=\"pl\" "
         "datatype=\"plaintext\"><body>\n"
         "<group restype=\"x-gettext-plurals\">\n"
         "<trans-unit id=\"1[0]\"><source>%n file</source><target>%n plik</target></trans-unit>\n"
         "<trans-unit id=\"1[1]\"><source>%n files</source><target>%n pliki</target>"
         "</trans-unit>\n"
         "<trans-unit id=\"1[2]\"><source>%n files</source><target>%n plik\xC3\xB3w</target>"
         "</trans-unit>\n"
         "</group>\n"
         "<trans-unit id=\"2\"><source>Open</source><target>Otw\xC3\xB3rz</target>\n"
         "<context-group><context context-type=\"x-gettext-msgctxt\">verb</context>"
         "</context-group></trans-unit>\n"
         "</body></file></xliff>\n",
         {"", "Otw\xC3\xB3rz", "%n plik|%n pliki|%n plik\xC3\xB3w|%n plik\xC3\xB3w", kNothing, ""},
         {}},
        // Forms needing review after an empty one: the group needs review, and is skipped.
        {"XliffFormsNeedingReviewAfterAnEmptyOne",
         true,
         "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
         "<file original=\"t\" source-language=\"en\" target-language=\"pl\" "
         "datatype=\"plaintext\"><body>\n"
         "<group restype=\"x-gettext-plurals\">\n"
         "<trans-unit id=\"1[0]\"><source>%n file</source>"
         "<target state=\"needs-translation\"></target></trans-unit>\n"
         "<trans-unit id=\"1[1]\"><source>%n files</source>"
         "<target state=\"needs-review-translation\">b</target></trans-unit>\n"
         "<trans-unit id=\"1[2]\"><source>%n files</source>"
         "<target state=\"needs-review-translation\">c</target></trans-unit>\n"
         "</group>\n"
         "</body></file></xliff>\n",
         {"", "", kNothing, kNothing, ""},
         {{UnitIssue::NeedsReview, 1}}},
        // The header unit of the translate toolkit's XLIFF numbers the forms.
        {"XliffHeaderUnitOrdersTheForms",
         true,
         "<xliff version=\"1.1\" xmlns=\"urn:oasis:names:tc:xliff:document:1.1\">\n"
         "<file original=\"t.po\" source-language=\"en-US\" datatype=\"po\"><body>\n"
         "<trans-unit id=\"1\" restype=\"x-gettext-domain-header\"><source>x</source>"
         "<target>Language: pl\nPlural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10&gt;=2 "
         "&amp;&amp; n%10&lt;=4 &amp;&amp; (n%100&lt;10 || n%100&gt;=20) ? 2 : 1);\n</target>"
         "</trans-unit>\n"
         "<group restype=\"x-gettext-plurals\" id=\"2\" approved=\"yes\">\n"
         "<trans-unit id=\"2[0]\"><source>%n file</source><target>a</target></trans-unit>\n"
         "<trans-unit id=\"2[1]\"><source>%n files</source><target>c</target></trans-unit>\n"
         "<trans-unit id=\"2[2]\"><source>%n files</source><target>b</target></trans-unit>\n"
         "</group>\n"
         "</body></file></xliff>\n",
         {"", "", "a|b|c|c", kNothing, ""},
         {}},
        // Qt's class groups give the context that Qt's tools write into PO.
        {"XliffQtClassGroups",
         true,
         "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
         "<file original=\"\" source-language=\"en\" target-language=\"pl-PL\" "
         "datatype=\"plaintext\"><body>\n"
         "<group restype=\"x-trolltech-linguist-context\" resname=\"MainWindow\">\n"
         "<group restype=\"x-gettext-plurals\">\n"
         "<trans-unit id=\"_m[0]\"><source>%n file(s)</source><target>a</target></trans-unit>\n"
         "<trans-unit id=\"_m[1]\"><source>%n file(s)</source><target>b</target></trans-unit>\n"
         "<trans-unit id=\"_m[2]\"><source>%n file(s)</source><target>c</target></trans-unit>\n"
         "</group></group>\n"
         "<group restype=\"x-trolltech-linguist-context\" resname=\"Odd|Class~\">\n"
         "<trans-unit id=\"_n\"><source>Size</source><target>Rozmiar</target>\n"
         "<context-group><context context-type=\"x-gettext-msgctxt\">a|b</context>"
         "</context-group></trans-unit></group>\n"
         "</body></file></xliff>\n",
         {"", "", kNothing, "a|b|c|c", "Rozmiar"},
         {}},
    };
}

class PluralImportTest : public ::testing::TestWithParam<PluralImportCase> {};

TEST_P(PluralImportTest, SetsEachFormAsItsCategory) {
    const PluralImportCase& c = GetParam();
    auto project = PluralProject();
    // The file name given to the reader is the one that report lines cite.
    const ExchangeCatalogue catalogue =
        c.xliff ? tool::ReadXliff(c.file, "f.xlf") : tool::ReadPo(c.file, "f.po");
    // Imports with default options, under which the project gains no entries, as the count check
    // below requires.
    const ImportReport report = ApplyCatalogue(*project, *Language(u"pl"), catalogue, {});
    // Every issue kind is checked, not only those the case lists, so any unexpected issue fails
    // the case.
    for (size_t k = 0; k < tool::kUnitIssueCount; ++k) {
        const auto it = c.issues.find(static_cast<UnitIssue>(k));
        EXPECT_EQ(report.issues[k].count, it == c.issues.end() ? 0 : it->second)
            << tool::UnitIssueText(static_cast<UnitIssue>(k));
    }
    // The project started with five entries, so an equal count means the import added none.
    ASSERT_EQ(project->Entries()->Count(), static_cast<int>(c.polish.size()));
    for (int i = 0; i < project->Entries()->Count(); ++i) {
        EXPECT_EQ(PolishOf(*(*project->Entries())[i]), c.polish[static_cast<size_t>(i)])
            << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Exchange, PluralImportTest, ::testing::ValuesIn(PluralImportCases()),
                         CaseName());

// A form the file cannot carry (Polish fractions) that the project has stays as it is.
TEST(PluralImport, KeepsTheFormsTheFileCannotCarry) {
    auto project = PluralProject();
    // Entry 2 is the "%n file" entry without a context.
    TEntry& files = *(*project->Entries())[2];
    // In returns a const reference, hence the const_cast, so that other can be filled before the
    // import.
    const_cast<TTranslation&>(In(files, u"pl")).SetPluralForm(C::Other, u"%n pliku");
    const ExchangeCatalogue catalogue = tool::ReadPo(PolishPo(kPolishForms, kFiles), "f.po");
    ApplyCatalogue(*project, *Language(u"pl"), catalogue, {});
    // The file has three forms and cannot carry other, so the text set above stays. In
    // PoPolishForms, where other was empty, it took many's text instead.
    EXPECT_EQ(PolishOf(files), "%n plik|%n pliki|%n plik\xC3\xB3w|%n pliku");
}

// The report names the message and the categories that would have gone wrong.
TEST(PluralImport, RefusalNamesTheMessageAndTheCategories) {
    auto project = PluralProject();
    // An English two-form expression in a Polish file, which FormCategories refuses.
    const ExchangeCatalogue catalogue =
        tool::ReadPo(PolishPo("nplurals=2; plural=(n != 1);",
                              "msgid \"%n file\"\nmsgid_plural \"%n files\"\n"
                              "msgstr[0] \"a\"\nmsgstr[1] \"b\"\n"),
                     "f.po");
    const ImportReport report = ApplyCatalogue(*project, *Language(u"pl"), catalogue, {});
    std::ostringstream out;
    tool::PrintReport(report, "f.po", out);
    EXPECT_NE(out.str().find("f.po:7: plural forms refused: the file's Plural-Forms does not "
                             "match the language: '%n file' (Plural-Forms gives msgstr[1] to "
                             "n = 0 (many) and to n = 2 (few) in pl"),
              std::string::npos)
        << out.str();
}

// ---- Round trips through the peers' tools

// The project with every Polish and German text filled.
std::unique_ptr<TProject> TranslatedProject() {
    auto project = PluralProject();
    // One row per entry index, with columns in One, Few, Many, Other order. Row 2 gives other its
    // own text while row 3 repeats many. Rows for texts without a count use only their first
    // column.
    const char* polish[][4] = {{"Otwarte"},
                               {"Otw\xC3\xB3rz"},
                               {"%n plik", "%n pliki", "%n plik\xC3\xB3w", "%n pliku"},
                               {"%n plik", "%n pliki", "%n plik\xC3\xB3w", "%n plik\xC3\xB3w"},
                               {"Rozmiar"}};
    for (int i = 0; i < project->Entries()->Count(); ++i) {
        TEntry& entry = *(*project->Entries())[i];
        TTranslation& pl = const_cast<TTranslation&>(In(entry, u"pl"));
        TTranslation& de = const_cast<TTranslation&>(In(entry, u"de"));
        // Polish fills all four categories. German fills only one and other, its two categories.
        if (entry.IsPlural()) {
            const C order[] = {C::One, C::Few, C::Many, C::Other};
            for (int f = 0; f < 4; ++f) pl.SetPluralForm(order[f], FromUtf8(polish[i][f]));
            de.SetPluralForm(C::One, u"%n Datei");
            de.SetPluralForm(C::Other, u"%n Dateien");
        } else {
            pl.SetTranslation(FromUtf8(polish[i][0]));
            // Each German text differs because it includes the entry's name.
            de.SetTranslation(u"Deutsch " + entry.Name());
        }
    }
    return project;
}

// Without the language's texts, as a translator's file finds it.
std::unique_ptr<TProject> Emptied(const TProject& from, StringView id) {
    // Saving and reading back gives a separate project, so clearing it leaves the source project's
    // texts to compare against.
    auto project = ReadProject(Saved(const_cast<TProject&>(from)));
    for (TEntry* entry : *project->Entries()) {
        TTranslation& t = const_cast<TTranslation&>(In(*entry, id));
        // Clears every category, including those the language does not use, and then the single
        // translation as well.
        for (int c = 0; c < kPluralCategoryCount; ++c) {
            t.SetPluralForm(static_cast<C>(c), String());
        }
        t.SetTranslation(String());
    }
    return project;
}

struct RoundTripCase {
    const char* name;
    const char16_t* language;
    // A shell pipeline from out.po or out.xlf (written by the export) to back.po or back.xlf;
    // empty: the file as written.
    const char* through;
    // Whether the export is written as XLIFF or as PO.
    bool xliffIn;
    // Whether the file read back is XLIFF or PO.
    bool xliffBack;
    // Whether the categories a file cannot carry (Polish fractions) keep the last form.
    bool polishOtherFromMany;
};

// msgfmt --check must accept the export before it is copied back unchanged. msgcat rewrites the
// file in gettext's own layout. The translate toolkit's converters switch format, with their
// output kept in tt.log.
std::vector<RoundTripCase> RoundTripCases() {
    return {
        {"PoPolish", u"pl", "msgfmt --check -o out.mo out.po && cp out.po back.po", false, false,
         true},
        {"PoGerman", u"de", "msgfmt --check -o out.mo out.po && cp out.po back.po", false, false,
         false},
        {"MsgcatPolish", u"pl", "msgcat --use-first -o back.po out.po", false, false, true},
        {"XliffPolish", u"pl", "cp out.xlf back.xlf", true, true, true},
        // The translate toolkit keeps the plural forms both ways, though not msgctxt.
        {"XliffThroughXliff2poPolish", u"pl", "xliff2po -i out.xlf -o back.po >tt.log 2>&1", true,
         false, true},
        {"PoThroughPo2xliffPolish", u"pl", "po2xliff -i out.po -o back.xlf >tt.log 2>&1", false,
         true, true},
    };
}

class PluralRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PluralRoundTripTest, GivesEveryFormBack) {
    const RoundTripCase& c = GetParam();
    TempDir dir;
    auto project = TranslatedProject();
    const ExchangeCatalogue out = tool::ExportCatalogue(*project, *Language(c.language));
    {
        std::ofstream file(dir / (c.xliffIn ? "out.xlf" : "out.po"), std::ios::binary);
        file << (c.xliffIn ? tool::WriteXliff(out) : tool::WritePo(out));
    }
    // The pipeline must exit with status 0. On failure, the message shows what it wrote to
    // peer.err.
    ASSERT_EQ(Shell(dir, std::string(c.through) + " 2>peer.err"), 0) << Slurp(dir / "peer.err");
    const std::string back = Slurp(dir / (c.xliffBack ? "back.xlf" : "back.po"));
    const ExchangeCatalogue in =
        c.xliffBack ? tool::ReadXliff(back, "back.xlf") : tool::ReadPo(back, "back.po");
    // A copy with this language cleared, so every form checked afterwards must come from the file
    // read back.
    auto target = Emptied(*project, c.language);
    const ImportReport report = ApplyCatalogue(*target, *Language(c.language), in, {});
    std::ostringstream shown;
    tool::PrintReport(report, "back", shown);
    // Nothing the export wrote is obsolete: not the header that carries Plural-Forms either.
    EXPECT_EQ(shown.str().find("obsolete"), std::string::npos) << shown.str();

    // The translate toolkit's converters drop msgctxt.
    const bool contexts = std::string(c.through).find("xliff") == std::string::npos;
    // contexts is false only for pipelines that contain "xliff", meaning xliff2po and po2xliff.
    // "cp out.xlf back.xlf" does not contain it, so the plain XLIFF case still checks contexts.
    for (int i = 0; i < project->Entries()->Count(); ++i) {
        const TEntry& want = *(*project->Entries())[i];
        const TEntry& got = *(*target->Entries())[i];
        // Without contexts, entries 1, 3 and 4 cannot be matched and are skipped. Entries 0 and 2
        // are still checked.
        if (!contexts && !want.Context().empty()) continue;
        // Every category is compared, so categories the language lacks must come back empty, as
        // they were exported.
        for (int k = 0; k < kPluralCategoryCount; ++k) {
            const auto category = static_cast<C>(k);
            String expected = In(want, c.language).PluralForm(category);
            // A Polish file carries one, few and many only. Entry 2's own other is therefore not
            // expected back, and many's text is expected in its place. German carries other, so
            // German keeps its own.
            if (c.polishOtherFromMany && want.IsPlural() && category == C::Other) {
                expected = In(want, c.language).PluralForm(C::Many);
            }
            EXPECT_EQ(ToUtf8(In(got, c.language).PluralForm(category)), ToUtf8(expected))
                << "entry " << i << " " << ToUtf8(PluralCategoryName(category)) << "\n"
                << shown.str() << back;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Exchange, PluralRoundTripTest, ::testing::ValuesIn(RoundTripCases()),
                         CaseName());

// Qt's own tools: a .ts file through lconvert into PO and XLIFF imports with every context,
// disambiguation and plural form, as the contexts that Qt's translator asks for.
struct LconvertCase {
    const char* name;
    const char* format;  // lconvert's -of
};

class LconvertImportTest : public ::testing::TestWithParam<LconvertCase> {};

TEST_P(LconvertImportTest, LosesNothing) {
    const LconvertCase& c = GetParam();
    TempDir dir;
    {
        // Two Qt classes. "Open" appears with and without the "verb" comment, there is one numerus
        // message with three forms, and the class and comment "Odd|Class~" and "a|b" contain the
        // characters that the context must escape.
        std::ofstream ts(dir / "app_pl.ts", std::ios::binary);
        ts << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
              "<TS version=\"2.1\" language=\"pl_PL\">\n"
              "<context><name>MainWindow</name>\n"
              "<message><source>Open</source><comment>verb</comment>"
              "<translation>Otw\xC3\xB3rz</translation></message>\n"
              "<message><source>Open</source><translation>Otwarte</translation></message>\n"
              "<message numerus=\"yes\"><source>%n file(s)</source><translation>"
              "<numerusform>%n plik</numerusform><numerusform>%n pliki</numerusform>"
              "<numerusform>%n plik\xC3\xB3w</numerusform></translation></message>\n"
              "</context>\n"
              "<context><name>Odd|Class~</name>\n"
              "<message><source>Size</source><comment>a|b</comment>"
              "<translation>Rozmiar</translation></message>\n"
              "</context>\n</TS>\n";
    }
    const std::string out = std::string("app_pl.") + c.format;
    // Converts with the lconvert from Qt 6 at a fixed path. A non-zero exit shows lconvert.err.
    ASSERT_EQ(Shell(dir, "/usr/lib/qt6/bin/lconvert -of " + std::string(c.format) + " -o " + out +
                             " app_pl.ts 2>lconvert.err"),
              0)
        << Slurp(dir / "lconvert.err");
    const std::string bytes = Slurp(dir / out);
    // The reader is picked by the output format, with the output file name used in report lines.
    const ExchangeCatalogue catalogue =
        std::string(c.format) == "po" ? tool::ReadPo(bytes, out) : tool::ReadXliff(bytes, out);
    // The project as Qt's class contexts give it.
    TLanguageList languages(false);
    // An empty project, so every entry must come from the file.
    for (StringView id : {u"en", u"pl"}) languages.Add(Language(id));
    TProject project(u"Qt", &languages);
    project.SetPrimaryLanguage(Language(u"en"));
    // These options let the import add entries, as the check on report.added shows.
    ImportReport report =
        ApplyCatalogue(project, *Language(u"pl"), catalogue, tool::ImportOptions{true, false});
    std::ostringstream shown;
    tool::PrintReport(report, out, shown);
    // One entry for each of the four messages in the .ts file.
    EXPECT_EQ(report.added, 4) << shown.str() << bytes;
    // Keyed by (context, source), so that entry order does not matter.
    std::map<std::pair<std::string, std::string>, std::string> got;
    for (const TEntry* entry : *project.Entries()) {
        // Plural entries also show their plural source, which lconvert must keep.
        got[{ToUtf8(entry->Context()), ToUtf8(entry->Name())}] =
            (entry->IsPlural() ? ToUtf8(entry->PluralSource()) + " => " : "") + PolishOf(*entry);
    }
    // Each context is the class name, a "|", then the comment. A message without a comment ends in
    // "|", and the last class is escaped as for entry 4 of PluralProject.
    const std::map<std::pair<std::string, std::string>, std::string> want = {
        {{"MainWindow|verb", "Open"}, "Otw\xC3\xB3rz"},
        {{"MainWindow|", "Open"}, "Otwarte"},
        {{"MainWindow|", "%n file(s)"},
         "%n file(s) => %n plik|%n pliki|%n plik\xC3\xB3w|%n plik\xC3\xB3w"},
        {{"Odd~|Class~~|a~|b", "Size"}, "Rozmiar"},
    };
    EXPECT_EQ(got, want) << shown.str() << bytes;
}

// The same .ts file is converted once to PO and once to XLIFF.
INSTANTIATE_TEST_SUITE_P(Exchange, LconvertImportTest,
                         ::testing::Values(LconvertCase{"Po", "po"}, LconvertCase{"Xliff", "xlf"}),
                         CaseName());

}  // namespace
}  // namespace parvox::testing
