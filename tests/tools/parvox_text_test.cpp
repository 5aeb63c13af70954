// parvox text: a project's lines as UTF-8, one printed line per line of the file, and git's
// diff made readable through it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"
#include "tools/ToolRun.h"

namespace parvox::testing {
namespace {

// One file's bytes and the exact stdout that "parvox text" must give for them.
struct TextCase {
    const char* name;
    std::string bytes;  // the file
    // Each printed line ends in "\n", the last one too, even when the file has no line break at
    // its end.
    std::string printed;
};

// Only CR LF ends a printed line. A lone "\n" or "\r", a tab and other controls inside a line are
// spelled as escapes, a byte left after the last UTF-16 unit prints as "\x41", and an empty file
// prints nothing.
std::vector<TextCase> TextCases() {
    return {
        {"LinesInUtf8", ProjectText({"[settings]", "name=Grüße 😀", "", "text_id=a\\r\\nb"}),
         "[settings]\nname=Grüße 😀\n\ntext_id=a\\r\\nb\n"},
        {"ControlsAndLoneBreaksSpelledOut", Utf16Le(u"a\x1B[2J\tb\nc\rd\u202Ee\r\n"),
         "a\\u001B[2J\\tb\\nc\\rd\\u202Ee\n"},
        {"NoLineBreakAtTheEnd", Utf16Le(u"a\r\nb"), "a\nb\n"},
        {"LoneLastByte", Utf16Le(u"a\r\n") + "A", "a\n\\x41\n"},
        {"LoneSurrogateAndByteOrderMark", Utf16Le(String(u"\uFEFFx\xD800y", 4)),
         "\\uFEFFx\\uD800y\n"},
        {"Empty", "", ""},
    };
}

class TextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextTest, PrintsTheFilesLines) {
    TempDir dir;
    dir.Write("p.lng", GetParam().bytes);
    const ToolResult result = RunTool(dir.Path(), "text p.lng");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, GetParam().printed);
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Text, TextTest, ::testing::ValuesIn(TextCases()), CaseName());

// p.lng exists, so "text p.lng p.lng" fails only because it names two files. Every form must exit
// 2, with empty stdout and a message on stderr.
TEST(TextUsage, OneFileThatOpens) {
    TempDir dir;
    dir.Write("p.lng", "");
    for (const char* args : {"text", "text p.lng p.lng", "text missing.lng", "text .", "text -x"}) {
        const ToolResult result = RunTool(dir.Path(), args);
        EXPECT_EQ(result.status, 2) << args;
        EXPECT_EQ(result.out, "") << args;
        EXPECT_NE(result.err, "") << args;
    }
}

// The two lines of configuration docs/tool.md gives, in a repository of its own, with the
// tool found on PATH as "parvox".
TEST(TextConv, GitDiffShowsTheChangedLines) {
    TempDir dir;
    // The built tool's directory is put first on PATH so that git finds the tool as "parvox".
    const std::string tool = std::filesystem::path(PARVOX_TOOL).parent_path().string();
    // The two versions differ only in the German text, so the diff has one changed line.
    const auto lng = [](const char* german) {
        return ProjectText({"[settings]", "version=1", "name=Hello", "primarylanguage=en",
                            "[languages]", "id=en", "id=de", "[entries]", "text_id=Hello",
                            "text_en=", std::string("text_de=") + german});
    };
    dir.Write("hello.lng", lng("Hallo"));
    dir.Write(".gitattributes", "*.lng binary\n");
    // Unsetting GIT_DIR and GIT_WORK_TREE, a temporary HOME and GIT_CONFIG_NOSYSTEM=1 keep any
    // surrounding repository and configuration out of these git calls.
    const std::string git = "env -u GIT_DIR -u GIT_WORK_TREE HOME='" + dir.Path().string() +
                            "' GIT_CONFIG_NOSYSTEM=1 PATH='" + tool +
                            "':\"$PATH\" git -c user.name=t -c user.email=t@t ";
    // The textconv driver stays unused until an attribute names it.
    const std::string setup = "cd '" + dir.Path().string() + "' && " + git + "init -q && " + git +
                              "config diff.parvox.textconv \"parvox text\" && " + git +
                              "add . && " + git + "commit -qm first";
    ASSERT_EQ(std::system(setup.c_str()), 0);
    dir.Write("hello.lng", lng("Grüß dich"));

    // git diff exits 0 even when the files differ, and the untracked .diff does not appear in its
    // own output.
    const auto diff = [&] {
        const std::string command =
            "cd '" + dir.Path().string() + "' && " + git + "diff > .diff 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return Slurp(dir / ".diff");
    };
    EXPECT_NE(diff().find("Binary files a/hello.lng and b/hello.lng differ"), std::string::npos);

    dir.Write(".gitattributes", "*.lng binary diff=parvox\n");
    const std::string readable = diff();
    EXPECT_NE(readable.find("\n-text_de=Hallo\n+text_de=Grüß dich\n"), std::string::npos)
        << readable;
    // The unchanged entry shows as a context line with a leading blank.
    EXPECT_NE(readable.find("\n text_id=Hello\n"), std::string::npos) << readable;
}

}  // namespace
}  // namespace parvox::testing
