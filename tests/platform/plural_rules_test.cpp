/*
 * Checks PluralRules against CLDR's plural categories for a set of languages, including codes ICU
 * does not know. For each language, CategoriesAndCounts compares the category set and the category
 * chosen for ten small counts, for 1.5 and for one million. It also checks that a count's
 * negation, the count as a double, and the count plus 100000 (measured against the count plus 100)
 * get the same answers. AnyValueIsAnswered feeds in extreme integers and doubles and requires an
 * answer from the language's own set. The keyword tests check that ParsePluralCategory accepts
 * only the exact lowercase keywords and that each one names itself again. Every comparison goes
 * through Names or Name, so a failure prints category names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "parvox/PluralRules.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

using C = TPluralCategory;
constexpr C kZero = C::Zero, kOne = C::One, kTwo = C::Two, kFew = C::Few, kMany = C::Many,
            kOther = C::Other;

// The counts every language is asked about, and what CLDR gives for each.
constexpr std::int64_t kCounts[] = {0, 1, 2, 3, 5, 11, 21, 22, 25, 101};

struct LanguageCase {
    const char* name;
    const char16_t* id;
    std::vector<C> categories;  // the language's categories, in CLDR order
    std::vector<C> forCounts;   // one per kCounts
    C forOneAndAHalf;           // 1.5
    C forLarge;                 // 1000000
};

// The forCounts are matched to kCounts by position; Russian's seventh entry, kOne, is the answer
// for 21.
std::vector<LanguageCase> LanguageCases() {
    return {
        // Two forms, one of them for 1 alone.
        {"English",
         u"en",
         {kOne, kOther},
         {kOther, kOne, kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther},
         kOther,
         kOther},
        {"German",
         u"de",
         {kOne, kOther},
         {kOther, kOne, kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther},
         kOther,
         kOther},
        // 0 and 1.5 take the singular; round millions their own form.
        {"French",
         u"fr",
         {kOne, kMany, kOther},
         {kOne, kOne, kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther},
         kOne,
         kMany},
        // Forms by the last digits.
        {"Polish",
         u"pl",
         {kOne, kFew, kMany, kOther},
         {kMany, kOne, kFew, kFew, kMany, kMany, kMany, kFew, kMany, kMany},
         kOther,
         kMany},
        {"Russian",
         u"ru",
         {kOne, kFew, kMany, kOther},
         {kMany, kOne, kFew, kFew, kMany, kMany, kOne, kFew, kMany, kOne},
         kOther,
         kMany},
        // All six.
        {"Arabic",
         u"ar",
         {kZero, kOne, kTwo, kFew, kMany, kOther},
         {kZero, kOne, kTwo, kFew, kFew, kMany, kMany, kMany, kMany, kOther},
         kOther,
         kOther},
        // Ranges of small counts.
        {"Irish",
         u"ga",
         {kOne, kTwo, kFew, kMany, kOther},
         {kOther, kOne, kTwo, kFew, kFew, kOther, kOther, kOther, kOther, kOther},
         kOther,
         kOther},
        // Fractions have a form of their own.
        {"Czech",
         u"cs",
         {kOne, kFew, kMany, kOther},
         {kOther, kOne, kFew, kFew, kOther, kOther, kOther, kOther, kOther, kOther},
         kMany,
         kOther},
        // A code ICU does not know gets the root rules: one form.
        {"Unknown",
         u"qq",
         {kOther},
         {kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther},
         kOther,
         kOther},
        {"NotAscii",
         u"d\u00e9",
         {kOther},
         {kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther},
         kOther,
         kOther},
    };
}

// Turns a set of categories into their keywords, each followed by a space, in the order of the
// categories' numeric values. Comparing these strings shows which categories differ when a check
// fails.
std::string Names(TPluralCategories set) {
    std::string out;
    for (int i = 0; i < kPluralCategoryCount; ++i) {
        // Bit i stands for the category whose value is i, so this relies on PluralBit setting the
        // bit at the category's value.
        if ((set & (1u << i)) == 0) continue;
        // Each UTF-16 unit is cast to char; that keeps the ASCII keywords unchanged.
        for (char16_t ch : PluralCategoryName(static_cast<C>(i))) out += static_cast<char>(ch);
        out += ' ';
    }
    return out;
}

// A single category goes through Names by way of its bit, so it prints as one keyword and a space.
std::string Name(C category) {
    return Names(PluralBit(category));
}

class PluralRulesTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(PluralRulesTest, CategoriesAndCounts) {
    const LanguageCase& c = GetParam();
    const PluralRules rules(c.id);
    TPluralCategories expected = 0;
    for (C category : c.categories) expected |= PluralBit(category);
    EXPECT_EQ(Names(rules.Categories()), Names(expected));

    // ASSERT stops the test before forCounts[i] could be read past its end in a case with too few
    // entries.
    ASSERT_EQ(c.forCounts.size(), std::size(kCounts));
    for (size_t i = 0; i < std::size(kCounts); ++i) {
        const std::int64_t n = kCounts[i];
        EXPECT_EQ(Name(rules.Select(n)), Name(c.forCounts[i])) << "n = " << n;
        // A negative count takes its magnitude's form; a whole double the count's.
        EXPECT_EQ(Name(rules.Select(-n)), Name(c.forCounts[i])) << "n = " << -n;
        // The cast picks the double overload, so whole doubles must choose the same category as
        // integers.
        EXPECT_EQ(Name(rules.Select(static_cast<double>(n))), Name(c.forCounts[i])) << n;
        // Past the table of small counts, the same last digits give the same form where the
        // rules look at the last two digits only (all but French's millions).
        EXPECT_EQ(Name(rules.Select(n + 100000)), Name(rules.Select(n + 100)))
            << "n = " << n + 100000;
    }
    EXPECT_EQ(Name(rules.Select(1.5)), Name(c.forOneAndAHalf));
    // The brace form makes one million an int64, so this tests the integer overload; 1.5 above
    // tests the double one.
    EXPECT_EQ(Name(rules.Select(std::int64_t{1000000})), Name(c.forLarge));
}

TEST_P(PluralRulesTest, AnyValueIsAnswered) {
    const PluralRules rules(GetParam().id);
    // The minimum int64 has no int64 magnitude, so negating it there is not possible; Select must
    // still answer.
    for (std::int64_t n : {std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max(), std::int64_t{-1000000007}}) {
        const C category = rules.Select(n);
        // Select's answer must be one of the categories that Categories reports for the language.
        EXPECT_NE(rules.Categories() & PluralBit(category), 0) << n;
    }
    for (double n : {std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(), -0.0, 1e300}) {
        const C category = rules.Select(n);
        EXPECT_NE(rules.Categories() & PluralBit(category), 0) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PluralRulesTest, ::testing::ValuesIn(LanguageCases()),
                         testing::CaseName());

struct KeywordCase {
    const char* name;
    const char16_t* text;
    std::optional<C> expected;
};

std::vector<KeywordCase> KeywordCases() {
    return {
        // CLDR's keywords, exactly.
        {"Zero", u"zero", kZero},
        {"One", u"one", kOne},
        {"Two", u"two", kTwo},
        {"Few", u"few", kFew},
        {"Many", u"many", kMany},
        {"Other", u"other", kOther},
        // Anything else.
        {"Capital", u"One", std::nullopt},
        {"Empty", u"", std::nullopt},
        {"Longer", u"others", std::nullopt},
        {"Blank", u"one ", std::nullopt},
    };
}

class PluralKeywordTest : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(PluralKeywordTest, ParsesAndNames) {
    const KeywordCase& c = GetParam();
    const auto parsed = ParsePluralCategory(c.text);
    // ASSERT, so that *parsed is never read when parsing failed.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (parsed) {
        // A parsed keyword must name itself again exactly, so "One", "others", "one " and the
        // empty text must all be rejected.
        EXPECT_EQ(PluralCategoryName(*parsed), StringView(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(Keywords, PluralKeywordTest, ::testing::ValuesIn(KeywordCases()),
                         testing::CaseName());

}  // namespace
}  // namespace parvox
