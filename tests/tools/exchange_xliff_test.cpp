// The XLIFF that export writes, against the elements and attributes XLIFF 1.2 defines for them
// (tests/data/tools/xliff-1.2-subset.xsd, checked with xmllint), and what it says of each
// entry; and XLIFF between parvox and the translate toolkit (po2xliff, xliff2po, pocount), the
// engine of many translation platforms' formats.
#include <gtest/gtest.h>

#include <algorithm>

#include "ExchangeTesting.h"

namespace parvox::testing {
namespace {

const std::string kSchema = PARVOX_SOURCE_DIR "/tests/data/tools/xliff-1.2-subset.xsd";

TEST(ExportXliff, ValidatesAgainstTheStandardsStructure) {
    TempDir dir;
    dir.Write("demo.lng", Slurp(PARVOX_SOURCE_DIR "/demo/resources/ParvoxDemo.lng"));
    dir.Write("texts.lng",
              Saved(*BuildProject(u"Texts <&> \"name\"",
                                  {{u"Open", u"\u00D6ffnen", u"", {{u"a.cpp", 1, u"frm"}}},
                                   {u"Open", u"", u""},
                                   {u"", u"Leer", u""},
                                   {u"a\r\nb ]]> <x/>", u"c\rd", u""}})));
    for (const char* project : {"demo.lng", "texts.lng"}) {
        for (const char* language : {"de", "fr"}) {
            const ToolRun run =
                RunTool(dir, std::string("export --xliff -o out.xlf ") + language + " " + project);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(
                Shell(dir, "xmllint --noout --schema '" + kSchema + "' out.xlf 2>xmllint.err"), 0)
                << project << " " << language << ": " << Slurp(dir / "xmllint.err");
        }
    }
}

TEST(ExportXliff, SaysWhatEachEntryIs) {
    TempDir dir;
    dir.Write("texts.lng",
              Saved(*BuildProject(u"Texts",
                                  {{u"Open", u"\u00D6ffnen", u"", {{u"src/a.cpp", 7, u"frmMain"}}},
                                   {u"Open", u"", u""}})));
    const ToolRun run = RunTool(dir, "export --xliff de texts.lng");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
        "  <file original=\"Texts\" source-language=\"en\" target-language=\"de\" "
        "datatype=\"plaintext\">\n"
        "    <body>\n"
        "      <trans-unit id=\"1\" approved=\"yes\" xml:space=\"preserve\">\n"
        "        <source>Open</source>\n"
        "        <target state=\"translated\">\u00D6ffnen</target>\n"
        "        <note from=\"parvox\">src/a.cpp:7:frmMain</note>\n"
        "      </trans-unit>\n"
        "      <trans-unit id=\"2\" resname=\"parvox #2\" xml:space=\"preserve\">\n"
        "        <source>Open</source>\n"
        "        <target state=\"needs-translation\"></target>\n"
        "      </trans-unit>\n"
        "    </body>\n"
        "  </file>\n"
        "</xliff>\n";
    EXPECT_EQ(run.out, expected);
}

// The translate toolkit's commands are optional: tests that need them skip without.
bool HaveTranslateToolkit(const TempDir& dir) {
    return Shell(dir,
                 "command -v po2xliff && command -v xliff2po && command -v pocount "
                 ">/dev/null 2>&1") == 0;
}

// A fully translated export is read as translated by the toolkit, not as fuzzy: pocount counts
// every unit translated, and xliff2po's PO imports whole.
TEST(TranslateToolkit, ReadsAnExportAsTranslated) {
    TempDir dir;
    if (!HaveTranslateToolkit(dir)) GTEST_SKIP() << "the translate toolkit is not installed";
    const std::vector<EntryTexts> texts = {{u"Open", u"\u00D6ffnen", u""},
                                           {u"Save", u"Speichern", u""},
                                           {u"Close", u"Schlie\u00DFen", u""}};
    dir.Write("texts.lng", Saved(*BuildProject(u"Texts", texts)));
    ASSERT_EQ(RunTool(dir, "export --xliff -o out.xlf de texts.lng").status, 0);
    ASSERT_EQ(Shell(dir, "pocount --csv out.xlf >count.csv 2>/dev/null"), 0);
    // "Filename, Translated Messages, Translated Source Words, Translated Target Words, Fuzzy
    // Messages, Fuzzy Source Words, Untranslated Messages, ...": 3 translated, 0 fuzzy.
    std::string counts = Slurp(dir / "count.csv");
    counts.erase(std::remove(counts.begin(), counts.end(), ' '), counts.end());
    EXPECT_NE(counts.find("out.xlf,3,3,3,0,0,0,"), std::string::npos) << counts;

    ASSERT_EQ(Shell(dir, "xliff2po out.xlf out.po >/dev/null 2>&1"), 0);
    dir.Write("cleared.lng",
              Saved(*BuildProject(
                  u"Texts", {{u"Open", u"", u""}, {u"Save", u"", u""}, {u"Close", u"", u""}})));
    const ToolRun run = RunTool(dir, "import --po out.po de cleared.lng");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("out.po: 3 set, 0 unchanged, 0 untranslated, 0 not taken\n"),
              std::string::npos)
        << run.out;
}

// What po2xliff writes (XLIFF 1.1, no resname for a context, fuzzy as needs-translation, the
// PO header as a unit) imports with each unit's fate reported by line.
TEST(TranslateToolkit, Po2xliffFilesImport) {
    TempDir dir;
    if (!HaveTranslateToolkit(dir)) GTEST_SKIP() << "the translate toolkit is not installed";
    dir.Write("de.po",
              "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n"
              "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
              "msgid \"Open\"\nmsgstr \"\u00D6ffnen\"\n\n"
              "msgctxt \"parvox #2\"\nmsgid \"Open\"\nmsgstr \"\u00D6ffnen (Men\u00FC)\"\n\n"
              "#, fuzzy\nmsgid \"Save\"\nmsgstr \"Sichern\"\n\n"
              "msgid \"Close\"\nmsgstr \"Schlie\u00DFen\"\n");
    ASSERT_EQ(Shell(dir, "po2xliff de.po de.xlf >/dev/null 2>&1"), 0);
    const std::string xliff = Slurp(dir / "de.xlf");
    ASSERT_NE(xliff.find("urn:oasis:names:tc:xliff:document:1.1"), std::string::npos) << xliff;
    // The line of each trans-unit, as po2xliff laid them out.
    auto lineOf = [&](const std::string& source) {
        const size_t at = xliff.find("<source>" + source + "</source>");
        const size_t unit = xliff.rfind("<trans-unit", at);
        return std::to_string(1 + std::count(xliff.begin(), xliff.begin() + unit, '\n'));
    };

    dir.Write("texts.lng", Saved(*BuildProject(u"Texts", {{u"Open", u"Offen", u""},
                                                          {u"Open", u"", u""},
                                                          {u"Save", u"", u""},
                                                          {u"Close", u"", u""}})));
    const ToolRun run = RunTool(dir, "import --xliff de.xlf de texts.lng");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string ambiguous =
        ": skipped: it has no context, and several entries have its text: 'Open' (2 entries have "
        "this text)\n";
    const size_t first = run.out.find(ambiguous);
    EXPECT_NE(first, std::string::npos) << run.out;
    EXPECT_NE(run.out.find(ambiguous, first + 1), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("de.xlf:" + lineOf("Save") +
                           ": a translation marked untranslated, skipped (--fuzzy takes it): "
                           "'Save'\n"),
              std::string::npos)
        << run.out;
    // po2xliff's header unit is no message, obsolete or not.
    EXPECT_NE(run.out.find("de.xlf: 1 set, 0 unchanged, 0 untranslated, 3 not taken\n"),
              std::string::npos)
        << run.out;
    auto back = ReadProject(Slurp(dir / "texts.lng"));
    const std::vector<String> german = {u"Offen", u"", u"", u"Schlie\u00DFen"};
    for (int i = 0; i < back->Entries()->Count(); ++i) {
        EXPECT_EQ(Translation(*(*back->Entries())[i], u"de"), german[static_cast<size_t>(i)]);
    }
}

}  // namespace
}  // namespace parvox::testing
