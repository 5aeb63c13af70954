// Export then import, through the tool as users run it: a project comes back byte for byte,
// both into itself and into a copy whose translations in that language were cleared.
#include <gtest/gtest.h>

#include <functional>

#include "ExchangeTesting.h"
#include "support/CaseName.h"

namespace parvox::testing {
namespace {

// Every kind of text both formats carry: line breaks of each kind, escapes and markup
// characters, non-BMP characters, bidirectional marks, blanks at the ends, empty texts and
// translations, a source text three times, occurrences with and without components.
std::vector<EntryTexts> EveryKindOfText() {
    return {
        {u"Open",
         u"\u00D6ffnen",
         u"Ouvrir",
         {{u"src/main.cpp", 12, u"frmMain.btnOpen"}, {u"src/menu.cpp", 0, u""}}},
        {u"Open", u"\u00D6ffnen (Datei)", u"", {{u"src/file.cpp", 40, u"dlgFile"}}},
        {u"Open", u"", u"Ouvrir 3"},
        {u"", u"Leer", u"Vide"},
        {u"Line one\r\nline two", u"Zeile eins\r\nZeile zwei", u"Ligne un\r\nligne deux"},
        {u"CR only\rhere", u"nur CR\rhier", u""},
        {u"LF only\nhere", u"nur LF\nhier", u"LF seul\nici"},
        {u"trailing break\n", u"ohne Umbruch", u"avec saut\n"},
        {u"\nleading break", u"\nf\u00FChrend", u"sans saut"},
        {u"Tab\there \"quoted\" back\\slash \\t", u"Tab\thier \u201Ezitiert\u201C", u""},
        {u"<b>&amp; ]]> '</b>", u"<b>&amp;</b>", u"]]>"},
        {u"\U0001F600 \U0001D11E astral", u"\U0001F600 de", u"\U0001D11E fr"},
        {u"  padded  ", u"  gepolstert  ", u" "},
        {u"bidi \u202Ereversed\u202C, BOM \uFEFF, \uFFFD, \u2028", u"\u202Ede\u202C", u""},
        {u"#: not a reference", u"#: keine Referenz", u"#, fuzzy"},
        {u"msgid \"x\" msgstr \"y\"", u"msgstr \"z\"", u""},
        {u"100% %s %d %1$s", u"100 % %s %d", u"%d %s"},
        {String(300, u'w') + u" long " + String(120, u'x'), String(200, u'y'), u""},
        {u"Only the source", u"", u""},
        {u"Same in German", u"Same in German", u""},
    };
}

// Text only PO carries: C0 controls and DEL, which XML 1.0 lacks.
std::vector<EntryTexts> ControlCharacters() {
    return {
        {u"bell \a esc \x1B[31m del \x7F", u"Glocke \a", u"\x01\x02"},
        {u"form\ffeed\vtab", u"\f", u""},
    };
}

std::string Demo() {
    return Slurp(PARVOX_SOURCE_DIR "/demo/resources/ParvoxDemo.lng");
}

struct RoundTripCase {
    const char* name;
    std::function<std::string()> project;
    const char* format;  // "--po" or "--xliff"
    const char16_t* language;
};

std::vector<RoundTripCase> RoundTripCases() {
    auto kinds = [] { return Saved(*BuildProject(u"Kinds", EveryKindOfText())); };
    auto controls = [] { return Saved(*BuildProject(u"Controls", ControlCharacters())); };
    auto separator = [] {
        return Saved(*BuildProject(u"Help", {{u"Help\n" + String(300, u'=') + u"\nText",
                                              u"Hilfe\n" + String(300, u'=') + u"\nText", u""}}));
    };
    return {
        {"DemoPo", Demo, "--po", u"de"},
        {"DemoXliff", Demo, "--xliff", u"de"},
        {"DemoPoNewLanguage", Demo, "--po", u"fr"},
        {"KindsPoGerman", kinds, "--po", u"de"},
        {"KindsPoFrench", kinds, "--po", u"fr"},
        {"KindsXliffGerman", kinds, "--xliff", u"de"},
        {"KindsXliffFrench", kinds, "--xliff", u"fr"},
        {"ControlsPo", controls, "--po", u"de"},
        // A separator line in a help text: many '=' in one text, which are no attributes.
        {"SeparatorXliff", separator, "--xliff", u"de"},
    };
}

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, GivesTheProjectBackByteForByte) {
    const RoundTripCase& c = GetParam();
    const std::string original = c.project();
    // What the writer makes of the project: the demo's file lacks the [options] section that
    // the writer always writes, so a project written back has it.
    const std::string written = Saved(*ReadProject(original));
    const std::string language = ToUtf8(c.language);

    TempDir dir;
    dir.Write("project.lng", original);
    const ToolRun exported = RunTool(
        dir, std::string("export ") + c.format + " -o exchange " + language + " project.lng");
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");

    // Into the project itself: every translation is already there, nothing is written.
    const ToolRun same =
        RunTool(dir, std::string("import ") + c.format + " exchange " + language + " project.lng");
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(Slurp(dir / "project.lng"), original);
    EXPECT_NE(same.out.find(" 0 set, "), std::string::npos) << same.out;

    // Into a copy without them: the import alone brings them back (--fuzzy for the PO
    // messages that export marks fuzzy for msgfmt's sake).
    auto cleared = ReadProject(original);
    for (TEntry* entry : *cleared->Entries()) {
        for (TTranslation* t : *entry->Translations()) {
            if (t->Language()->ID() == c.language) t->SetTranslation(String());
        }
    }
    dir.Write("cleared.lng", Saved(*cleared));
    const ToolRun back = RunTool(
        dir, std::string("import ") + c.format + " --fuzzy exchange " + language + " cleared.lng");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "");
    EXPECT_EQ(Slurp(dir / "cleared.lng"), written) << back.out;
}

INSTANTIATE_TEST_SUITE_P(Exchange, RoundTripTest, ::testing::ValuesIn(RoundTripCases()),
                         CaseName());

TEST(ExportXliff, RefusesTextThatXmlCannotCarry) {
    TempDir dir;
    dir.Write("project.lng", Saved(*BuildProject(u"Controls", ControlCharacters())));
    const ToolRun run = RunTool(dir, "export --xliff -o out.xlf de project.lng");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("project.lng: entry 1 'bell \\u0007"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("U+0007, which XML 1.0 cannot carry"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.xlf"));
}

// A long text is quoted as every report quotes one: its first 80 code units, then "...".
TEST(ExportXliff, QuotesALongTextCut) {
    const std::string start(85, 'a');
    TempDir dir;
    dir.Write("project.lng",
              Saved(*BuildProject(u"Controls", {{FromUtf8(start) + u"\u0007", u"", u""}})));
    const ToolRun run = RunTool(dir, "export --xliff -o out.xlf de project.lng");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("project.lng: entry 1 '" + start.substr(0, 80) +
                           "'...: it holds U+0007, which XML 1.0 cannot carry"),
              std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace parvox::testing
