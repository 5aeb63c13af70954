// The XLIFF that export writes, against the elements and attributes XLIFF 1.2 defines for them
// (tests/data/tools/xliff-1.2-subset.xsd, checked with xmllint), and what it says of each
// entry.
#include <gtest/gtest.h>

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
        "      <trans-unit id=\"1\" xml:space=\"preserve\">\n"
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

}  // namespace
}  // namespace parvox::testing
