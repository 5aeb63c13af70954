/*
 * Tests StrToInt parsing into int32, decimal or hexadecimal, with EConvertError on bad input. Also
 * tests UTF-8 and wide-string round trips, case folding that touches ASCII only, and trimming and
 * blank checks that use the control range U+0000 to U+0020.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "parvox/SysUtils.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

// Each case either parses to `expected` or, when that is nullopt, must raise EConvertError.
struct IntCase {
    const char* name;
    String text;
    std::optional<std::int32_t> expected;  // nullopt: EConvertError
};

// Hexadecimal text fills all 32 bits and is then read as signed, so $FFFFFFFF gives -1 and
// 0x80000000 gives INT32_MIN, while nine digits are too big. Only spaces may come before the
// number: a tab is refused, and so is a blank after it.
std::vector<IntCase> IntCases() {
    return {
        // Decimal, with blanks and signs.
        {"Zero", u"0", 0},
        {"Plain", u"12", 12},
        {"LeadingBlanks", u"   7", 7},
        {"Plus", u"+5", 5},
        {"Minus", u"-1", -1},
        {"Max", u"2147483647", 2147483647},
        {"Min", u"-2147483648", INT32_MIN},
        // Hexadecimal after $, x or 0x, using all 32 bits.
        {"Dollar", u"$1F", 31},
        {"LowerX", u"x10", 16},
        {"UpperX", u"X10", 16},
        {"ZeroX", u"0x10", 16},
        {"ZeroUpperX", u"0XfF", 255},
        {"HexWrapsToMinusOne", u"$FFFFFFFF", -1},
        {"HexHighBit", u"0x80000000", INT32_MIN},
        {"NegativeHex", u"-$10", -16},
        // Rejected.
        {"Empty", u"", std::nullopt},
        {"OnlyBlanks", u"   ", std::nullopt},
        {"OnlySign", u"-", std::nullopt},
        {"OnlyDollar", u"$", std::nullopt},
        {"TrailingBlank", u"12 ", std::nullopt},
        {"Letter", u"12a", std::nullopt},
        {"TooBig", u"2147483648", std::nullopt},
        {"TooSmall", u"-2147483649", std::nullopt},
        {"HexTooBig", u"$100000000", std::nullopt},
        {"BadHexDigit", u"$1G", std::nullopt},
        {"TabNotBlank", u"\t1", std::nullopt},
        {"FileName", u"Unit.src", std::nullopt},
    };
}

class StrToIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, ConvertsOrRejects) {
    const IntCase& c = GetParam();
    if (c.expected) {
        EXPECT_EQ(StrToInt(c.text), *c.expected);
    } else {
        EXPECT_THROW(StrToInt(c.text), EConvertError);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StrToIntTest, ::testing::ValuesIn(IntCases()), testing::CaseName());

// The message must quote the rejected text in single quotes.
TEST(StrToIntTest, MessageNamesTheInput) {
    try {
        StrToInt(u"12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("'12a'"), std::string::npos) << e.what();
    }
}

TEST(TextTest, Utf8RoundTripKeepsNonAscii) {
    String text = u"W\u00e4hle \u20ac \U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(u"\u00e4"), "\xc3\xa4");
}

// 0xD800 has no partner, so it becomes U+FFFD, whose UTF-8 bytes are EF BF BD.
TEST(TextTest, LoneSurrogateBecomesReplacementCharacter) {
    EXPECT_EQ(ToUtf8(String(1, char16_t(0xD800))), "\xef\xbf\xbd");
}

// The text holds three code points, but the emoji takes two UTF-16 units. That gives 3 wide
// characters where wchar_t is 4 bytes and 4 where it is 2.
TEST(TextTest, WideRoundTrip) {
    String text = u"a\u00e4\U0001F600";
    EXPECT_EQ(FromWide(ToWide(text)), text);
    // One wide character per code point where wchar_t is UTF-32; UTF-16 (Windows) keeps the
    // surrogate pair.
    EXPECT_EQ(ToWide(text).size(), sizeof(wchar_t) == 4 ? 3u : 4u);
}

TEST(TextTest, CaseFoldingTouchesAsciiOnly) {
    EXPECT_EQ(LowerCaseAscii(u"ABC\u00c4z"), u"abc\u00c4z");
    EXPECT_TRUE(SameTextAscii(u"MAIN.SRC", u"main.src"));
    EXPECT_FALSE(SameTextAscii(u"\u00c4", u"\u00e4"));
}

// TrimControl strips characters from U+0000 to U+0020 at both ends and keeps the blank between a
// and b. U+00A0 lies outside that range, so a text containing it is not blank.
TEST(TextTest, TrimAndBlankUseControlRange) {
    EXPECT_EQ(TrimControl(String(u"\0 \t a b \r\n", 10)), u"a b");
    EXPECT_TRUE(IsBlank(String(u" \0\x1f", 3)));
    EXPECT_FALSE(IsBlank(u" \u00a0 "));
}

}  // namespace
}  // namespace parvox
