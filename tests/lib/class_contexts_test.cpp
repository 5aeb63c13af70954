// Qt's class contexts: joining a class and a disambiguation, and taking them apart again,
// with '~' and '|' escaped inside either part.
#include <gtest/gtest.h>

#include <optional>

#include "parvox/ClassContexts.h"
#include "parvox/SysUtils.h"
#include "support/CaseName.h"

namespace parvox::testing {
namespace {

struct ClassContextCase {
    const char* name;
    const char16_t* context;
    std::optional<TClassContextParts> parts;  // nullopt: no class context
    // Expected ClassGroupLength(): the code units up to and including the first unescaped '|',
    // e.g. 7 for "Dialog|verb". It is 0 when there is no class context, and also for "Dialog|",
    // whose disambiguation is empty.
    std::size_t groupLength;
};

// '~' escapes a following '~' or '|'. The first unescaped '|' splits the context, later bars
// belong to the disambiguation, and a lone trailing '~' is kept as it is.
std::vector<ClassContextCase> Cases() {
    return {
        {"ClassAndDisambiguation", u"Dialog|verb", TClassContextParts{u"Dialog", u"verb"}, 7},
        {"ClassAlone", u"Dialog|", TClassContextParts{u"Dialog", u""}, 0},
        {"DisambiguationAlone", u"verb", std::nullopt, 0},
        {"EscapedBarInClass", u"A~|B|c", TClassContextParts{u"A|B", u"c"}, 5},
        {"EscapedTildeAndBar", u"A~~|c~|d", TClassContextParts{u"A~", u"c|d"}, 4},
        {"OnlyEscapedBars", u"a~|b", std::nullopt, 0},
        {"LaterBarsBelongToTheDisambiguation", u"C|x|y", TClassContextParts{u"C", u"x|y"}, 2},
        {"TrailingTilde", u"C|x~", TClassContextParts{u"C", u"x~"}, 2},
        {"Empty", u"", std::nullopt, 0},
        {"BarFirst", u"|d", TClassContextParts{u"", u"d"}, 1},
    };
}

class ClassContextTest : public ::testing::TestWithParam<ClassContextCase> {};

TEST_P(ClassContextTest, SplitsAndGroups) {
    const ClassContextCase& c = GetParam();
    const std::optional<TClassContextParts> parts = SplitClassContext(c.context);
    // ASSERT so that the parts are only read when both sides have them.
    ASSERT_EQ(parts.has_value(), c.parts.has_value());
    if (parts) {
        // Compared as UTF-8 so a failure prints readable text.
        EXPECT_EQ(ToUtf8(parts->qtClass), ToUtf8(c.parts->qtClass));
        EXPECT_EQ(ToUtf8(parts->disambiguation), ToUtf8(c.parts->disambiguation));
    }
    EXPECT_EQ(ClassGroupLength(c.context), c.groupLength);
}

INSTANTIATE_TEST_SUITE_P(Contexts, ClassContextTest, ::testing::ValuesIn(Cases()), CaseName());

// Whatever the parts hold, joining and splitting gives them back.
TEST(ClassContexts, JoinedPartsSplitBack) {
    // The parts hold bars, tildes and a trailing tilde, so ClassContext must escape them. All 7×7
    // = 49 pairs are tried, including two empty parts.
    const char16_t* parts[] = {u"", u"Dialog", u"a|b", u"~", u"~|", u"||~~", u"x~"};
    for (const char16_t* qtClass : parts) {
        for (const char16_t* disambiguation : parts) {
            const String joined = ClassContext(qtClass, disambiguation);
            const std::optional<TClassContextParts> back = SplitClassContext(joined);
            // Every joined string must split, even one made of two empty parts, unlike a plain ""
            // context, which gives nullopt.
            ASSERT_TRUE(back.has_value()) << ToUtf8(joined);
            EXPECT_EQ(back->qtClass, qtClass) << ToUtf8(joined);
            EXPECT_EQ(back->disambiguation, disambiguation) << ToUtf8(joined);
        }
    }
}

}  // namespace
}  // namespace parvox::testing
