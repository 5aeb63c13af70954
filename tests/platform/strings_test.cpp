/*
 * Tests TStringList: splitting text at each kind of line break, joining lines with CRLF, splitting
 * and joining delimited text with quotes, blanks, strict mode and U+0000, case sensitivity in
 * IndexOf, and EListError for indexes out of range. The Lines helper turns a list into a vector so
 * that each check compares the whole list at once.
 */
#include <gtest/gtest.h>

#include "parvox/Strings.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

std::vector<String> Lines(const TStrings& list) {
    std::vector<String> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Strings(i));
    return out;
}

struct SplitCase {
    const char* name;
    String text;
    std::vector<String> parts;
};

class TextSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TextSplitTest, SplitsAtEveryKindOfLineBreak) {
    TStringList list;
    list.SetText(GetParam().text);
    EXPECT_EQ(Lines(list), GetParam().parts);
}

// CRLF counts as a single break, while LF followed by CR counts as two. A break at the very end
// adds no empty line, so "\r\n" gives one empty line and "" gives none.
INSTANTIATE_TEST_SUITE_P(Cases, TextSplitTest,
                         ::testing::ValuesIn(std::vector<SplitCase>{
                             {"Empty", u"", {}},
                             {"NoBreak", u"a", {u"a"}},
                             {"CrLfEachLine", u"a\r\nb\r\n", {u"a", u"b"}},
                             {"LastLineWithoutBreak", u"a\r\nb", {u"a", u"b"}},
                             {"LoneLf", u"a\nb", {u"a", u"b"}},
                             {"LoneCr", u"a\rb", {u"a", u"b"}},
                             {"LfCrIsTwoBreaks", u"a\n\rb", {u"a", u"", u"b"}},
                             {"OnlyBreak", u"\r\n", {u""}},
                             {"BlanksKept", u" a \r\n", {u" a "}},
                         }),
                         testing::CaseName());

// Text ends every line with CRLF, the last one included. Feeding that text back through SetText
// gives 2 lines, not 3, because the final break adds no line.
TEST(TextTest, ReadingEndsEveryLineWithCrLf) {
    TStringList list;
    list.Add(u"The first choice");
    list.Add(u"");
    EXPECT_EQ(list.Text(), u"The first choice\r\n\r\n");
    list.SetText(list.Text());
    EXPECT_EQ(list.Count(), 2);
}

class DelimitedTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DelimitedTextTest, SplitsLikeTheOccurrenceParser) {
    TStringList list;
    list.SetDelimiter(u':');
    list.SetDelimitedText(GetParam().text);
    EXPECT_EQ(Lines(list), GetParam().parts);
}

// Unless the delimiter is strict, blanks and control characters outside quotes split parts the way
// the delimiter does. A delimiter at the very end gives an empty last part, but a blank after it
// gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedTextTest,
    ::testing::ValuesIn(std::vector<SplitCase>{
        // Plain parts.
        {"Empty", u"", {}},
        {"OnlyBlanks", u"  \t ", {}},
        {"TwoParts", u"main.src:12", {u"main.src", u"12"}},
        {"ThreeParts", u"main.src:12:lblEdit", {u"main.src", u"12", u"lblEdit"}},
        {"LeadingBlanksSkipped", u"  a:1", {u"a", u"1"}},
        // Blanks separate parts as the delimiter does.
        {"BlankSplits", u"My Unit.src:7", {u"My", u"Unit.src", u"7"}},
        {"BlanksAroundDelimiter", u"a : b", {u"a", u"b"}},
        {"ControlCharSplits",
         u"a\x01"
         u"b",
         {u"a", u"b"}},
        // Quoted parts.
        {"Quoted", u"\"My Unit.src\":7", {u"My Unit.src", u"7"}},
        {"DoubledQuote", u"\"a\"\"b\":1", {u"a\"b", u"1"}},
        {"UnclosedQuoteRunsToEnd", u"\"a:b c", {u"a:b c"}},
        {"QuoteThenText", u"\"a\"b:1", {u"a", u"b", u"1"}},
        // Trailing and repeated delimiters.
        {"TrailingDelimiterGivesEmptyPart", u"x:12:", {u"x", u"12", u""}},
        {"TrailingDelimiterThenBlank", u"x:12: ", {u"x", u"12"}},
        {"DoubleDelimiter", u"a::b", {u"a", u"", u"b"}},
        {"DriveLetter", u"C:\\src\\main.src:12", {u"C", u"\\src\\main.src", u"12"}},
        // U+0000 ends the text.
        {"NulEnds", String(u"a:1\0:b", 6), {u"a", u"1"}},
        {"NulRightAfterDelimiter", String(u"a:\0b", 4), {u"a", u""}},
    }),
    testing::CaseName());

// In strict mode only the delimiter splits, so the blank inside "My Unit.src" and the one before 7
// both stay.
TEST(DelimitedTextTest, StrictDelimiterKeepsBlanks) {
    TStringList list;
    list.SetDelimiter(u':');
    list.SetStrictDelimiter(true);
    list.SetDelimitedText(u"My Unit.src: 7");
    EXPECT_EQ(Lines(list), (std::vector<String>{u"My Unit.src", u" 7"}));
}

// Joining quotes any item that holds a blank or a quote, and any empty item, doubling the inner
// quotes. Splitting the joined text again must give back the same four items.
TEST(DelimitedTextTest, JoiningQuotesWhatSplittingWouldCut) {
    TStringList list;
    list.SetDelimiter(u':');
    for (const char16_t* s : {u"My Unit.src", u"7", u"a\"b", u""}) list.Add(s);
    String joined = list.DelimitedText();
    EXPECT_EQ(joined, u"\"My Unit.src\":7:\"a\"\"b\":\"\"");
    TStringList back;
    back.SetDelimiter(u':');
    back.SetDelimitedText(joined);
    EXPECT_EQ(Lines(back), Lines(list));
}

// Matching ignores case by default, so "EXIT" finds the first entry at index 0. With case
// sensitivity on, only the exact spelling matches.
TEST(IndexOfTest, HonoursCaseSensitive) {
    TStringList list;
    list.Add(u"Exit");
    list.Add(u"exit");
    EXPECT_EQ(list.IndexOf(u"EXIT"), 0);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf(u"EXIT"), -1);
    EXPECT_EQ(list.IndexOf(u"exit"), 1);
}

// With one item, index 1 is already past the end for Strings, -1 is refused by Delete, and 3 is
// past the end for Insert.
TEST(IndexTest, OutOfRangeRaisesListError) {
    TStringList list;
    list.Add(u"a");
    EXPECT_THROW(list.Strings(1), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    EXPECT_THROW(list.Insert(3, u"x"), EListError);
}

}  // namespace
}  // namespace parvox
