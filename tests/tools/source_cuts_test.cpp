// Where extract may cut a C++ source into pieces for xgettext: never inside a comment, a
// literal, parentheses or a continued line, only after a statement or a brace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SourceCuts.h"
#include "support/CaseName.h"

namespace parvox::tool {
namespace {

struct CutCase {
    const char* name;
    std::string source;
    std::vector<int> cuts;  // the lines after which a cut is allowed
};

std::vector<CutCase> CutCases() {
    return {
        {"AfterStatementsAndBraces", "int a;\nvoid f() {\n  g();\n}\n", {1, 2, 3, 4}},
        {"BlankAndCommentLinesKeepTheLastCode", "int a;\n\n// c\n/* d */\n", {1, 2, 3, 4}},
        {"NotInsideParentheses", "f(a,\n  b);\nTranslateString(\n u\"x\");\n", {2, 4}},
        {"NotAfterOtherCode", "#include <x>\nint a = 1 +\n 2;\n", {3}},
        {"NotInsideABlockComment", "int a; /* x;\n y; */\nint b;\n", {2, 3}},
        {"ACommentEndsWhereItEnds", "/*/ x; */ int a;\n/**/\n", {1, 2}},
        {"NotAfterAContinuedLine", "#define A(x) \\\n  f(x);\nint a;\n", {2, 3}},
        {"StringsHideTheirParenthesesAndQuotes",
         "s(\"(\\\"\");\nc('(');\nd('\\'');\nl(\"//\");\n",
         {1, 2, 3, 4}},
        {"ARawStringSpansLines", "auto r = R\"x(;\n)\";\n)x\";\nint a;\n", {3, 4}},
        {"AnUnendedLiteralEndsWithItsLine", "s(\"abc;\n);\n", {2}},
        {"DigitSeparators", "int n = 1'000'000;\nint m = 2;\n", {1, 2}},
        {"ClosingMoreThanOpenedCountsNothing", "));\nf(\n);\n", {1, 3}},
    };
}

class SourceCutsTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(SourceCutsTest, FindsTheLinesAfterWhichToCut) {
    SourceCuts cuts;
    std::vector<int> found;
    int line = 0;
    for (const char c : GetParam().source) {
        const bool cut = cuts.Feed(c);
        if (c == '\n') ++line;
        if (cut) found.push_back(line);
    }
    EXPECT_EQ(found, GetParam().cuts);
}

INSTANTIATE_TEST_SUITE_P(Sources, SourceCutsTest, ::testing::ValuesIn(CutCases()),
                         testing::CaseName());

}  // namespace
}  // namespace parvox::tool
