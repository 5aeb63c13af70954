// parvox extract, run as users run it: the texts of C++ sources merged into a project that
// keeps its translations, and every failure leaving the project as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"
#include "tools/ToolRun.h"

namespace parvox::testing {
namespace {

using Lines = std::vector<std::string>;

// The project as the writer lays it out: settings, options, languages, then each entry
// (text_id=, occurrences, translations) followed by an empty line.
Lines Written(const std::string& name, const Lines& languages, const std::vector<Lines>& entries) {
    Lines lines = {"[settings]", "version=1", "name=" + name, "primarylanguage=" + languages[0],
                   "",           "[options]", "importopts=0", "",
                   "[languages]"};
    for (const std::string& id : languages) lines.push_back("id=" + id);
    lines.insert(lines.end(), {"", "[entries]"});
    for (const Lines& entry : entries) {
        lines.insert(lines.end(), entry.begin(), entry.end());
        lines.push_back("");
    }
    return lines;
}

const std::string kApp = ProjectText({
    "[settings]",
    "version=1",
    "name=App",
    "primarylanguage=en",
    "[languages]",
    "id=en",
    "id=de",
    "[entries]",
    "text_id=Open",
    "occurence=old.cpp:1",
    "text_en=",
    "text_de=Öffnen",
    "text_id=Gone",
    "text_en=",
    "text_de=Weg",
});

// Two lines of a.cpp name "Open"; tr() is a Qt call, found with --qt only.
const std::string kSource =
    "#include \"parvox/LanguageManager.h\"\n"
    "void f() { parvox::TranslateString(u\"Open\"); }\n"
    "void g() { TranslateString(u\"Zwei\\r\\nZeilen \\\"quoted\\\" \\U0001F600\"); }\n"
    "void h() { tr(\"Qt only\"); gettext(\"not ours\"); TranslateString(name); }\n"
    "void i() { TranslateString(u\"Open\"); }\n";

// The source check reads 64 KiB at a time: line 1024 ends in a "ü" whose two bytes the first
// piece's end separates, which must read as one character, and line 1025 holds Latin-1.
std::string LongSource() {
    const std::string comment = "// " + std::string(60, 'x') + "\n";
    std::string text;
    for (int i = 0; i < 1023; ++i) text += comment;
    text += "//" + std::string(65535 - text.size() - 2, 'y') + "\xC3\xBC\n";
    return text + "auto s = TranslateString(u\"Gr\xFC\");\n";
}

const Lines kOpenFound = {"text_id=Open", "occurence=a.cpp:2", "occurence=a.cpp:5",
                          "text_en=", "text_de=Öffnen"};
const Lines kGoneKept = {"text_id=Gone", "text_en=", "text_de=Weg"};
const Lines kTwoLines = {"text_id=Zwei\\r\\nZeilen \"quoted\" 😀", "occurence=a.cpp:3",
                         "text_en=", "text_de="};

struct ExtractCase {
    const char* name;
    std::string args;  // after "parvox extract", run in the case's directory
    int status;
    Lines project;       // app.lng afterwards; empty: byte for byte as before
    std::string outHas;  // stdout contains this
    std::string errHas;  // stderr contains this ("" : stderr is empty)
};

std::vector<ExtractCase> ExtractCases() {
    return {
        {"NewTextsAddedTranslationsKeptGoneReported", "app.lng a.cpp", 0,
         Written("App", {"en", "de"}, {kOpenFound, kGoneKept, kTwoLines}),
         "app.lng: new text 'Zwei\\r\\nZeilen \"quoted\" 😀' (a.cpp:3)\n"
         "app.lng: no longer found, kept: 'Gone'\n"
         "app.lng: 2 texts found in 1 file, 1 new, 1 no longer found (kept; --prune removes "
         "them)\n",
         "warning"},
        {"SeveralFiles", "app.lng empty.cpp a.cpp", 0,
         Written("App", {"en", "de"}, {kOpenFound, kGoneKept, kTwoLines}),
         "2 texts found in 2 files, 1 new, 1 no longer found", "warning"},
        {"PruneRemovesTextsNoLongerFound", "--prune app.lng a.cpp", 0,
         Written("App", {"en", "de"}, {kOpenFound, kTwoLines}), "app.lng: removed: 'Gone'\n",
         "warning"},
        {"QtCalls", "--qt app.lng a.cpp", 0,
         Written("App", {"en", "de"},
                 {kOpenFound,
                  kGoneKept,
                  kTwoLines,
                  {"text_id=Qt only", "occurence=a.cpp:4", "text_en=", "text_de="}}),
         "new text 'Qt only'", "warning"},
        {"MoreKeywords", "-k gettext app.lng a.cpp", 0,
         Written("App", {"en", "de"},
                 {kOpenFound,
                  kGoneKept,
                  kTwoLines,
                  {"text_id=not ours", "occurence=a.cpp:4", "text_en=", "text_de="}}),
         "new text 'not ours'", "warning"},
        {"NothingFoundKeepsEverything", "app.lng empty.cpp", 0,
         Written(
             "App", {"en", "de"},
             {{"text_id=Open", "occurence=old.cpp:1", "text_en=", "text_de=Öffnen"}, kGoneKept}),
         "0 texts found in 1 file, 0 new, 2 no longer found", ""},
        {"FileNameThatCannotBeAnOccurrence", "app.lng 'my file.cpp'", 0,
         Written("App", {"en", "de"}, {{"text_id=Open", "text_en=", "text_de=Öffnen"}, kGoneKept}),
         "1 text found in 1 file, 0 new, 1 no longer found",
         "my file.cpp: its texts get no occurrence"},
        {"SourceNotUtf8", "app.lng a.cpp latin1.cpp", 1, {}, "", "latin1.cpp:2: not UTF-8 text"},
        {"SourceNotUtf8AfterCharacterAcrossPieces",
         "app.lng long.cpp",
         1,
         {},
         "",
         "long.cpp:1025: not UTF-8 text"},
        {"SourceMissing", "app.lng a.cpp missing.cpp", 2, {}, "", "missing.cpp"},
        {"SourceIsADirectory", "app.lng .", 2, {}, "", "it is a directory"},
        {"ProjectLineTheReaderSkips",
         "skips.lng a.cpp",
         1,
         {},
         "",
         "skips.lng:5: the reader skips this line (ignored: a language the host's catalogue "
         "lacks)"},
        {"ProjectDoesNotRead",
         "broken.lng a.cpp",
         1,
         {},
         "",
         "broken.lng: No primary language could be found"},
        {"NoSource", "app.lng", 2, {}, "", "missing SOURCE"},
        {"UnknownOption", "--bogus app.lng a.cpp", 2, {}, "", "unknown option '--bogus'"},
        {"NewProjectWithoutLanguages", "new.lng a.cpp", 2, {}, "", "--languages"},
        {"NewProjectUnknownLanguage",
         "--languages en,qq new.lng a.cpp",
         2,
         {},
         "",
         "language 'qq' is not in the host's catalogue"},
        {"NewProjectLanguageTwice",
         "--languages en,de,en new.lng a.cpp",
         2,
         {},
         "",
         "language 'en' is listed twice"},
    };
}

class ExtractTest : public ::testing::TestWithParam<ExtractCase> {
protected:
    ExtractTest() {
        dir.Write("app.lng", kApp);
        dir.Write("a.cpp", kSource);
        dir.Write("empty.cpp", "int main() { return 0; }\n");
        dir.Write("my file.cpp", "auto s = TranslateString(u\"Open\");\n");
        dir.Write("latin1.cpp", "// fine\nauto s = TranslateString(u\"Gr\xFC\xDF\x65\");\n");
        dir.Write("long.cpp", LongSource());
        dir.Write("skips.lng",
                  ProjectText({"[settings]", "primarylanguage=en", "[languages]", "id=en", "id=qq",
                               "[entries]", "text_id=Open", "text_en="}));
        dir.Write("broken.lng", ProjectText({"[settings]", "name=Broken"}));
    }
    TempDir dir;
};

TEST_P(ExtractTest, Runs) {
    const ExtractCase& c = GetParam();
    const std::string before = Slurp(dir / "app.lng");
    const ToolResult result = RunTool(dir.Path(), "extract " + c.args);
    EXPECT_EQ(result.status, c.status) << result.err;
    if (c.project.empty()) {
        EXPECT_EQ(Slurp(dir / "app.lng"), before);
    } else {
        EXPECT_EQ(ProjectLines(dir / "app.lng"), c.project);
    }
    EXPECT_NE(result.out.find(c.outHas), std::string::npos) << result.out;
    if (c.errHas.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find(c.errHas), std::string::npos) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "new.lng"));
    // Nothing is left behind: no temporary file beside the project.
    for (const auto& file : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_NE(file.path().filename().string().rfind(".app.lng.", 0), 0u) << file.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Extract, ExtractTest, ::testing::ValuesIn(ExtractCases()), CaseName());

TEST(ExtractNew, CreatesTheProjectWithItsLanguagesAndKeepsPermissions) {
    TempDir dir;
    dir.Write("a.cpp", kSource);
    ToolResult result =
        RunTool(dir.Path(), "extract --name Fresh --languages fr,en,de new.lng a.cpp");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ProjectLines(dir / "new.lng"),
              Written("Fresh", {"fr", "en", "de"},
                      {{"text_id=Open", "occurence=a.cpp:2", "occurence=a.cpp:5",
                        "text_fr=", "text_en=", "text_de="},
                       {"text_id=Zwei\\r\\nZeilen \"quoted\" 😀", "occurence=a.cpp:3",
                        "text_fr=", "text_en=", "text_de="}}));
    EXPECT_NE(result.out.find("new.lng: 2 texts found in 1 file, 2 new, 0 no longer found\n"),
              std::string::npos)
        << result.out;

    // A second run changes nothing, and the file keeps the permissions it was given.
    std::filesystem::permissions(dir / "new.lng", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_write |
                                                      std::filesystem::perms::group_read);
    const std::string first = Slurp(dir / "new.lng");
    result = RunTool(dir.Path(), "extract new.lng a.cpp");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Slurp(dir / "new.lng"), first);
    EXPECT_EQ(std::filesystem::status(dir / "new.lng").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(ExtractLanguages, ALanguageListedAgainCountsOnce) {
    TempDir dir;
    dir.Write("a.cpp", kSource);
    dir.Write("app.lng",
              ProjectText({"[settings]", "name=App", "primarylanguage=en", "[languages]", "id=en",
                           "id=de", "id=en", "id=en", "id=de", "[entries]", "text_id=Open",
                           "occurence=old.cpp:1", "text_en=", "text_de=Öffnen", "text_id=Gone",
                           "text_en=", "text_de=Weg"}));
    const ToolResult result = RunTool(dir.Path(), "extract app.lng a.cpp");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ProjectLines(dir / "app.lng"),
              Written("App", {"en", "de"}, {kOpenFound, kGoneKept, kTwoLines}));
}

TEST(ExtractNew, AProjectTheWriterRefusesIsNotCreated) {
    // The catalogue's Indonesian has the ID "id", which a project cannot store.
    TempDir dir;
    dir.Write("a.cpp", kSource);
    const ToolResult result = RunTool(dir.Path(), "extract --languages en,id new.lng a.cpp");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("new.lng: Cannot save project"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "new.lng"));
}

}  // namespace
}  // namespace parvox::testing
