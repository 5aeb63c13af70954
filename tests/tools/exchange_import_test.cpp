// Import of PO and XLIFF files: what each kind of message does to a project and what the
// report says, the files refused as a whole with their file and line, and the tool leaving
// the project as it was on every error.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

#include "ExchangeTesting.h"
#include "PoFormat.h"
#include "XliffFormat.h"
#include "support/CaseName.h"

namespace parvox::testing {
namespace {

using tool::ApplyCatalogue;
using tool::ExchangeCatalogue;
using tool::ImportOptions;
using tool::ImportReport;
using tool::UnitIssue;

// The project every import case starts from, listed by index because the cases name entries by
// their place: 0 "Open" has German, French and one occurrence; 1 "Save" has French only; 2 has a
// CR LF line break; 3 and 4 share the source "Dup" with different French, so a message for "Dup"
// without context could be either; 5 "Close" has German; 6 " Padded\n" has blanks at both ends and
// no translation.
std::vector<EntryTexts> Entries() {
    return {
        {u"Open", u"\u00D6ffnen", u"Ouvrir", {{u"src/a.cpp", 3, u"frmMain"}}},
        {u"Save", u"", u"Enregistrer"},
        {u"Two\r\nlines", u"", u"Deux\r\nlignes"},
        {u"Dup", u"", u"Un"},
        {u"Dup", u"", u"Deux"},
        {u"Close", u"Schlie\u00DFen", u"Fermer"},
        {u" Padded\n", u"", u""},
    };
}

const std::string kPoHeader =
    "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
const std::string kXliffHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
    "<file original=\"t\" source-language=\"en\" target-language=\"de\" datatype=\"plaintext\">\n"
    "<body>\n";
// Closes body, file and xliff in that order; Xliff("") is head and tail only, a file with an empty
// body.
const std::string kXliffTail = "</body>\n</file>\n</xliff>\n";

// Utf16Le(): UTF-8 text as UTF-16LE bytes with a byte order mark.
std::string Utf16Le(const std::string& utf8) {
    // The byte order mark comes first; every code unit after it is written as two bytes, low byte
    // first.
    std::string out = "\xFF\xFE";
    // FromUtf8 yields UTF-16 code units, so a character beyond U+FFFF, such as U+1F600, arrives as
    // two surrogate units and takes four bytes here.
    for (char16_t c : FromUtf8(utf8)) {
        // The low byte first, the little-endian order: for U+00E4 this writes E4 and then 00.
        out += static_cast<char>(c & 0xFF);
        // The high byte; it is zero for ASCII, so '<' becomes 3C 00.
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Po("") is the header alone: a file with no messages that still declares German and UTF-8, as the
// tool cases use it.
std::string Po(const std::string& messages) {
    return kPoHeader + messages;
}
// The units go between <body> and </body>, in the order given.
std::string Xliff(const std::string& units) {
    return kXliffHead + units + kXliffTail;
}

// One row of the parameterised import test: the file to read, the options, and all that the import
// must do and report.
struct ImportCase {
    const char* name;
    // True: the file is read with ReadXliff as "f.xlf"; false: with ReadPo as "f.po".
    bool xliff;
    std::string file;
    // {} is the default; the cases that take fuzzy or needs-review units give {false, true}, and
    // the tests that add entries give {true, false}.
    ImportOptions options;
    std::vector<String> german;  // the entries' German translations after the import
    // Expected count for each kind of issue; a kind left out must count 0, since the test checks
    // every kind.
    std::map<UnitIssue, std::int64_t> issues;
    // Expected report.set, the number of entries whose German text the import changed; a target
    // equal to the present text counts 0.
    std::int64_t set;
    std::int64_t lineShown = 0;  // the line of the first report shown, when one is expected
};

// The German texts of Entries(), in entry order; a case that must change nothing expects exactly
// this vector.
const std::vector<String> kBefore = {u"\u00D6ffnen", u"", u"", u"", u"", u"Schlie\u00DFen", u""};

// Copies kBefore and overwrites the given indices, e.g. With({{1, u"Speichern"}}) expects only
// "Save" to change; each index must be below 7, the size of kBefore.
std::vector<String> With(std::initializer_list<std::pair<size_t, String>> changes) {
    std::vector<String> german = kBefore;
    for (const auto& [index, text] : changes) german[index] = text;
    return german;
}

// Fields in order: name, xliff, file, options, german, issues, set, lineShown. The duplicate cases
// show how "Dup" is matched: alone, a message or unit without context is Ambiguous; beside one
// whose msgctxt or resname is "parvox #2" (entry 4), the context-free one goes to entry 3.
std::vector<ImportCase> ImportCases() {
    // XliffCarriageReturn writes CR as &#13; because an XML parser turns a literal CR LF into LF;
    // only the reference keeps it. XliffManyEqualsInText uses 300 '=' because RefusedCases refuses
    // 300 attributes: the text must pass that bound. In PoBackslashBeforeNRefused the C++ literal
    // gives PO text C:\\new, which reads as C:\new, counted as NotStorable.
    return {
        {"PoSets",
         false,
         Po("msgid \"Save\"\nmsgstr \"Speichern\"\n"),
         {},
         With({{1, u"Speichern"}}),
         {},
         1},
        {"PoUnchanged", false, Po("msgid \"Open\"\nmsgstr \"\u00D6ffnen\"\n"), {}, kBefore, {}, 0},
        {"PoUntranslatedNeverClears",
         false,
         Po("msgid \"Close\"\nmsgstr \"\"\n"),
         {},
         kBefore,
         {},
         0},
        {"PoNotInProject",
         false,
         Po("msgid \"New\"\nmsgstr \"Neu\"\n"),
         {},
         kBefore,
         {{UnitIssue::NotInProject, 1}},
         0},
        {"PoFuzzySkipped",
         false,
         Po("#, fuzzy\nmsgid \"Save\"\nmsgstr \"Sichern\"\n"),
         {},
         kBefore,
         {{UnitIssue::NeedsReview, 1}},
         0},
        {"PoFuzzyTaken",
         false,
         Po("#, fuzzy\nmsgid \"Save\"\nmsgstr \"Sichern\"\n"),
         {false, true},
         With({{1, u"Sichern"}}),
         {},
         1},
        {"PoPluralRefused",
         false,
         Po("msgid \"Save\"\nmsgid_plural \"Saves\"\nmsgstr[0] \"S\"\nmsgstr[1] \"Ss\"\n"),
         {},
         kBefore,
         {{UnitIssue::Plural, 1}},
         0},
        {"PoSourceDiffersInLineBreaks",
         false,
         Po("msgid \"Two\\nlines \"\nmsgstr \"Zwei\"\n"),
         {},
         kBefore,
         {{UnitIssue::SourceDiffers, 1}},
         0},
        // A context names another text than the context-free entry with the same source.
        {"PoOtherContextIsAnotherText",
         false,
         Po("msgctxt \"menu\"\nmsgid \"Save\"\nmsgstr \"Speichern\"\n"),
         {},
         kBefore,
         {{UnitIssue::NotInProject, 1}},
         0},
        {"PoBackslashBeforeNRefused",
         false,
         Po("msgid \"Save\"\nmsgstr \"C:\\\\new\"\n"),
         {},
         kBefore,
         {{UnitIssue::NotStorable, 1}},
         0},
        {"PoLineBreaksKept",
         false,
         Po("msgid \"Two\\r\\nlines\"\nmsgstr \"Zwei\\r\\nZeilen\"\n"),
         {},
         With({{2, u"Zwei\r\nZeilen"}}),
         {},
         1},
        // A text without context that several entries have could be any of them.
        {"PoDuplicatesWithoutContextSetNone",
         false,
         Po("msgid \"Dup\"\nmsgstr \"D\"\n"),
         {},
         kBefore,
         {{UnitIssue::Ambiguous, 1}},
         0,
         6},
        {"PoDuplicateContextNamesOne",
         false,
         Po("msgid \"Dup\"\nmsgstr \"D1\"\n\nmsgctxt \"parvox #2\"\nmsgid \"Dup\"\nmsgstr "
            "\"D2\"\n"),
         {},
         With({{3, u"D1"}, {4, u"D2"}}),
         {},
         2},
        {"PoObsoleteIgnored",
         false,
         Po("#~ msgid \"Save\"\n#~ msgstr \"Alt\"\n"),
         {},
         kBefore,
         {},
         0},
        {"XliffSets",
         true,
         Xliff("<trans-unit id=\"1\"><source>Save</source><target>Speichern</target>"
               "</trans-unit>\n"),
         {},
         With({{1, u"Speichern"}}),
         {},
         1},
        {"XliffCarriageReturn",
         true,
         Xliff("<trans-unit id=\"1\"><source>Two&#13;\nlines</source>"
               "<target state=\"final\">Zwei&#13;\nZeilen</target></trans-unit>\n"),
         {},
         With({{2, u"Zwei\r\nZeilen"}}),
         {},
         1},
        {"XliffNeedsReviewSkipped",
         true,
         Xliff("<trans-unit id=\"1\"><source>Save</source>\n"
               "<target state=\"needs-review-translation\">Sichern</target></trans-unit>\n"),
         {},
         kBefore,
         {{UnitIssue::NeedsReview, 1}},
         0,
         5},
        {"XliffNewWithTargetReported",
         true,
         Xliff("<trans-unit id=\"1\"><source>Save</source><target state=\"new\">Sichern</target>"
               "</trans-unit>\n"),
         {},
         kBefore,
         {{UnitIssue::Draft, 1}},
         0,
         5},
        {"XliffNeedsTranslationWithTargetTakenAsFuzzy",
         true,
         Xliff("<trans-unit id=\"1\"><source>Save</source>"
               "<target state=\"needs-translation\">Sichern</target></trans-unit>\n"),
         {false, true},
         With({{1, u"Sichern"}}),
         {},
         1},
        {"XliffNewEmptyIsUntranslated",
         true,
         Xliff("<trans-unit id=\"1\"><source>Save</source><target state=\"new\"/>"
               "</trans-unit>\n"),
         {},
         kBefore,
         {},
         0},
        {"XliffMarkupRefused",
         true,
         Xliff("<trans-unit id=\"1\"><source>Save</source>"
               "<target>Spei<g id=\"1\">chern</g></target></trans-unit>\n"),
         {},
         kBefore,
         {{UnitIssue::Markup, 1}},
         0},
        {"XliffTranslateNoIgnored",
         true,
         Xliff("<trans-unit id=\"1\" translate=\"no\"><source>Save</source>"
               "<target>Speichern</target></trans-unit>\n"),
         {},
         kBefore,
         {},
         0},
        {"XliffPluralGroupRefused",
         true,
         Xliff("<group restype=\"x-gettext-plurals\">\n"
               "<trans-unit id=\"1[0]\"><source>Save</source><target>S</target></trans-unit>\n"
               "<trans-unit id=\"1[1]\"><source>Saves</source><target>Ss</target></trans-unit>\n"
               "</group>\n"),
         {},
         kBefore,
         {{UnitIssue::Plural, 1}},
         0,
         5},
        {"XliffNestedGroups",
         true,
         Xliff("<group><group><trans-unit id=\"1\"><source>Save</source><target>Speichern"
               "</target></trans-unit></group></group>\n"),
         {},
         With({{1, u"Speichern"}}),
         {},
         1},
        {"XliffSecondUnitForAnEntry",
         true,
         Xliff("<trans-unit id=\"1\"><source>Save</source><target>A</target></trans-unit>\n"
               "<trans-unit id=\"2\"><source>Save</source><target>B</target></trans-unit>\n"),
         {},
         With({{1, u"A"}}),
         {{UnitIssue::Conflict, 1}},
         1,
         6},
        {"XliffResnameNamesDuplicate",
         true,
         Xliff("<trans-unit id=\"5\" resname=\"parvox #2\"><source>Dup</source>"
               "<target>D2</target></trans-unit>\n"),
         {},
         With({{4, u"D2"}}),
         {},
         1},
        // Units without resname for duplicate texts, as po2xliff writes them: each could be
        // either entry, so neither changes, and each unit is reported once.
        {"XliffSameSourceWithoutResnameSetsNone",
         true,
         Xliff("<trans-unit id=\"1\"><source>Dup</source><target>Eins</target></trans-unit>\n"
               "<trans-unit id=\"2\"><source>Dup</source><target>Zwei</target></trans-unit>\n"),
         {},
         kBefore,
         {{UnitIssue::Ambiguous, 2}},
         0,
         5},
        {"XliffWithoutResnameTakesTheEntryNoResnameNames",
         true,
         Xliff("<trans-unit id=\"1\"><source>Dup</source><target>Eins</target></trans-unit>\n"
               "<trans-unit id=\"2\" resname=\"parvox #2\"><source>Dup</source>"
               "<target>Zwei</target></trans-unit>\n"),
         {},
         With({{3, u"Eins"}, {4, u"Zwei"}}),
         {},
         2},
        // A tool's indentation inside <target> is no part of the translation, xml:space or not;
        // blanks that the source has at an end are the text's own.
        {"XliffIndentationDropped",
         true,
         Xliff("<trans-unit id=\"1\" xml:space=\"preserve\"><source>Save</source><target>\n"
               "          Speichern\n        </target></trans-unit>\n"),
         {},
         With({{1, u"Speichern"}}),
         {{UnitIssue::Padded, 1}},
         1,
         5},
        {"XliffBlanksOfTheSourceKept",
         true,
         Xliff("<trans-unit id=\"1\"><source> Padded\n</source><target>\n Gepolstert\n"
               "</target></trans-unit>\n"),
         {},
         With({{6, u"\n Gepolstert\n"}}),
         {},
         1},
        {"XliffIndentedEmptyTargetIsUntranslated",
         true,
         Xliff("<trans-unit id=\"1\"><source>Close</source><target>\n        </target>"
               "</trans-unit>\n"),
         {},
         kBefore,
         {},
         0},
        // The bound on attributes counts those of elements, not '=' of texts.
        {"XliffManyEqualsInText",
         true,
         Xliff("<trans-unit id=\"1\"><source>Save</source><target>" + std::string(300, '=') +
               "</target></trans-unit>\n"),
         {},
         With({{1, String(300, u'=')}}),
         {},
         1},
        // A file in the charset its declaration names.
        {"XliffLatin1",
         true,
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + kXliffHead.substr(39) +
             "<trans-unit id=\"1\"><source>Save</source><target>Sp\xE4ter</target></trans-unit>\n" +
             kXliffTail,
         {},
         With({{1, u"Sp\u00E4ter"}}),
         {},
         1},
        {"XliffUtf16",
         true,
         Utf16Le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + kXliffHead.substr(39) +
                 "<trans-unit id=\"1\"><source>Save</source><target>Sp\u00E4ter \U0001F600"
                 "</target></trans-unit>\n" +
                 kXliffTail),
         {},
         With({{1, u"Sp\u00E4ter \U0001F600"}}),
         {},
         1},
        {"PoLatin1",
         false,
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
         "msgid \"Save\"\nmsgstr \"Sp\xE4ter\"\n",
         {},
         With({{1, u"Sp\u00E4ter"}}),
         {},
         1},
        {"XliffOtherResnameIgnored",
         true,
         Xliff("<trans-unit id=\"5\" resname=\"btnSave.Caption\"><source>Save</source>"
               "<target>Speichern</target></trans-unit>\n"),
         {},
         With({{1, u"Speichern"}}),
         {},
         1},
    };
}

// Carries no state of its own; each run gets one ImportCase through GetParam().
class ImportTest : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ImportTest, SetsOnlyWhatItShould) {
    const ImportCase& c = GetParam();
    // Saved text of a fresh project, read twice: once into the project under import and once into
    // an untouched copy to compare against.
    const std::string before = Saved(*BuildProject(u"Import", Entries()));
    auto project = ReadProject(before);
    // Each ImportCase file reads without throwing; files refused as a whole are RefusedTest's.
    const ExchangeCatalogue catalogue =
        c.xliff ? tool::ReadXliff(c.file, "f.xlf") : tool::ReadPo(c.file, "f.po");
    // The import targets German whatever the file's Language header says.
    const ImportReport report = ApplyCatalogue(*project, *Language(u"de"), catalogue, c.options);

    EXPECT_EQ(report.set, c.set);
    std::int64_t shownLine = 0;
    // Walks every issue kind by index from 0 to kUnitIssueCount - 1, so an issue counted that the
    // case does not list fails with its index.
    for (size_t k = 0; k < tool::kUnitIssueCount; ++k) {
        const auto it = c.issues.find(static_cast<UnitIssue>(k));
        EXPECT_EQ(report.issues[k].count, it == c.issues.end() ? 0 : it->second) << "issue " << k;
        // Keeps the first shown unit of the lowest-numbered issue kind that shows one, which need
        // not be the earliest line in the file.
        if (shownLine == 0 && !report.issues[k].shown.empty()) {
            shownLine = report.issues[k].shown.front().line;
        }
    }
    // Zero means the case makes no claim about the line.
    if (c.lineShown != 0) {
        EXPECT_EQ(shownLine, c.lineShown);
    }

    // German as expected, every other language and every source text as before.
    auto old = ReadProject(before);
    // Without adding on, no entry is added or removed.
    ASSERT_EQ(project->Entries()->Count(), old->Entries()->Count());
    for (int i = 0; i < project->Entries()->Count(); ++i) {
        const TEntry& entry = *(*project->Entries())[i];
        const TEntry& was = *(*old->Entries())[i];
        // Name is the entry's source text; import never rewrites it.
        EXPECT_EQ(entry.Name(), was.Name());
        EXPECT_EQ(Translation(entry, u"de"), c.german[static_cast<size_t>(i)]) << "entry " << i;
        // Only German is written: French and the source language stay as they were.
        EXPECT_EQ(Translation(entry, u"fr"), Translation(was, u"fr"));
        EXPECT_EQ(Translation(entry, u"en"), Translation(was, u"en"));
        // Occurrences are only given to added entries, never changed on existing ones.
        EXPECT_EQ(entry.Occurences()->Count(), was.Occurences()->Count());
    }
}

// CaseName() turns each row into its own named test.
INSTANTIATE_TEST_SUITE_P(Exchange, ImportTest, ::testing::ValuesIn(ImportCases()), CaseName());

TEST(ImportAdd, AddsTheTextsTheProjectLacksWithTheirPlaces) {
    auto project = BuildProject(u"Import", Entries());
    // Two messages: "New" with two places, and "Later", whose place "a:b:1" has a colon in its
    // file name.
    const ExchangeCatalogue catalogue =
        tool::ReadPo(Po("#: src/new.cpp:7 src/other.cpp:9\nmsgid \"New\"\nmsgstr \"Neu\"\n\n"
                        "#: a:b:1\nmsgid \"Later\"\nmsgstr \"\"\n"),
                     "f.po");
    // Adding on, fuzzy off, into French.
    const ImportReport report =
        ApplyCatalogue(*project, *Language(u"fr"), catalogue, ImportOptions{true, false});
    // Both count as added, "Later" too: an empty msgstr does not stop a message from becoming an
    // entry.
    EXPECT_EQ(report.added, 2);
    // Added entries follow the seven existing ones in file order: "New" at index 7, "Later" at 8.
    const int before = static_cast<int>(Entries().size());
    ASSERT_EQ(project->Entries()->Count(), before + 2);
    const TEntry& added = *(*project->Entries())[before];
    EXPECT_EQ(added.Name(), u"New");
    EXPECT_EQ(Translation(added, u"fr"), u"Neu");
    // A new entry has only the language imported into.
    EXPECT_EQ(Translation(added, u"de"), u"");
    ASSERT_EQ(added.Occurences()->Count(), 2);
    // A place is held as file, colon, line.
    EXPECT_EQ((*added.Occurences())[1]->GetString(), u"src/other.cpp:9");
    // A place whose name the project file cannot hold (it would not read back) is left out.
    EXPECT_EQ((*project->Entries())[before + 1]->Occurences()->Count(), 0);
    // Saving, reading and saving again gives the same text, so nothing added is lost on reload.
    EXPECT_EQ(Saved(*ReadProject(Saved(*project))), Saved(*project));
}

// The places of an added entry are kept when the project file gives each back as it is. A
// place is written as it stands after "occurence=", without escapes: a backslash (a Windows
// path) is no problem.
struct PlaceCase {
    const char* name;
    // File, line and component; the component is empty for most cases.
    tool::ExchangeOccurrence place;
    std::string kept;  // as the project holds it; empty: left out
};

// A kept place is file:line, with :component appended when one is given.
std::vector<PlaceCase> PlaceCases() {
    return {
        {"Plain", {"src/new.cpp", 7, ""}, "src/new.cpp:7"},
        {"WithComponent", {"src/new.cpp", 7, "frmMain"}, "src/new.cpp:7:frmMain"},
        {"WindowsPath", {"src\\net\\row.cpp", 3, ""}, "src\\net\\row.cpp:3"},
        {"BackslashBeforeRInComponent", {"a.cpp", 3, "x\\r"}, "a.cpp:3:x\\r"},
        // Not given back as it was: CR LF ends the line, U+0000 its content, and a colon or
        // a blank (a line break too) splits a place.
        {"CrLfInName", {"a\r\nb.cpp", 3, ""}, ""},
        {"ZeroInName", {std::string("a\0b", 3), 3, ""}, ""},
        {"ColonInName", {"a:b", 1, ""}, ""},
        {"BlankInName", {"a b.cpp", 1, ""}, ""},
        {"LoneLineBreakInName", {"a\nb.cpp", 3, ""}, ""},
    };
}

class PlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTest, KeptWhenItReadsBack) {
    auto project = BuildProject(u"Import", Entries());
    ExchangeCatalogue catalogue;
    tool::ExchangeUnit unit;
    unit.source = "New";
    unit.target = "Neu";
    // Translated, so the unit is taken without the fuzzy option.
    unit.state = tool::UnitState::Translated;
    unit.occurrences = {GetParam().place};
    catalogue.units.push_back(unit);
    // Adding on, into French; the report is not checked here.
    ApplyCatalogue(*project, *Language(u"fr"), catalogue, ImportOptions{true, false});
    // The added entry comes last.
    const TEntry& added = *(*project->Entries())[project->Entries()->Count() - 1];
    ASSERT_EQ(added.Name(), u"New");
    // An empty kept means the place is dropped while the entry is still added.
    if (GetParam().kept.empty()) {
        EXPECT_EQ(added.Occurences()->Count(), 0);
    } else {
        ASSERT_EQ(added.Occurences()->Count(), 1);
        EXPECT_EQ(ToUtf8((*added.Occurences())[0]->GetString()), GetParam().kept);
    }
    // The place kept must survive a save and a read unchanged.
    EXPECT_EQ(Saved(*ReadProject(Saved(*project))), Saved(*project));
}

INSTANTIATE_TEST_SUITE_P(Exchange, PlaceTest, ::testing::ValuesIn(PlaceCases()), CaseName());

// Each unit's line, as reports name it: where a PO message's msgctxt stands, or its msgid when
// it has none; the line where an XLIFF trans-unit's start tag ends (or a plural group's).
struct LineCase {
    const char* name;
    bool xliff;
    std::string file;
    // Listed in the order of catalogue.units, which the test compares as a whole.
    std::vector<std::pair<std::string, std::int64_t>> lines;  // each unit's source and line
};

// In PoMessages the header (empty msgid) and the obsolete message are no units; "Save" gets 11,
// its msgid, not 10 of its "#, fuzzy"; "Open" gets 15, its msgctxt; the msgstr holding "msgid"
// inside quotes starts nothing. In PoDomains the default domain "messages" comes first, so the
// order is a (1), c (7), then b (4). In XliffUnits the resname unit gets 9 though its source is on
// 10, and "File" gets 11, its group's line.
std::vector<LineCase> LineCases() {
    return {
        // Comments, a previous msgid, obsolete messages, a multi-line msgid and odd spacing
        // do not shift the lines; two messages on one line share it.
        {"PoMessages",
         false,
         "# translator's comment\n"  // 1
         "msgid \"\"\n"              // 2
         "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
         "\n"
         "msgid \"\"\n"  // 5
         "\"Two\\n\"\n"
         "\"lines \"\n"
         "msgstr \"Zwei\"\n"
         "\n"
         "#, fuzzy\n"        // 10
         "msgid \"Save\"\n"  // 11
         "msgstr \"Sichern\"\n"
         "\n"
         "#| msgid \"Opened\"\n"
         "msgctxt \"menu\"\n"  // 15
         "msgid \"Open\"\n"
         "msgstr \"msgid \\\"# not a start\"\n"
         "#~ msgid \"Gone\"\n"  // 18
         "#~ msgstr \"Weg\"\n"
         "   msgid\t\"Other\"   msgstr \"Anders\" msgid \"Plural\" msgid_plural \"Plurals\"\n"
         "msgstr[0] \"P\" msgstr[1] \"Ps\"\n"
         "#: src/a.cpp:3\n"
         "msgctxt \"parvox #2\" msgid \"Dup\"\n"  // 23
         "msgstr \"D2\"\n",
         {{"Two\nlines ", 5},
          {"Save", 11},
          {"Open", 15},
          {"Other", 20},
          {"Plural", 20},
          {"Dup", 23}}},
        // Messages are listed domain by domain; each keeps its own line.
        {"PoDomains",
         false,
         "msgid \"a\"\nmsgstr \"\"\n"  // 1
         "domain \"other\"\n"
         "msgid \"b\"\nmsgstr \"\"\n"  // 4
         "domain \"messages\"\n"
         "msgid \"c\"\nmsgstr \"\"\n",  // 7
         {{"a", 1}, {"c", 7}, {"b", 4}}},
        // A domain named with an escape is not matched to libgettextpo's name: no line rather
        // than another message's.
        {"PoDomainSpelledWithEscape",
         false,
         "domain \"o\\x74her\"\nmsgid \"a\"\nmsgstr \"\"\n"
         "domain \"other\"\nmsgid \"b\"\nmsgstr \"\"\n",
         {{"a", 0}, {"b", 0}}},
        {"XliffUnits",
         true,
         kXliffHead +                                                     // lines 1-4
             "<trans-unit id=\"1\" xml:space=\"preserve\"><source>Two\n"  // 5
             "lines </source><target>Zwei</target></trans-unit>\n"
             "<trans-unit id=\"2\"><source>Save</source>\n"  // 7
             "<target state=\"needs-review-translation\">Sichern</target></trans-unit>\n"
             "<trans-unit id=\"3\" resname=\"parvox #2\">\n"  // 9
             "<source>Dup</source><target>D2</target></trans-unit>\n"
             "<group restype=\"x-gettext-plurals\">\n"  // 11
             "<trans-unit id=\"4[0]\"><source>File</source></trans-unit></group>\n" +
             kXliffTail,
         {{"Two\nlines ", 5}, {"Save", 7}, {"Dup", 9}, {"File", 11}}},
    };
}

class LineTest : public ::testing::TestWithParam<LineCase> {};

// Checks both order and line of every unit; a unit missing or extra fails as well.
TEST_P(LineTest, UnitsHaveTheirLines) {
    const LineCase& c = GetParam();
    const ExchangeCatalogue catalogue =
        c.xliff ? tool::ReadXliff(c.file, "f.xlf") : tool::ReadPo(c.file, "f.po");
    std::vector<std::pair<std::string, std::int64_t>> lines;
    for (const tool::ExchangeUnit& unit : catalogue.units)
        lines.push_back({unit.source, unit.line});
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Exchange, LineTest, ::testing::ValuesIn(LineCases()), CaseName());

// The report names each unit it shows by its file and line.
TEST(ImportReportLines, NameFileAndLine) {
    // Same project as the parameterised cases, with "Save" lacking German and "Two\r\nlines" as a
    // source.
    auto project = BuildProject(u"Import", Entries());
    // Each message is refused for another reason: a source without the CR, a fuzzy flag, and
    // plural forms the project's entry lacks.
    const ExchangeCatalogue catalogue =
        tool::ReadPo(Po("msgid \"\"\n\"Two\\n\"\n\"lines \"\nmsgstr \"Zwei\"\n\n"  // line 6
                        "#, fuzzy\nmsgid \"Save\"\nmsgstr \"Sichern\"\n\n"         // line 12
                        "msgid \"Open\"\nmsgid_plural \"Opens\"\nmsgstr[0] \"Auf\"\n"
                        "msgstr[1] \"Auf\"\n"),  // line 15
                     "f.po");
    // Default options, so the fuzzy "Save" is skipped rather than taken.
    const ImportReport report = ApplyCatalogue(*project, *Language(u"de"), catalogue, {});
    std::ostringstream out;
    // PrintReport writes a line per shown unit with file and line, then the summary line.
    tool::PrintReport(report, "f.po", out);
    // Quoted texts show line breaks as escapes; the summary adds "not taken" over all kinds of
    // issue, 3 here, and has no obsolete count when there were none.
    EXPECT_EQ(out.str(),
              "f.po:6: the source differs from the project's: 'Two\\nlines ' (the project has "
              "'Two\\r\\nlines')\n"
              "f.po:12: fuzzy or needs review, skipped (--fuzzy takes it): 'Save'\n"
              "f.po:15: refused: plural in the file and not in the project, or the other way "
              "round: 'Open' (the project's entry has no plural forms)\n"
              "f.po: 0 set, 0 unchanged, 0 untranslated, 3 not taken\n");
}

// A file that ReadPo or ReadXliff must refuse as a whole, with the start of the error text and a
// phrase in it.
struct RefusedCase {
    const char* name;
    bool xliff;
    std::string file;
    std::string where;   // the start of the message: file and line
    std::string reason;  // found in the message
};

// Builds the large inputs first, then lists the cases.
std::vector<RefusedCase> RefusedCases() {
    // Fifty two-byte characters: 100 bytes but 50 UTF-16 code units, below the 80 at which quoted
    // texts are cut.
    std::string e50;
    for (int i = 0; i < 50; ++i) e50 += "\u00E9";
    std::string inlineReferences = "msgid \"a\"\nmsgstr \"b\" #:";
    for (int i = 0; i < 1001; ++i) inlineReferences += " r:" + std::to_string(i);
    std::string attributes = "<xliff";
    for (int i = 0; i < 300; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
    // Three nested groups of 40 prefixes each: the third puts 120 in scope.
    std::string namespaces = kXliffHead;
    // Each group declares 40 prefixes; the third brings the count in scope to 120, past the 100
    // allowed.
    for (int group = 0; group < 3; ++group) {
        namespaces += "<group";
        for (int i = 0; i < 40; ++i) {
            namespaces += " xmlns:p" + std::to_string(group) + "_" + std::to_string(i) + "=\"u\"";
        }
        namespaces += group == 2 ? ">\n" : "\n>";
    }
    return {
        {"PoSyntax", false, "msgid \"a\"\nmsgstr \"b\"\n\nmsgid bad\n", "f.po:4: ", "keyword"},
        {"PoDuplicate", false, "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n",
         "f.po:4: ", "duplicate message definition"},
        {"PoUnknownCharset", false,
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=KLINGON\\n\"\n",
         "f.po:1: ", "the charset 'klingon' is not known"},
        {"PoNotInItsCharset", false,
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-8\\n\"\n\n"
         "msgid \"Save\"\nmsgstr \"\xFF\"\n",
         "f.po:5: ", "invalid multibyte sequence"},
        // U+0000 would cut the text where it stands, by an escape of any form or as a byte.
        {"PoNulEscape", false, Po("msgid \"Save\"\nmsgstr \"Hal\\0lo\"\n"), "f.po:7: ", "U+0000"},
        {"PoNulHexEscape", false, Po("msgid \"Save\"\nmsgstr \"\"\n\"Hal\\x00lo\"\n"),
         "f.po:8: ", "U+0000"},
        {"PoNulOctalInMsgid", false, Po("msgid \"Sa\\000ve\"\nmsgstr \"S\"\n"),
         "f.po:6: ", "U+0000"},
        {"PoNulByte", false, Po("msgid \"Save\"\nmsgstr \"Hal" + std::string(1, '\0') + "lo\"\n"),
         "f.po:7: ", "U+0000"},
        {"PoNotUtf8", false, "msgid \"a\\xff\"\nmsgstr \"b\"\nmsgid \"c\xff\"\nmsgstr \"d\"\n",
         "f.po:1: ", "is not UTF-8"},
        // The message is quoted as every report quotes a text: cut after 80 UTF-16 code units,
        // not bytes, so fifty two-byte characters are shown whole.
        {"PoNotUtf8LongMessageQuotedWhole", false, "msgid \"" + e50 + "\xff\"\nmsgstr \"b\"\n",
         "f.po:1: ", "message '" + e50 + "\uFFFD' is not UTF-8 text"},
        {"PoNotUtf8AfterMultiLineMsgid", false,
         "msgid \"\"\n\"a\"\nmsgstr \"b\"\n\nmsgid \"c\\xff\"\nmsgstr \"d\"\n",
         "f.po:5: ", "is not UTF-8"},
        {"PoInvalidUtf8DeclaredUtf8", false, Po("msgid \"c\xff\"\nmsgstr \"d\"\n"),
         "f.po:6: ", "invalid multibyte sequence"},
        {"PoManyInlineReferences", false, inlineReferences, "f.po:2: ", "quadratic"},
        {"PoTooLarge", false, std::string(tool::kMaxExchangeFileBytes + 1, '#'),
         "f.po: ", "more than the 32 MiB"},
        {"XliffNotWellFormed", true, kXliffHead + "<trans-unit>\n</body>",
         "f.xlf:6: ", "tag mismatch"},
        {"XliffNotUtf8", true, Xliff("<trans-unit id=\"1\"><source>\xff</source></trans-unit>\n"),
         "f.xlf:5: ", "UTF-8"},
        {"XliffEntityDeclared", true,
         "<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [\n<!ENTITY a \"aaaa\">\n]>\n<xliff/>",
         "f.xlf:3: ", "declaration"},
        {"XliffManyAttributes", true, "<?xml version=\"1.0\"?>\n" + attributes + "/>",
         "f.xlf:2: ", "quadratic"},
        {"XliffNamespacesInScope", true, namespaces,
         "f.xlf:7: ", "more than 100 namespace declarations in scope"},
        {"XliffOtherRoot", true, "<?xml version=\"1.0\"?>\n\n<TS version=\"2.1\"/>",
         "f.xlf:3: ", "the root element is <TS>, not <xliff>"},
        {"XliffVersion2", true,
         "<xliff version=\"2.0\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\"/>",
         "f.xlf:1: ", "version '2.0'"},
        {"XliffVersion2Namespace", true,
         "<xliff version=\"2.0\" xmlns=\"urn:oasis:names:tc:xliff:document:2.0\"/>", "f.xlf:1: ",
         "in the namespace 'urn:oasis:names:tc:xliff:document:2.0', not that of XLIFF"},
        // Bytes that the declared charset does not decode, and a charset no one knows.
        {"XliffNotUtf16", true,
         Utf16Le("<?xml version=\"1.0\"?>\n<xliff version=\"1.2\">\n") + std::string("\0\xDC", 2) +
             Utf16Le("</xliff>").substr(2),
         "f.xlf:3: ", "not UTF-16LE text"},
        {"XliffUnknownCharset", true, "<?xml version=\"1.0\" encoding=\"KOI-X\"?>\n<xliff/>",
         "f.xlf:1: ", "the charset 'KOI-X' is not known"},
        {"XliffUnitWithoutSource", true, Xliff("<trans-unit id=\"1\">\n</trans-unit>\n"),
         "f.xlf:5: ", "without a source"},
        {"XliffFilesDisagree", true,
         Xliff("").substr(0, kXliffHead.size() - 7) +
             "</file>\n<file original=\"u\" source-language=\"en\" target-language=\"fr\" "
             "datatype=\"plaintext\"/>\n</xliff>\n",
         "f.xlf:5: ", "other languages"},
    };
}

class RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, NamesFileAndLine) {
    const RefusedCase& c = GetParam();
    try {
        // The ternary is only there to read and throw; its catalogue is discarded.
        c.xliff ? tool::ReadXliff(c.file, "f.xlf") : tool::ReadPo(c.file, "f.po");
        FAIL() << "read without an error";
    } catch (const Exception& e) {
        const std::string message = e.what();
        // rfind with position 0 is true only when the message starts with c.where, e.g. "f.po:4:
        // ".
        EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Exchange, RefusedTest, ::testing::ValuesIn(RefusedCases()), CaseName());

// The tool: errors exit non-zero with the file named, and leave the project as it was.
struct ToolCase {
    const char* name;
    std::string args;
    std::string exchange;  // written to "exchange" first
    // 1 for a file that was read and refused, 2 for wrong use: a missing file, an unknown
    // language, no format.
    int status;
    std::string message;  // found in stderr, or in stdout when the status is 0
};

// In FromStandardInput "-" names standard input, reported as "<stdin>". In DoubtfulCharset the C++
// literal writes U+00E4 as two UTF-8 bytes, which ISO-8859-1 decodes too, so the file is valid
// both ways and is read as declared. The help case looks for a line break inside the phrase, so
// the help's wrapping is checked as well.
std::vector<ToolCase> ToolCases() {
    return {
        {"OtherLanguage", "import --po exchange fr project.lng",
         Po("msgid \"Save\"\nmsgstr \"Speichern\"\n"), 1,
         "exchange:1: it holds translations into 'de', not fr"},
        {"OtherSourceLanguage", "import --xliff exchange de project.lng",
         "<xliff version=\"1.2\"><file original=\"x\" source-language=\"fr\" "
         "target-language=\"de\" datatype=\"plaintext\"><body/></file></xliff>",
         1, "exchange:1: its source language is 'fr', the project's primary language en"},
        {"SyntaxError", "import --po exchange de project.lng", "msgid \"a\"\nmsgstr \"b\"\nbad\n",
         1, "exchange:3: "},
        {"MissingFile", "import --po nothing.po de project.lng", "", 2, "nothing.po"},
        {"MissingProject", "import --po exchange de nothing.lng", Po(""), 2, "nothing.lng"},
        {"UnknownLanguage", "import --po exchange qq project.lng", Po(""), 2,
         "'qq' is no language ID"},
        {"NoFormat", "import exchange de project.lng", Po(""), 2, "missing --po or --xliff"},
        {"Reports", "import --po exchange de project.lng",
         Po("msgid \"New\"\nmsgstr \"Neu\"\n\nmsgid \"Save\"\nmsgstr \"Speichern\"\n"), 0,
         "exchange:6: not in the project (--add adds it): 'New'\n"
         "exchange: 1 set, 0 unchanged, 0 untranslated, 1 not taken\n"
         "project.lng: written\n"},
        {"FromStandardInput", "import --po - de project.lng < exchange",
         Po("msgid \"Save\"\nmsgstr \"Speichern\"\n"), 0, "<stdin>: 1 set"},
        // A declaration that most likely lies is followed, and remarked upon.
        {"DoubtfulCharset", "import --xliff exchange de project.lng",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + kXliffHead.substr(39) +
             "<trans-unit id=\"1\"><source>Save</source><target>Sp\u00E4ter</target>"
             "</trans-unit>\n" +
             kXliffTail,
         0,
         "exchange: it declares the charset ISO-8859-1, but its text is well-formed UTF-8 too: "
         "read as ISO-8859-1, as declared"},
        {"HelpNamesTheLines", "import --help", "", 0,
         "Each\nreport names FILE and the line of the message"},
    };
}

class ImportToolTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ImportToolTest, ExitsAndReports) {
    const ToolCase& c = GetParam();
    TempDir dir;
    const std::string before = Saved(*BuildProject(u"Import", Entries()));
    dir.Write("project.lng", before);
    // An empty exchange writes no file, for the missing-file and help cases.
    if (!c.exchange.empty()) dir.Write("exchange", c.exchange);
    const ToolRun run = RunTool(dir, c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    // A success prints its report to stdout, a failure its error to stderr.
    const std::string& text = c.status == 0 ? run.out : run.err;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    // Only failures must leave the project unchanged; a success writes it, as "project.lng:
    // written" shows.
    if (c.status != 0) {
        EXPECT_EQ(Slurp(dir / "project.lng"), before);
    }
    // Nothing is left beside the project.
    int files = 0;
    // Counting every entry in the directory shows whether the tool left a temporary file behind,
    // on success as on failure.
    for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 3 + (c.exchange.empty() ? 0 : 1));  // with tool.out and tool.err
}

INSTANTIATE_TEST_SUITE_P(Exchange, ImportToolTest, ::testing::ValuesIn(ToolCases()), CaseName());

// libxml2 prints some errors itself, with the bytes around the place in the file, whatever
// XML_PARSE_NOERROR says: a text node over its 10,000,000 bytes is one. Nothing of the file
// reaches the terminal unescaped.
TEST(ImportXliff, LibxmlMessagesAreEscaped) {
    TempDir dir;
    const std::string before = Saved(*BuildProject(u"Import", Entries()));
    dir.Write("project.lng", before);
    // 10,000,100 bytes, 100 over libxml2's bound for a text node, followed by ESC and other
    // control bytes from the file that libxml2 would echo.
    dir.Write("huge.xlf", Xliff("<trans-unit id=\"1\"><source>" + std::string(10'000'100, 'a') +
                                "\x1B]0;title\x07\x1B[2J</source></trans-unit>\n"));
    const ToolRun run = RunTool(dir, "import --xliff huge.xlf de project.lng");
    // Status 1, as for any file read and refused.
    EXPECT_EQ(run.status, 1);
    // No ESC byte reaches stderr, however libxml2 printed the bytes around the error.
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << run.err.substr(0, 300);
    EXPECT_EQ(run.err.rfind("parvox import: huge.xlf:5: ", 0), 0u) << run.err.substr(0, 300);
    // Exactly one line: libxml2's own output adds none.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err.substr(0, 300);
    // The refused import leaves the project file byte for byte as it was.
    EXPECT_EQ(Slurp(dir / "project.lng"), before);
}

}  // namespace
}  // namespace parvox::testing
