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
    // Builds the exact line list that ProjectLines() is compared with. version=1 and an [options]
    // section with importopts=0 are always written, whatever the input had, and the first language
    // given becomes primarylanguage. languages must hold at least one ID, since languages[0] is
    // read without a check.
    Lines lines = {"[settings]", "version=1", "name=" + name, "primarylanguage=" + languages[0],
                   "",           "[options]", "importopts=0", "",
                   "[languages]"};
    for (const std::string& id : languages) lines.push_back("id=" + id);
    // The empty line closes [languages] before [entries] starts, as in the writer's layout.
    lines.insert(lines.end(), {"", "[entries]"});
    for (const Lines& entry : entries) {
        lines.insert(lines.end(), entry.begin(), entry.end());
        // Every entry, the last one too, is followed by one empty line, so the list always ends
        // with "".
        lines.push_back("");
    }
    return lines;
}

// The project before a run. Open carries an occurrence from a file no run reads, Gone appears in
// no source, and both have German translations that the runs must keep. It has no [options]
// section, unlike Written(), so even a run that changes no entry rewrites the file.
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
    // Each line is 3 + 60 + 1 = 64 bytes, so 1023 lines fill 65472 bytes.
    const std::string comment = "// " + std::string(60, 'x') + "\n";
    std::string text;
    for (int i = 0; i < 1023; ++i) text += comment;
    // The filler is 65535 - 65472 - 2 = 61 bytes of 'y'. The "//" and the filler end at offset
    // 65534, 0xC3 sits at 65535 as the last byte of the first 65536-byte piece, and 0xBC opens the
    // second piece.
    text += "//" + std::string(65535 - text.size() - 2, 'y') + "\xC3\xBC\n";
    return text + "auto s = TranslateString(u\"Gr\xFC\");\n";
}

const Lines kOpenFound = {"text_id=Open", "occurence=a.cpp:2", "occurence=a.cpp:5",
                          "text_en=", "text_de=Öffnen"};
// Gone is in no source, so without --prune it stays as it was, with no occurrence.
const Lines kGoneKept = {"text_id=Gone", "text_en=", "text_de=Weg"};
const Lines kTwoLines = {"text_id=Zwei\\r\\nZeilen \"quoted\" 😀", "occurence=a.cpp:3",
                         "text_en=", "text_de="};

// One run of parvox extract over the ExtractTest fixture's files. In these cases, status 2 comes
// with bad arguments and with paths that are missing or a directory. Status 1 comes with a source
// or project whose content fails a check.
struct ExtractCase {
    const char* name;
    std::string args;  // after "parvox extract", run in the case's directory
    int status;
    Lines project;       // app.lng afterwards; empty: byte for byte as before
    std::string outHas;  // stdout contains this
    std::string errHas;  // stderr contains this ("" : stderr is empty)
};

std::vector<ExtractCase> ExtractCases() {
    // A text that no source names keeps its old occurrence: NothingFoundKeepsEverything still has
    // old.cpp:1. Open found only in "my file.cpp", a name that cannot be stored as an occurrence,
    // loses old.cpp:1 and gains none. That gives 1 found, 0 new, and Gone as the 1 no longer
    // found.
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

// Contexts and counts: one source text in several contexts, calls with a count, and calls whose
// disambiguation is no literal. Lines are the line numbers below.
const std::string kKindsSource =
    "void f(int n) {\n"                                           // 1
    "  tr(\"Open\", \"verb\");\n"                                 // 2
    "  tr(\"Open\", \"state of a door\");\n"                      // 3
    "  tr(\"Open\");\n"                                           // 4
    "  tr(\"%n file(s)\", nullptr, n);\n"                         // 5
    "  tr(\"%n dir(s)\", \"disk\", n);\n"                         // 6
    "  tr(\"Open\", \"\");\n"                                     // 7
    "  translate(\"Cls\", \"Size\", \"len\");\n"                  // 8
    "  translate(\"Cls\", \"%n item(s)\", nullptr, n);\n"         // 9
    "  QT_TRANSLATE_NOOP(\"Cls\", \"Noop\"); tr(\"Open\", 0);\n"  // 10
    "}\n"                                                         // 11
    "void g(int n) {\n"                                           // 12
    "  pgettext(\"menu\", \"File\");\n"                           // 13
    "  npgettext(\"menu\", \"%d file\", \"%d files\", n);\n"      // 14
    "  ngettext(\"%d apple\", \"%d apples\", n);\n"               // 15
    "  TranslateString(u\"Open\");\n"                             // 16
    "}\n";

// Translations in every kind of entry: a context, plural forms, none of them, and a text that
// the sources now pass with a count.
const std::string kKindsApp = ProjectText({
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
    "context=verb",
    "text_id=%n file(s)",
    "text_en=",
    "text_de=%n Dateien",
    "plural=%n file(s)",
    "plural_de_one=%n Datei",
    "text_id=Open",
    "text_en=",
    "text_de=Auf",
    "text_id=%d apple",
    "text_en=",
    "text_de=%d Äpfel",
});

const Lines kVerbFound = {"text_id=Open", "occurence=k.cpp:2", "text_en=", "text_de=Öffnen",
                          "context=verb"};
const Lines kVerbKept = {"text_id=Open", "occurence=old.cpp:1", "text_en=", "text_de=Öffnen",
                         "context=verb"};
const Lines kFilesFound = {"text_id=%n file(s)", "occurence=k.cpp:5", "text_en=",
                           "text_de=%n Dateien", "plural=%n file(s)", "plural_de_one=%n Datei"};
const Lines kFilesKept = {"text_id=%n file(s)", "text_en=", "text_de=%n Dateien",
                          "plural=%n file(s)", "plural_de_one=%n Datei"};
const Lines kAppleFound = {"text_id=%d apple", "occurence=k.cpp:15", "text_en=", "text_de=%d Äpfel",
                           "plural=%d apples"};
const Lines kAppleKept = {"text_id=%d apple", "text_en=", "text_de=%d Äpfel"};
const Lines kDoor = {"text_id=Open", "occurence=k.cpp:3",
                     "text_en=", "text_de=", "context=state of a door"};
const Lines kDirs = {"text_id=%n dir(s)", "occurence=k.cpp:6", "text_en=",
                     "text_de=",          "context=disk",      "plural=%n dir(s)"};
const Lines kQtNew[] = {
    kDoor,
    kDirs,
    {"text_id=Size", "occurence=k.cpp:8", "text_en=", "text_de=", "context=len"},
    {"text_id=%n item(s)", "occurence=k.cpp:9", "text_en=", "text_de=", "plural=%n item(s)"},
    {"text_id=Noop", "occurence=k.cpp:10", "text_en=", "text_de="},
};
const Lines kGettextNew[] = {
    {"text_id=File", "occurence=k.cpp:13", "text_en=", "text_de=", "context=menu"},
    {"text_id=%d file", "occurence=k.cpp:14", "text_en=", "text_de=", "context=menu",
     "plural=%d files"},
};

// Takes the list by value and appends more, so constant lists combine into a case's expected
// entries without being changed.
std::vector<Lines> Joined(std::vector<Lines> entries, std::initializer_list<Lines> more) {
    entries.insert(entries.end(), more.begin(), more.end());
    return entries;
}

// One run over k.cpp with these options. entries is app.lng afterwards, laid out through
// Written().
struct KindsCase {
    const char* name;
    std::string options;  // before "app.lng k.cpp"
    std::vector<Lines> entries;
    std::string outHas;
};

std::vector<KindsCase> KindsCases() {
    std::vector<Lines> both = {
        kVerbFound,
        kFilesFound,
        {"text_id=Open", "occurence=k.cpp:4", "occurence=k.cpp:7", "occurence=k.cpp:10",
         "occurence=k.cpp:16", "text_en=", "text_de=Auf"},
        kAppleFound};
    both.insert(both.end(), std::begin(kQtNew), std::end(kQtNew));
    both.insert(both.end(), std::begin(kGettextNew), std::end(kGettextNew));
    // With --qt only, 8 texts are found: the verb, file(s) and context-less Open entries, plus the
    // five of kQtNew, which are the 5 new. %d apple, passed only to ngettext, is the 1 no longer
    // found and stays without a plural.
    std::vector<Lines> qt = {
        kVerbFound,
        kFilesFound,
        {"text_id=Open", "occurence=k.cpp:4", "occurence=k.cpp:7", "occurence=k.cpp:10",
         "occurence=k.cpp:16", "text_en=", "text_de=Auf"},
        kAppleKept};
    qt.insert(qt.end(), std::begin(kQtNew), std::end(kQtNew));
    std::vector<Lines> gettext = {kVerbKept,
                                  kFilesKept,
                                  {"text_id=Open", "occurence=k.cpp:16", "text_en=", "text_de=Auf"},
                                  kAppleFound};
    gettext.insert(gettext.end(), std::begin(kGettextNew), std::end(kGettextNew));
    return {
        {"QtAndGettextCalls", "--qt --gettext", both,
         "app.lng: new text 'Open' in context 'state of a door' (k.cpp:3)\n"},
        {"QtCallsOnly", "--qt", qt, "app.lng: 8 texts found in 1 file, 5 new, 1 no longer found"},
        {"GettextCallsOnly", "--gettext", gettext,
         "app.lng: no longer found, kept: 'Open' in context 'verb'\n"},
        {"KeywordsWithContextAndPlural", "-k Tr:1,2c -k Tn:1,2",
         Joined(
             {kVerbKept,
              kFilesKept,
              {"text_id=Open", "occurence=k.cpp:16", "text_en=", "text_de=Auf"},
              kAppleKept},
             {{"text_id=Open", "occurence=x.cpp:1", "text_en=", "text_de=", "context=noun"},
              {"text_id=%d cat", "occurence=x.cpp:2", "text_en=", "text_de=", "plural=%d cats"}}),
         "2 new"},
    };
}

// Each case starts from the same kKindsApp, k.cpp and x.cpp in a fresh directory.
class ExtractKindsTest : public ::testing::TestWithParam<KindsCase> {
protected:
    ExtractKindsTest() {
        dir.Write("app.lng", kKindsApp);
        dir.Write("k.cpp", kKindsSource);
        dir.Write("x.cpp", "Tr(\"Open\", \"noun\");\nTn(\"%d cat\", \"%d cats\", n);\n");
    }
    TempDir dir;
};

TEST_P(ExtractKindsTest, KeepsContextsAndCountsApart) {
    const KindsCase& c = GetParam();
    // x.cpp is passed only when the options hold -k, so its Tr and Tn calls cannot turn up in the
    // other cases. The string begins with a space to follow " app.lng".
    const std::string sources =
        c.options.find("-k") == std::string::npos ? " k.cpp" : " k.cpp x.cpp";
    const ToolResult result = RunTool(dir.Path(), "extract " + c.options + " app.lng" + sources);
    ASSERT_EQ(result.status, 0) << result.err;
    // The whole file is compared line for line, so entry order, context= and plural= lines and the
    // layout all count.
    EXPECT_EQ(ProjectLines(dir / "app.lng"), Written("App", {"en", "de"}, c.entries));
    EXPECT_NE(result.out.find(c.outHas), std::string::npos) << result.out;

    // What was written is what the next run finds: nothing changes.
    const std::string first = Slurp(dir / "app.lng");
    // Running again with the same arguments must leave the bytes unchanged: the written project,
    // read back, yields the same merge.
    const ToolResult again = RunTool(dir.Path(), "extract " + c.options + " app.lng" + sources);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Slurp(dir / "app.lng"), first);
}

INSTANTIATE_TEST_SUITE_P(Extract, ExtractKindsTest, ::testing::ValuesIn(KindsCases()), CaseName());

// A project converted from Qt's files names each text's class in its context; the sources'
// tr() calls do not show it, and find those entries in every class.
TEST(ExtractClassContexts, ConvertedEntriesAreFoundByTheirDisambiguation) {
    TempDir dir;
    // Each context here is a class, a bar, then the disambiguation. "Dialog|" has an empty
    // disambiguation.
    dir.Write("app.lng", ProjectText({"[settings]",
                                      "version=1",
                                      "name=App",
                                      "primarylanguage=en",
                                      "[languages]",
                                      "id=en",
                                      "id=de",
                                      "[entries]",
                                      "text_id=Open",
                                      "text_en=",
                                      "text_de=Öffnen",
                                      "context=Dialog|verb",
                                      "text_id=Open",
                                      "text_en=",
                                      "text_de=Aufmachen",
                                      "context=Window|verb",
                                      "text_id=Close",
                                      "text_en=",
                                      "text_de=Schließen",
                                      "context=Dialog|",
                                      "text_id=Save",
                                      "text_en=",
                                      "text_de=Sichern",
                                      "context=Dialog|"}));
    // tr("Open", "verb") matches both Open entries whose part after the bar is verb, one in each
    // class. tr("Close") matches Dialog| by its empty part, and Save matches nothing.
    dir.Write("k.cpp", "tr(\"Open\", \"verb\");\ntr(\"Close\");\n");
    const ToolResult result = RunTool(dir.Path(), "extract --qt app.lng k.cpp");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ProjectLines(dir / "app.lng"),
              Written("App", {"en", "de"},
                      {{"text_id=Open", "occurence=k.cpp:1", "text_en=", "text_de=Öffnen",
                        "context=Dialog|verb"},
                       {"text_id=Open", "occurence=k.cpp:1", "text_en=", "text_de=Aufmachen",
                        "context=Window|verb"},
                       {"text_id=Close", "occurence=k.cpp:2", "text_en=", "text_de=Schließen",
                        "context=Dialog|"},
                       {"text_id=Save", "text_en=", "text_de=Sichern", "context=Dialog|"}}));
    // Texts are counted as the sources give them. Open in context verb counts once though it fills
    // two entries, and Close makes 2. Save is the 1 no longer found, kept with its context.
    EXPECT_NE(result.out.find("2 texts found in 1 file, 0 new, 1 no longer found"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("no longer found, kept: 'Save' in context 'Dialog|'"),
              std::string::npos)
        << result.out;
}

// Each case gets every file any case names, in a fresh directory, so a case's arguments alone
// decide what it reads.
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
        // It has neither [languages] nor primarylanguage, so reading it fails.
        dir.Write("broken.lng", ProjectText({"[settings]", "name=Broken"}));
    }
    TempDir dir;
};

TEST_P(ExtractTest, Runs) {
    const ExtractCase& c = GetParam();
    // Saved first, to compare byte for byte when the case expects app.lng unchanged.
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
    // No case may create new.lng: the NewProject cases fail first, and the others never name it.
    EXPECT_FALSE(std::filesystem::exists(dir / "new.lng"));
    // Nothing is left behind: no temporary file beside the project.
    for (const auto& file : std::filesystem::directory_iterator(dir.Path())) {
        // rfind at position 0 tests for the prefix. Any file left starting with ".app.lng." fails
        // the case, after success and failure alike.
        EXPECT_NE(file.path().filename().string().rfind(".app.lng.", 0), 0u) << file.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Extract, ExtractTest, ::testing::ValuesIn(ExtractCases()), CaseName());

TEST(ExtractNew, CreatesTheProjectWithItsLanguagesAndKeepsPermissions) {
    TempDir dir;
    dir.Write("a.cpp", kSource);
    // The first language listed, fr, becomes primary, and every entry gets one text_ line per
    // language in that order.
    ToolResult result =
        RunTool(dir.Path(), "extract --name Fresh --languages fr,en,de new.lng a.cpp");
    ASSERT_EQ(result.status, 0) << result.err;
    // In a new project every found text is new and has no translation. Gone and the old
    // occurrences do not exist here.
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
    // Read after the mode change, so the check below shows that the second run rewrote nothing.
    const std::string first = Slurp(dir / "new.lng");
    // Without --name or --languages, both come from the existing new.lng.
    result = RunTool(dir.Path(), "extract new.lng a.cpp");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Slurp(dir / "new.lng"), first);
    // The mode set above, owner read and write plus group read, must survive the run.
    EXPECT_EQ(std::filesystem::status(dir / "new.lng").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(ExtractLanguages, ALanguageListedAgainCountsOnce) {
    TempDir dir;
    dir.Write("a.cpp", kSource);
    // en and de are each listed more than once. The written project keeps each once, in first-seen
    // order, and the merge equals the one of kApp.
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
    // Only the save fails, ending with status 1, and the failed save must not leave new.lng
    // behind.
    const ToolResult result = RunTool(dir.Path(), "extract --languages en,id new.lng a.cpp");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("new.lng: Cannot save project"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "new.lng"));
}

}  // namespace
}  // namespace parvox::testing
