// The parvox tool's shared helpers: the escaping of file text for the terminal, exception
// chains, and the guess at a foreign encoding.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Errors.h"
#include "Printable.h"
#include "ProjectFiles.h"
#include "support/CaseName.h"
#include "support/ProjectText.h"

namespace parvox::tool {
namespace {

// A UTF-16 text and the UTF-8 that Printable must make of it.
struct EscapeCase {
    const char* name;
    String text;
    std::string printed;
};

std::vector<EscapeCase> EscapeCases() {
    return {
        {"PlainAndNonAscii", u"Grüße \\n 日本 😀", "Grüße \\n 日本 😀"},
        {"LineBreaksAndTab", u"a\rb\nc\td", "a\\rb\\nc\\td"},
        {"OtherC0", String(u"\x00\x01\x1B[2J\x07", 7), "\\u0000\\u0001\\u001B[2J\\u0007"},
        {"Del",
         u"a\x7F"
         "b",
         "a\\u007Fb"},
        {"C1",
         u"\x80\x85\x9B"
         "31m\x9F\xA0",
         "\\u0080\\u0085\\u009B31m\\u009F\u00A0"},
        {"BidiOverridesAndIsolates", u"\u202A\u202B\u202C\u202D\u202Eevil\u2066\u2067\u2068\u2069",
         "\\u202A\\u202B\\u202C\\u202D\\u202Eevil\\u2066\\u2067\\u2068\\u2069"},
        {"BidiMarks", u"\u061C\u200E\u200F", "\\u061C\\u200E\\u200F"},
        {"NeighboursKept", u"\u2029\u202F\u2065\u206A\u200D", "\\u2029\u202F\u2065\u206A\u200D"},
        {"SeparatorsAndByteOrderMark", u"\u2028x\uFEFF", "\\u2028x\\uFEFF"},
        {"LoneSurrogates", String(u"\xD800x\xDC00\xDBFF", 4), "\\uD800x\\uDC00\\uDBFF"},
        {"SurrogatesSwapped", String(u"\xDE00\xD83D", 2), "\\uDE00\\uD83D"},
        {"Empty", u"", ""},
    };
}

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

// QuoteText must give the same escaping inside single quotes.
TEST_P(EscapeTest, Printable) {
    EXPECT_EQ(Printable(GetParam().text), GetParam().printed);
    EXPECT_EQ(QuoteText(GetParam().text), "'" + GetParam().printed + "'");
}

INSTANTIATE_TEST_SUITE_P(Tool, EscapeTest, ::testing::ValuesIn(EscapeCases()), testing::CaseName());

// Excerpt(): every report quotes a text the same way, cut after 80 UTF-16 code units, never
// inside a character, with "..." after the quote when cut. ExcerptUtf8() counts the same
// units, not bytes, for text that comes as UTF-8 (PO and XLIFF).
struct ExcerptCase {
    const char* name;
    std::string utf8;
    // The whole expected result, with the quotes and any "..." included.
    std::string quoted;
};

// e80 is 160 bytes but only 80 units, so it is quoted whole. After 79 "a" an emoji needs units 80
// and 81, so the cut drops it and falls after 79; after 78 "a" the emoji fills units 79 and 80 and
// is kept.
std::vector<ExcerptCase> ExcerptCases() {
    const std::string a79(79, 'a'), a80(80, 'a');
    std::string e80;
    for (int i = 0; i < 80; ++i) e80 += "\u00E9";
    return {
        // Short enough: quoted whole.
        {"Empty", "", "''"},
        {"EightyUnits", a80, "'" + a80 + "'"},
        {"EightyTwoByteCharacters", e80, "'" + e80 + "'"},
        // Longer: cut after 80 units.
        {"EightyOneUnits", a80 + "b", "'" + a80 + "'..."},
        {"NonAsciiCountedInUnitsNotBytes", e80 + "\u00E9", "'" + e80 + "'..."},
        {"PairAtTheCutKeptWhole", a79 + "\U0001F600" + "b", "'" + a79 + "'..."},
        {"PairBeforeTheCutKept", std::string(78, 'a') + "\U0001F600" + "b",
         "'" + std::string(78, 'a') + "\U0001F600'..."},
        // Escaped as for the terminal, after the cut.
        {"ControlsEscaped", "a\nb\x1B", "'a\\nb\\u001B'"},
        {"MalformedByteReplaced",
         "a\xFF"
         "b",
         "'a\uFFFDb'"},
    };
}

class ExcerptTest : public ::testing::TestWithParam<ExcerptCase> {};

TEST_P(ExcerptTest, Quoted) {
    // Only the UTF-8 entry point is called here, and a malformed byte in it becomes U+FFFD.
    EXPECT_EQ(ExcerptUtf8(GetParam().utf8), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(Tool, ExcerptTest, ::testing::ValuesIn(ExcerptCases()),
                         testing::CaseName());

// C2 9B decodes to U+009B, a C1 control, so it is escaped like ESC and BEL; a lone FF becomes
// U+FFFD.
TEST(ToolText, PrintableUtf8EscapesMessagesAndMalformedBytes) {
    EXPECT_EQ(PrintableUtf8("name \x1B]0;title\x07 \xC2\x9B"),
              "name \\u001B]0;title\\u0007 \\u009B");
    EXPECT_EQ(PrintableUtf8("bad \xFF byte"), "bad \uFFFD byte");
}

// ErrorChain joins the outermost message and each nested one with ": " and leaves controls raw,
// while PrintableError escapes them. A nested exception that is not a std::exception (here an int)
// reads "unknown error", and an exception without a cause gives its message alone.
TEST(ToolText, ErrorChainNamesEveryCause) {
    try {
        try {
            try {
                throw std::runtime_error("Cannot open file x.lng");
            } catch (...) {
                std::throw_with_nested(Exception(u"Error loading languagefile"));
            }
        } catch (...) {
            std::throw_with_nested(std::runtime_error("start-up\x1B"));
        }
    } catch (const std::exception& e) {
        EXPECT_EQ(ErrorChain(e),
                  "start-up\x1B: Error loading languagefile: Cannot open file x.lng");
        EXPECT_EQ(PrintableError(e),
                  "start-up\\u001B: Error loading languagefile: Cannot open file x.lng");
    }
    try {
        try {
            throw 42;
        } catch (...) {
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (const std::exception& e) {
        EXPECT_EQ(ErrorChain(e), "outer: unknown error");
    }
    EXPECT_EQ(ErrorChain(Exception(u"alone")), "alone");
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string_view expected;
};

// UTF-16LE, with or without its mark, gives no name, while UTF-8 and UTF-16BE are named either
// way. Bytes without zeros that are not valid UTF-8 give no guess either.
std::vector<EncodingCase> EncodingCases() {
    const std::string text =
        "[settings]\r\nname=Gr\xC3\xBC\xC3\x9F"
        "e\r\nprimarylanguage=en\r\n";
    // The big-endian bytes are built by hand: the high byte, then the low byte, of each unit.
    std::string be;
    for (char16_t c : FromUtf8(text)) {
        be += static_cast<char>(c >> 8);
        be += static_cast<char>(c & 0xFF);
    }
    const std::string le = testing::Utf16Le(FromUtf8(text));
    return {
        {"Utf16Le", le, ""},
        {"Utf16LeWithMark", "\xFF\xFE" + le, ""},
        {"Utf8", text, "UTF-8"},
        {"Utf8WithMark", "\xEF\xBB\xBF" + text, "UTF-8"},
        {"Utf16Be", be, "UTF-16BE"},
        {"Utf16BeWithMark", "\xFE\xFF" + be, "UTF-16BE"},
        // Without zero bytes but not UTF-8 (Latin-1 "ü"), or cut inside a character: no guess.
        {"Latin1",
         "name=Gr\xFC\xDF"
         "e\r\n",
         ""},
        {"Utf8CutShort", "name=Gr\xC3", ""},
        {"Utf8Overlong", "name=\xC0\xAF", ""},
        {"Utf8Surrogate", "name=\xED\xA0\x80", ""},
        {"Empty", "", ""},
    };
}

class EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTest, Guessed) {
    const std::string& bytes = GetParam().bytes;
    // A stream over the case's bytes, from which ForeignEncoding reads.
    TReadOnlyMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(ForeignEncoding(stream), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Tool, EncodingTest, ::testing::ValuesIn(EncodingCases()),
                         testing::CaseName());

}  // namespace
}  // namespace parvox::tool
