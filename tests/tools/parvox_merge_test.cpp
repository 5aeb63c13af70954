// parvox merge, run as users run it: one project from several, later translations winning,
// duplicates reported, and nothing written on a failure.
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

// Merging A with B is expected to give kMerged, whose [settings] and [options] lines are A's: A is
// the first input and B has no [options] section.
const std::string kA = ProjectText({
    "[settings]",
    "name=A",
    "primarylanguage=en",
    "[options]",
    "importdir=src",
    "[languages]",
    "id=en",
    "id=de",
    "[entries]",
    "text_id=Open",
    "text_en=",
    "text_de=Öffnen",
    "text_id=Save",
    "occurence=a.cpp:1",
    "text_en=",
    "text_de=Speichern",
});

// B adds French, gives Save another German text, leaves Open's German empty (which must not
// clear A's) and has Close twice.
const std::string kB = ProjectText({
    "[settings]",
    "name=B",
    "primarylanguage=en",
    "[languages]",
    "id=en",
    "id=fr",
    "id=de",
    "[entries]",
    "text_id=Save",
    "occurence=b.cpp:2",
    "occurence=a.cpp:1",
    "text_en=",
    "text_fr=Enregistrer",
    "text_de=Sichern",
    "text_id=Open",
    "text_en=",
    "text_fr=Ouvrir",
    "text_de=",
    "text_id=Close",
    "text_en=",
    "text_fr=Fermer",
    "text_de=",
    "text_id=Close",
    "text_en=",
    "text_fr=Fermer",
    "text_de=Schließen",
});

// A as a careless script writes it: every language listed again and again.
const std::string kRepeated = ProjectText({
    "[settings]",
    "name=A",
    "primarylanguage=en",
    "[options]",
    "importdir=src",
    "[languages]",
    "id=en",
    "id=de",
    "id=en",
    "id=de",
    "id=en",
    "[entries]",
    "text_id=Open",
    "text_en=",
    "text_de=Öffnen",
    "text_id=Save",
    "occurence=a.cpp:1",
    "text_en=",
    "text_de=Speichern",
});

// This is what merging A then B should write. Languages follow their first appearance (en and de
// from A, then fr from B), and so do entries (Open, Save, then Close). Save keeps a.cpp:1 once
// although both inputs list it. Its de becomes Sichern. Open keeps Öffnen because B's empty text
// does not count. Close takes Schließen from its second copy. version=1 and importopts=0 appear
// although no input holds them.
const Lines kMerged = {
    "[settings]",
    "version=1",
    "name=A",
    "primarylanguage=en",
    "",
    "[options]",
    "importdir=src",
    "importopts=0",
    "",
    "[languages]",
    "id=en",
    "id=de",
    "id=fr",
    "",
    "[entries]",
    "text_id=Open",
    "text_en=",
    "text_de=Öffnen",
    "text_fr=Ouvrir",
    "",
    "text_id=Save",
    "occurence=a.cpp:1",
    "occurence=b.cpp:2",
    "text_en=",
    "text_de=Sichern",
    "text_fr=Enregistrer",
    "",
    "text_id=Close",
    "text_en=",
    "text_de=Schließen",
    "text_fr=Fermer",
    "",
};

// One parameterised run of parvox merge in the fixture's directory, with the expected status,
// resulting out.lng and message fragments.
struct MergeCase {
    const char* name;
    std::string args;  // after "parvox merge", run in the case's directory
    // The table uses 0 for success, 2 for command-line mistakes and 1 for inputs that cannot be
    // read or outputs that cannot be written.
    int status;
    Lines output;        // out.lng afterwards; empty: it does not exist
    // "" matches any output, since find("") returns 0.
    std::string outHas;  // stdout contains this
    std::string errHas;  // stderr contains this ("": stderr is empty)
};

// Every failing case expects output {}, so the test also proves that no out.lng was created.
std::vector<MergeCase> MergeCases() {
    // The first case's three duplicates are Save and Open, both also in A, and the second Close
    // inside B.
    return {
        {"LaterTranslationsWinDuplicatesReported", "a.lng b.lng -o out.lng", 0, kMerged,
         "b.lng: 'Save' is also in a.lng; its translations win for de\n"
         "b.lng: 'Open' is also in a.lng; no translation changed\n"
         "b.lng: 'Close' appears again in this project; no translation changed\n"
         "out.lng: 3 entries from 2 projects, 3 duplicates\n",
         ""},
        {"LanguagesListedAgainCountOnce", "repeated.lng b.lng -o out.lng", 0, kMerged,
         "out.lng: 3 entries from 2 projects, 3 duplicates\n", ""},
        {"OutputOptionFirst", "--output=out.lng a.lng b.lng", 0, kMerged, "3 duplicates", ""},
        {"OneProject", "a.lng -o out.lng", 0,
         Lines{"[settings]",
               "version=1",
               "name=A",
               "primarylanguage=en",
               "",
               "[options]",
               "importdir=src",
               "importopts=0",
               "",
               "[languages]",
               "id=en",
               "id=de",
               "",
               "[entries]",
               "text_id=Open",
               "text_en=",
               "text_de=Öffnen",
               "",
               "text_id=Save",
               "occurence=a.cpp:1",
               "text_en=",
               "text_de=Speichern",
               ""},
         "out.lng: 2 entries from 1 project, 0 duplicates\n", ""},
        {"NoOutput", "a.lng b.lng", 2, {}, "", "missing -o OUT"},
        {"OutputWithoutName", "a.lng -o", 2, {}, "", "-o needs a file name"},
        {"NoInput", "-o out.lng", 2, {}, "", "missing PROJECT"},
        {"InputMissing", "a.lng missing.lng -o out.lng", 2, {}, "", "missing.lng"},
        {"InputDoesNotRead",
         "a.lng broken.lng -o out.lng",
         1,
         {},
         "",
         "broken.lng: No primary language could be found"},
        {"InputLineTheReaderSkips",
         "a.lng skips.lng -o out.lng",
         1,
         {},
         "",
         "skips.lng:4: the reader skips this line"},
        {"OutputDirectoryMissing",
         "a.lng -o nowhere/out.lng",
         1,
         {},
         "",
         "Cannot replace file 'nowhere/out.lng': cannot create a temporary file"},
    };
}

// Each test owns a fresh TempDir holding all five inputs, so only names like missing.lng are
// absent.
class MergeTest : public ::testing::TestWithParam<MergeCase> {
protected:
    MergeTest() {
        dir.Write("a.lng", kA);
        dir.Write("b.lng", kB);
        dir.Write("repeated.lng", kRepeated);
        // broken.lng has no primarylanguage line, which InputDoesNotRead expects in its error.
        dir.Write("broken.lng", ProjectText({"[settings]", "name=Broken"}));
        // The fourth line of skips.lng is id=qq, the line InputLineTheReaderSkips expects the
        // reader to skip and the merge to reject.
        dir.Write("skips.lng",
                  ProjectText({"[settings]", "primarylanguage=en", "[languages]", "id=qq", "id=en",
                               "[entries]", "text_id=Open", "text_en="}));
    }
    TempDir dir;
};

TEST_P(MergeTest, Runs) {
    const MergeCase& c = GetParam();
    const ToolResult result = RunTool(dir.Path(), "merge " + c.args);
    EXPECT_EQ(result.status, c.status) << result.err;
    // out.lng is checked whatever -o names, so OutputDirectoryMissing also confirms nothing landed
    // there.
    if (c.output.empty()) {
        EXPECT_FALSE(std::filesystem::exists(dir / "out.lng"));
    } else {
        EXPECT_EQ(ProjectLines(dir / "out.lng"), c.output);
    }
    // An empty outHas makes this check pass for any standard output.
    EXPECT_NE(result.out.find(c.outHas), std::string::npos) << result.out;
    if (c.errHas.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find(c.errHas), std::string::npos) << result.err;
    }
    // The inputs stay byte for byte as written, on success and on failure alike.
    EXPECT_EQ(Slurp(dir / "a.lng"), kA);
    EXPECT_EQ(Slurp(dir / "b.lng"), kB);
}

// CaseName() names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(Merge, MergeTest, ::testing::ValuesIn(MergeCases()), CaseName());

// An input can be the output. The inputs are read one by one: OUT's bytes, read when it was
// locked, stay until the last input that names it has been read.
struct IntoCase {
    const char* name;
    std::string args;    // after "parvox merge"
    // This file is relative to the temporary directory and must hold exactly kMerged after the
    // run.
    std::string output;  // the file that gets kMerged
};

std::vector<IntoCase> IntoCases() {
    // The output is compared only with kMerged. So reading b.lng again through ./b.lng must still
    // see B's original bytes rather than the merged result being written.
    return {
        {"FirstInput", "a.lng b.lng -o a.lng", "a.lng"},
        {"LaterInputTwice", "a.lng b.lng ./b.lng -o b.lng", "b.lng"},
    };
}

class MergeInto : public ::testing::TestWithParam<IntoCase> {};

// A fresh directory per case is needed because each run overwrites one of its inputs.
TEST_P(MergeInto, AnInputCanBeTheOutput) {
    TempDir dir;
    dir.Write("a.lng", kA);
    dir.Write("b.lng", kB);
    const ToolResult result = RunTool(dir.Path(), "merge " + GetParam().args);
    // An ASSERT here stops the test, so a failed run is not followed by comparing a file it did
    // not write.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ProjectLines(dir / GetParam().output), kMerged);
}

INSTANTIATE_TEST_SUITE_P(Merge, MergeInto, ::testing::ValuesIn(IntoCases()), CaseName());

}  // namespace
}  // namespace parvox::testing
