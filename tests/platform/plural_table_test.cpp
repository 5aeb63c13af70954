// The CLDR table that stands in for ICU's plural rules where there is no ICU (Windows),
// compared with ICU's rules where they are (this test is built on Linux only).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PluralTable.h"
#include "parvox/PluralRules.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

struct TableLanguageCase {
    std::string name;  // the language, also the case's name
    const detail::TPluralTableEntry* entry;
};

std::vector<TableLanguageCase> TableLanguageCases() {
    std::vector<TableLanguageCase> cases;
    for (const auto* e = detail::PluralTableBegin(); e != detail::PluralTableEnd(); ++e) {
        cases.push_back({std::string(e->language), e});
    }
    return cases;
}

std::string Name(TPluralCategory category) {
    const StringView name = PluralCategoryName(category);
    return std::string(name.begin(), name.end());
}

class PluralTableTest : public ::testing::TestWithParam<TableLanguageCase> {};

// Every count up to a few thousand, round and not round millions, the largest counts, and
// numbers with fractions: the table answers as ICU does for each.
TEST_P(PluralTableTest, AnswersAsIcuDoes) {
    const TableLanguageCase& c = GetParam();
    const String id(c.name.begin(), c.name.end());
    const PluralRules icu(id);
    EXPECT_EQ(c.entry->categories, icu.Categories());

    std::vector<std::uint64_t> counts;
    for (std::uint64_t n = 0; n <= 2100; ++n) counts.push_back(n);
    for (std::uint64_t n : {std::uint64_t{1000000}, std::uint64_t{1000001}, std::uint64_t{2000000},
                            std::uint64_t{1000000000000}, std::uint64_t{999999999999999},
                            std::uint64_t{1000000000000011}, std::uint64_t{1} << 52}) {
        counts.push_back(n);
    }
    for (std::uint64_t n : counts) {
        const double asDouble = static_cast<double>(n);
        EXPECT_EQ(Name(c.entry->select(detail::OperandsOf(n))), Name(icu.Select(asDouble)))
            << "n = " << n;
        EXPECT_EQ(Name(c.entry->select(detail::OperandsOf(asDouble))), Name(icu.Select(asDouble)))
            << "n = " << n << ".0";
    }
    // Past 10^15 a double's last digits are not the ones a program meant, and ICU's answers
    // there follow its own limits; the table is compared where counts are exact.
    for (double n : {0.5, 1.5, 2.5, 1.25, 0.1, 0.05, 3.75, 11.5, 21.5, 101.25, 1000000.5}) {
        EXPECT_EQ(Name(c.entry->select(detail::OperandsOf(n))), Name(icu.Select(n))) << "n = " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PluralTableTest, ::testing::ValuesIn(TableLanguageCases()),
                         testing::CaseName());

struct OperandsCase {
    const char* name;
    double value;
    std::uint64_t i;
    std::uint64_t iLow;
    int v;
};

class PluralOperandsTest : public ::testing::TestWithParam<OperandsCase> {};

// CLDR's operands of a double come from its shortest decimal form.
TEST_P(PluralOperandsTest, FromTheShortestDecimalForm) {
    const OperandsCase& c = GetParam();
    const detail::TPluralOperands o = detail::OperandsOf(c.value);
    EXPECT_EQ(o.i, c.i);
    EXPECT_EQ(o.iLow, c.iLow);
    EXPECT_EQ(o.v, c.v);
}

constexpr std::uint64_t kHuge = detail::TPluralOperands::kHuge;

INSTANTIATE_TEST_SUITE_P(
    Values, PluralOperandsTest,
    ::testing::Values(OperandsCase{"Zero", 0.0, 0, 0, 0}, OperandsCase{"Whole", 21.0, 21, 21, 0},
                      OperandsCase{"OneFractionDigit", 1.5, 1, 1, 1},
                      // 0.1 is not exact in binary; its shortest form is.
                      OperandsCase{"NotExactInBinary", 0.1, 0, 0, 1},
                      OperandsCase{"TwoFractionDigits", 101.25, 101, 101, 2},
                      OperandsCase{"LeadingFractionZero", 0.05, 0, 0, 2},
                      OperandsCase{"Millions", 3000000.0, 3000000, 0, 0},
                      OperandsCase{"LastDigitsOfAMillionAndOne", 1000001.0, 1000001, 1, 0},
                      // Past 10^15 only the last six digits are read, those of the shortest form.
                      OperandsCase{"Huge", 1e300, kHuge, 0, 0},
                      OperandsCase{"HugeNotRound", 1234567890123456789.0, kHuge, 456800, 0}),
    testing::CaseName());

}  // namespace
}  // namespace parvox
