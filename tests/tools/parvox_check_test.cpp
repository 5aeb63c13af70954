// The parvox tool's check and stats commands, run as users run them, from the fixtures'
// directory so that file names in the reports stay short. Each fixture in
// tests/data/lib/check/ shows one kind of finding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Command.h"
#include "TextChecks.h"
#include "parvox/Project.h"
#include "support/CaseName.h"

namespace {

#ifdef PARVOX_TOOL

const std::string kFixtures = PARVOX_SOURCE_DIR "/tests/data/lib/check";

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CheckCase {
    const char* name;
    std::string args;
    int exitCode;
    std::string expectedOut;  // exact stdout
    bool stderrEmpty;
    std::string stderrHas = "";  // a line stderr must hold
};

// What check prints for junk.lng: 25 lines outside any section, twelve unknown languages
// (the first named twice), a lone last byte, and no primary language.
std::string JunkReport() {
    std::string out;
    for (int i = 0; i < 10; ++i) {
        out += "junk.lng: language 'q" + std::to_string(i) +
               "' is not in the host's catalogue; the reader ignores " +
               (i == 0 ? "2 lines from line 27\n" : "line " + std::to_string(27 + i) + "\n");
    }
    out += "junk.lng: and 2 more languages not in the host's catalogue, on 2 lines\n";
    for (int i = 1; i <= 10; ++i) {
        out += "junk.lng:" + std::to_string(i) + ": ignored: outside any section: 'junk " +
               std::to_string(i) + "'\n";
    }
    out +=
        "junk.lng: and 15 more lines: ignored: outside any section\n"
        "junk.lng:40: ignored: a lone last byte\n"
        "junk.lng: cannot read: No primary language could be found\n";
    return out;
}

std::string LatePrimaryReport() {
    const std::string unknown = "' is not in the host's catalogue; the reader ignores ";
    std::string out = "late_primary.lng: language 'zz" + unknown + "line 2\n";
    out += "late_primary.lng: language 'q0" + unknown + "2 lines from line 4\n";
    for (int i = 1; i <= 8; ++i) {
        out += "late_primary.lng: language 'q" + std::to_string(i) + unknown + "line " +
               std::to_string(4 + i) + "\n";
    }
    out +=
        "late_primary.lng: and 1 more languages not in the host's catalogue, on 1 lines\n"
        "late_primary.lng: cannot read: No primary language could be found\n";
    return out;
}

// What check prints for repeated_language.lng: "id=en" listed again on lines 9 to 19, and
// "id=de" on line 20; ten lines shown.
std::string RepeatedLanguageReport() {
    std::string out;
    for (int line = 9; line <= 18; ++line) {
        out += "repeated_language.lng:" + std::to_string(line) +
               ": a language listed again counts once: 'id=en' (first listed on line 7)\n";
    }
    return out + "repeated_language.lng: and 2 more lines: a language listed again counts once\n";
}

// What check prints for texts.lng: one finding per check, the others' true negatives beside
// them.
std::string TextChecksReport() {
    return "texts.lng:14: accelerators: entry '&Open', de translation '\xC3\x96"
           "ffnen': the "
           "source has 1 '&' mnemonic, the translation 0\n"
           "texts.lng:25: markers: entry 'Copied %1 of %2 files', fr translation '%1 fichiers "
           "copi\xC3\xA9s': missing %2\n"
           "texts.lng:29: markers: entry '%d of %s', de translation '%s von %d': printf "
           "conversions take the arguments in another order: %s %d where the source has %d %s\n"
           "texts.lng:39: punctuation: entry 'Name:', de translation 'Name': the source ends with "
           "a colon, the translation with no such mark\n"
           "texts.lng:44: punctuation: entry 'Delete the file?', de translation 'Datei "
           "l\xC3\xB6schen.': the source ends with a question mark, the translation with a full "
           "stop\n"
           "texts.lng:49: linebreaks: entry 'Line one\\nLine two', de translation 'Zeile eins "
           "Zeile zwei': the source has 1 line break, the translation 0\n"
           "texts.lng:55: tags: entry '<b>Warning:</b> disk full', fr translation '<b>Attention "
           ":<b> disque plein': its tags are not balanced; tags not in the source <b>\n"
           "texts.lng:59: whitespace: entry ' (optional)' in context 'label suffix', de "
           "translation '(optional)': the source starts with ' ', the translation with ''\n"
           "texts.lng:65: markers: entry 'Hello {name}', de translation 'Hallo {nom}': missing "
           "{name}; not in the source {nom}\n"
           "texts.lng:73: markers: entry '%n file deleted', de form for one 'Eine Datei "
           "gel\xC3\xB6scht': missing %n\n"
           "texts.lng:75: punctuation: entry '%n file deleted', fr form for many '%n de fichiers "
           "supprim\xC3\xA9s.': the source ends with no such mark, the translation with a full "
           "stop\n";
}

std::vector<CheckCase> CheckCases() {
    return {
        // check: one kind of finding per fixture.
        {"Clean", "check clean.lng", 0, "", true},
        {"Untranslated", "check untranslated.lng", 1,
         "untranslated.lng: entry 'Open' is not fully translated: missing fr\n"
         "untranslated.lng: entry 'Save' is not fully translated: missing de, fr\n",
         true},
        // Indentation that an import from a re-indented XLIFF file took in before.
        {"AddedBlanks", "check padded.lng", 1,
         "padded.lng: entry '&File': its de translation '\\n          &Datei\\n        ' has "
         "blanks at an end where the source text has none\n"
         "padded.lng: entry 'Save': its de translation 'Speichern ' has blanks at an end where the "
         "source text has none\n",
         true},
        {"LanguageListedAgain", "check repeated_language.lng", 1, RepeatedLanguageReport(), true},
        {"StatsLanguageListedAgain", "stats repeated_language.lng", 0,
         "FILE                   PROJECT  LANGUAGE      ENTRIES  TRANSLATED   SHARE\n"
         "repeated_language.lng  Check    en (primary)        1           1  100.0%\n"
         "repeated_language.lng  Check    de                  1           1  100.0%\n",
         true},
        {"Duplicates", "check duplicates.lng", 1,
         "duplicates.lng: source text 'Line one\\nLine two' appears 2 times\n", true},
        {"SameHash", "check same_hash.lng", 1,
         "same_hash.lng: source texts 'ab' and 'bR' have the same hash 1650\n", true},
        {"UnknownLanguages", "check unknown_language.lng", 1,
         "unknown_language.lng: language 'xx' is not in the host's catalogue; the reader "
         "ignores 3 lines from line 9\n"
         "unknown_language.lng: language 'DE' is not in the host's catalogue; the reader "
         "ignores line 10\n"
         "unknown_language.lng: language 'qq' is not in the host's catalogue; the reader "
         "ignores line 24\n"
         "unknown_language.lng:23: entry dropped: no translation line: 'text_id=Gone'\n",
         true},
        // Every line the reader skips or drops, with its line number: one fixture line per
        // kind, and a file of junk whose reports stop after ten of a kind.
        {"SkippedLines", "check skipped.lng", 1,
         "skipped.lng:1: ignored: outside any section: 'junk before any section'\n"
         "skipped.lng:7: ignored: no key of its section: 'colour=blue'\n"
         "skipped.lng:20: ignored: no key of its section: 'txt_de=Ja'\n"
         "skipped.lng:11: ignored: nothing after the key: 'name='\n"
         "skipped.lng:16: ignored: the language ID is not two characters: 'id=deu'\n"
         "skipped.lng:4: ignored: a later line sets the same value: 'name=Old'\n"
         "skipped.lng:18: ignored: before the first entry: 'text_de=Vor'\n"
         "skipped.lng:21: ignored: the occurrence does not parse: 'occurence=main.src:x'\n"
         "skipped.lng:25: entry dropped: no translation line: 'text_id=No'\n"
         "skipped.lng:28: the rest of the line from U+0000 on is ignored: 'text_en=Maybe'\n"
         "skipped.lng:15: a language listed again counts once: 'id=de' (first listed on line "
         "14)\n",
         true},
        {"JunkReportsBounded", "check junk.lng", 1, JunkReport(), true},
        // Plural forms by the language's CLDR categories (Polish needs "many"; German has no
        // "few"), a blank context, and one source repeated in one context but not in another.
        {"Plurals", "check plurals.lng", 1,
         "plurals.lng:22: ignored: no plural form of a CLDR category but 'other': "
         "'plural_de_other=%n Dateien'\n"
         "plurals.lng: entry '%n file' lacks plural forms in pl: many\n"
         "plurals.lng: entry '%n file': its de translation has plural forms the language never "
         "uses: few\n"
         "plurals.lng: entry 'Close' has a blank context ' '\n"
         "plurals.lng: source text 'Open' in context 'state' appears 2 times\n",
         true},
        {"StatsPlurals", "stats plurals.lng", 0,
         "FILE         PROJECT  LANGUAGE      ENTRIES  TRANSLATED   SHARE\n"
         "plurals.lng  Check    en (primary)        5           5  100.0%\n"
         "plurals.lng  Check    pl                  5           4   80.0%\n"
         "plurals.lng  Check    de                  5           5  100.0%\n",
         true},
        // Written by Python's json.dumps: keys for a context and plural source only where an
        // entry has them, and a third element with a translation's forms but "other".
        {"DumpPlurals", "dump plurals.lng", 0, Slurp(kFixtures + "/plurals.json"), true},
        // A byte-order mark and a last line without CR LF, read as the reader reads them.
        {"MarkAndLastLine", "check bom_last_line.lng", 1,
         "bom_last_line.lng: language 'zz' is not in the host's catalogue; the reader ignores "
         "line 12\n",
         true},
        {"ReadFailure", "check unknown_primary.lng", 1,
         "unknown_primary.lng: language 'xx' is not in the host's catalogue; the reader "
         "ignores line 4\n"
         "unknown_primary.lng: cannot read: No primary language could be found\n",
         true},
        // The primary language is reported last but named first: it is shown, and the
        // language named last of the ten moves to the count.
        {"LatePrimaryLanguage", "check late_primary.lng", 1, LatePrimaryReport(), true},
        {"WriterRefuses", "check unsavable.lng", 1,
         "unsavable.lng: entry 'Open' is not fully translated: missing id\n"
         "unsavable.lng: the writer refuses it: Cannot save project: language ID 'id' of "
         "language 1 cannot be stored\n",
         true},
        // Text from the file never reaches the terminal raw: controls, C1 controls and
        // reordering marks are spelled out, in reports and in the stats table alike.
        {"EscapedReport", "check escapes.lng", 1,
         "escapes.lng: entry 'Open\\u2066\\u200F\\u007F' is not fully translated: missing de\n",
         true},
        {"EscapedStats", "stats escapes.lng", 0,
         "FILE         PROJECT                                        LANGUAGE      ENTRIES  "
         "TRANSLATED   SHARE\n"
         "escapes.lng  Evil\\u001B]0;pwned\\u0007\\u009B2J\\u202Egnp.exe  en (primary)        1"
         "           1  100.0%\n"
         "escapes.lng  Evil\\u001B]0;pwned\\u0007\\u009B2J\\u202Egnp.exe  de                  1"
         "           0    0.0%\n",
         true},
        // A project saved in another encoding: the reader's message, and what the file looks
        // like.
        {"ForeignEncodings", "check utf8.lng utf16be.lng", 1,
         "utf8.lng: cannot read: No primary language could be found\n"
         "utf8.lng: not UTF-16LE text: it looks like UTF-8\n"
         "utf16be.lng: cannot read: No primary language could be found\n"
         "utf16be.lng: not UTF-16LE text: it looks like UTF-16BE\n",
         true},
        {"StatsForeignEncoding", "stats utf8.lng", 1, "", false,
         "parvox stats: utf8.lng: not UTF-16LE text: it looks like UTF-8\n"},
        {"DumpForeignEncoding", "dump utf16be.lng", 1,
         "{\"ok\": false, \"error\": \"No primary language could be found\"}\n", false,
         "parvox dump: utf16be.lng: not UTF-16LE text: it looks like UTF-16BE\n"},
        {"SeveralFiles", "check clean.lng same_hash.lng clean.lng", 1,
         "same_hash.lng: source texts 'ab' and 'bR' have the same hash 1650\n", true},
        // check: usage and I/O errors outrank findings; the other files are still checked.
        {"MissingFile", "check same_hash.lng missing.lng", 2,
         "same_hash.lng: source texts 'ab' and 'bR' have the same hash 1650\n", false},
        {"Directory", "check .", 2, "", false},
        {"NoFile", "check", 2, "", false},
        {"UnknownOption", "check --strict clean.lng", 2, "", false},
        {"DashDashFile", "check -- clean.lng", 0, "", true},
        // stats: one row per file and language, numbers right-aligned.
        {"Stats", "stats untranslated.lng clean.lng", 0,
         "FILE              PROJECT  LANGUAGE      ENTRIES  TRANSLATED   SHARE\n"
         "untranslated.lng  Check    en (primary)        3           3  100.0%\n"
         "untranslated.lng  Check    de                  3           2   66.7%\n"
         "untranslated.lng  Check    fr                  3           1   33.3%\n"
         "clean.lng         Check    en (primary)        2           2  100.0%\n"
         "clean.lng         Check    de                  2           2  100.0%\n",
         true},
        {"StatsReadFailure", "stats unknown_primary.lng clean.lng", 1,
         "FILE       PROJECT  LANGUAGE      ENTRIES  TRANSLATED   SHARE\n"
         "clean.lng  Check    en (primary)        2           2  100.0%\n"
         "clean.lng  Check    de                  2           2  100.0%\n",
         false},
        {"StatsMissingFile", "stats missing.lng", 2, "", false},
        {"StatsNoFile", "stats", 2, "", false},
        // A translation equal to its source text is missing by the model's rule; the option
        // accepts it in every language or in those listed (any letter case, repeatable),
        // never a blank one.
        {"AcceptIdenticalAll", "check --accept-identical untranslated.lng", 1,
         "untranslated.lng: entry 'Open' is not fully translated: missing fr\n"
         "untranslated.lng: entry 'Save' is not fully translated: missing fr\n",
         true},
        {"AcceptIdenticalListed", "check untranslated.lng --accept-identical=fr,DE", 1,
         "untranslated.lng: entry 'Open' is not fully translated: missing fr\n"
         "untranslated.lng: entry 'Save' is not fully translated: missing fr\n",
         true},
        {"AcceptIdenticalRepeated",
         "check --accept-identical=fr --accept-identical=de "
         "untranslated.lng",
         1,
         "untranslated.lng: entry 'Open' is not fully translated: missing fr\n"
         "untranslated.lng: entry 'Save' is not fully translated: missing fr\n",
         true},
        {"AcceptIdenticalOtherLanguage", "check --accept-identical=fr untranslated.lng", 1,
         "untranslated.lng: entry 'Open' is not fully translated: missing fr\n"
         "untranslated.lng: entry 'Save' is not fully translated: missing de, fr\n",
         true},
        {"StatsAcceptIdentical", "stats --accept-identical=de untranslated.lng", 0,
         "FILE              PROJECT  LANGUAGE      ENTRIES  TRANSLATED   SHARE\n"
         "untranslated.lng  Check    en (primary)        3           3  100.0%\n"
         "untranslated.lng  Check    de                  3           3  100.0%\n"
         "untranslated.lng  Check    fr                  3           1   33.3%\n",
         true},
        {"AcceptIdenticalEmptyList", "check --accept-identical= untranslated.lng", 2, "", false,
         "--accept-identical= needs language IDs"},
        {"AcceptIdenticalEmptyId", "stats --accept-identical=de, untranslated.lng", 2, "", false,
         "'' is not a language ID of two characters"},
        {"AcceptIdenticalLongId", "check --accept-identical=de,deu untranslated.lng", 2, "", false,
         "'deu' is not a language ID of two characters"},
        {"AcceptIdenticalMisspelt", "check --accept-identical-all untranslated.lng", 2, "", false,
         "unknown option '--accept-identical-all'"},
        // Each translation and plural form against its source text, on the line that holds
        // it; a literal "&&", a reordered %1, "100%" and French spacing are no findings.
        {"TextChecks", "check texts.lng", 1, TextChecksReport(), true},
        // Lines the reader skips, drops or overrides move no finding off its line.
        {"TextCheckLines", "check text_lines.lng", 1,
         "text_lines.lng: language 'qq' is not in the host's catalogue; the reader ignores "
         "line 12\n"
         "text_lines.lng:23: ignored: a later line sets the same value: 'plural_de_one=Datei'\n"
         "text_lines.lng:11: entry dropped: no translation line: 'text_id=Gone'\n"
         "text_lines.lng:17: accelerators: entry '&Open', de translation '\xC3\x96"
         "ffnen': the "
         "source has 1 '&' mnemonic, the translation 0\n"
         "text_lines.lng:24: markers: entry '%n file', de form for one 'Eine Datei.': missing "
         "%n\n"
         "text_lines.lng:24: punctuation: entry '%n file', de form for one 'Eine Datei.': the "
         "source ends with no such mark, the translation with a full stop\n",
         true},
        {"TextChecksSwitchedOff",
         "check --no-check=accelerators,markers --no-check=whitespace,punctuation "
         "--no-check=linebreaks,tags texts.lng",
         0, "", true},
        {"OneTextCheckSwitchedOff", "check --no-check=accelerators text_lines.lng", 1,
         "text_lines.lng: language 'qq' is not in the host's catalogue; the reader ignores "
         "line 12\n"
         "text_lines.lng:23: ignored: a later line sets the same value: 'plural_de_one=Datei'\n"
         "text_lines.lng:11: entry dropped: no translation line: 'text_id=Gone'\n"
         "text_lines.lng:24: markers: entry '%n file', de form for one 'Eine Datei.': missing "
         "%n\n"
         "text_lines.lng:24: punctuation: entry '%n file', de form for one 'Eine Datei.': the "
         "source ends with no such mark, the translation with a full stop\n",
         true},
        {"UntranslatedSwitchedOff", "check --no-check=untranslated untranslated.lng", 0, "", true},
        {"AddedBlanksSwitchedOff", "check --no-check=whitespace padded.lng", 0, "", true},
        {"UnknownCheck", "check --no-check=spelling texts.lng", 2, "", false,
         "--no-check: 'spelling' is no check; the checks are untranslated, accelerators, "
         "markers, whitespace, punctuation, linebreaks, tags\n"},
        {"EmptyCheckName", "check --no-check= texts.lng", 2, "", false,
         "--no-check: '' is no check"},
        // "-" reads standard input, named <stdin> in reports, beside files.
        {"StandardInput", "check - < untranslated.lng", 1,
         "<stdin>: entry 'Open' is not fully translated: missing fr\n"
         "<stdin>: entry 'Save' is not fully translated: missing de, fr\n",
         true},
        {"StandardInputBesideFiles", "check same_hash.lng - clean.lng < untranslated.lng", 1,
         "same_hash.lng: source texts 'ab' and 'bR' have the same hash 1650\n"
         "<stdin>: entry 'Open' is not fully translated: missing fr\n"
         "<stdin>: entry 'Save' is not fully translated: missing de, fr\n",
         true},
        {"StandardInputForeign", "check - < utf8.lng", 1,
         "<stdin>: cannot read: No primary language could be found\n"
         "<stdin>: not UTF-16LE text: it looks like UTF-8\n",
         true},
        {"StandardInputEmpty", "check - < /dev/null", 1,
         "<stdin>: cannot read: No primary language could be found\n", true},
        {"StandardInputDirectory", "check - < .", 2, "", false,
         "parvox check: Cannot read <stdin>: Is a directory\n"},
        {"StandardInputTwice", "check - - < clean.lng", 2, "", false,
         "standard input ('-') given more than once"},
        {"StatsStandardInput", "stats - < clean.lng", 0,
         "FILE     PROJECT  LANGUAGE      ENTRIES  TRANSLATED   SHARE\n"
         "<stdin>  Check    en (primary)        2           2  100.0%\n"
         "<stdin>  Check    de                  2           2  100.0%\n",
         true},
        {"StatsStandardInputForeign", "stats - < utf8.lng", 1, "", false,
         "parvox stats: <stdin>: not UTF-16LE text: it looks like UTF-8\n"},
        {"DumpStandardInput", "dump --pretty - < ../dump.lng", 0,
         Slurp(kFixtures + "/../dump.pretty.json"), true},
        {"DashDashStandardInput", "check -- - < clean.lng", 0, "", true},
    };
}

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, Runs) {
    const CheckCase& c = GetParam();
    const auto dir = std::filesystem::path(::testing::TempDir());
    const auto out = dir / (std::string("check_") + c.name + ".out");
    const auto err = dir / (std::string("check_") + c.name + ".err");
    const std::string command = "cd '" + kFixtures + "' && '" + PARVOX_TOOL + "' " + c.args +
                                " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    EXPECT_EQ(Slurp(out), c.expectedOut);
    EXPECT_EQ(Slurp(err).empty(), c.stderrEmpty) << Slurp(err);
    EXPECT_NE(Slurp(err).find(c.stderrHas), std::string::npos) << Slurp(err);
}

INSTANTIATE_TEST_SUITE_P(Commands, CheckTest, ::testing::ValuesIn(CheckCases()),
                         parvox::testing::CaseName());

// Every reason the reader skips a line for has one wording (SkipReasonText), which check
// prints; check's help and the tool's guide list each of them as it is printed, so whoever reads
// the report finds them all. Unknown languages are reported per language instead.
struct ReasonListCase {
    const char* name;
    std::string text;    // line breaks as blanks
    std::string before;  // what stands before each reason's words
};

std::string Folded(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

std::vector<ReasonListCase> ReasonListCases() {
    return {
        {"CheckHelp", Folded(std::string(parvox::tool::kCheckCommand.usage)), "       "},
        {"ToolGuide", Folded(Slurp(PARVOX_SOURCE_DIR "/docs/tool.md")), "`"},
    };
}

class ReasonListTest : public ::testing::TestWithParam<ReasonListCase> {};

TEST_P(ReasonListTest, NamesEveryReason) {
    ASSERT_GT(parvox::kSkipReasonCount, 0u);
    for (std::size_t r = 0; r < parvox::kSkipReasonCount; ++r) {
        const auto reason = static_cast<parvox::TSkipReason>(r);
        if (reason == parvox::TSkipReason::UnknownLanguage) continue;
        const std::string words(parvox::SkipReasonText(reason));
        EXPECT_NE(GetParam().text.find(GetParam().before + words), std::string::npos) << words;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ReasonListTest, ::testing::ValuesIn(ReasonListCases()),
                         parvox::testing::CaseName());

// Every text check's name, as --no-check takes it and reports print it, is listed with what
// it finds in check's help and in the tool's guide.
struct CheckNameListCase {
    const char* name;
    std::string text;
    std::string before, after;  // what stands around each name
};

std::vector<CheckNameListCase> CheckNameListCases() {
    return {
        {"CheckHelp", std::string(parvox::tool::kCheckCommand.usage), "\n      ", "  "},
        {"ToolGuide", Slurp(PARVOX_SOURCE_DIR "/docs/tool.md"), "\n| `", "` | "},
    };
}

class CheckNameListTest : public ::testing::TestWithParam<CheckNameListCase> {};

TEST_P(CheckNameListTest, NamesEveryCheck) {
    ASSERT_GT(parvox::tool::kTextCheckCount, 0u);
    for (std::size_t c = 0; c < parvox::tool::kTextCheckCount; ++c) {
        const std::string name(
            parvox::tool::TextCheckName(static_cast<parvox::tool::TextCheck>(c)));
        EXPECT_NE(GetParam().text.find(GetParam().before + name + GetParam().after),
                  std::string::npos)
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, CheckNameListTest, ::testing::ValuesIn(CheckNameListCases()),
                         parvox::testing::CaseName());

#endif

}  // namespace
