#include <ostream>

#include "Command.h"

namespace parvox::tool {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"languages", "list the host's language catalogue",
         "usage: parvox languages\n"
         "\n"
         "Prints the languages the host knows, in catalogue order, one a line:\n"
         "the language ID, a tab, and the English name.\n",
         RunLanguages},
        {"dump", "print a project file as JSON",
         "usage: parvox dump [--pretty] FILE\n"
         "\n"
         "Reads the project text in FILE (\"-\": standard input) and prints it as one\n"
         "JSON object (ASCII only).\n"
         "On success the object has \"ok\": true and the project's values; when the file\n"
         "does not read as a project, {\"ok\": false, \"error\": MESSAGE} and exit status 1.\n"
         "\n"
         "options:\n"
         "  --pretty   indent the JSON by two spaces per level\n"
         "  -h, --help show this help\n",
         RunDump},
        {"check", "report problems in project files",
         "usage: parvox check [--accept-identical[=IDS]] FILE...\n"
         "\n"
         "Reads each project file (\"-\": standard input, named <stdin>) and prints one\n"
         "line per problem, starting with the file name (and \":LINE\" when it is about\n"
         "one line):\n"
         "  - the file does not read as a project (with the reader's message, and the\n"
         "    encoding the file seems to be in when that is not UTF-16LE);\n"
         "  - a language that the host's catalogue lacks (the reader ignores the lines\n"
         "    that name it: \"primarylanguage=\", \"id=\" and translation lines);\n"
         "  - every other line the reader skips or drops: outside any section, no key\n"
         "    of its section (a mistyped key), nothing after the key, a language ID\n"
         "    that is not two characters, a value a later line sets again, before the\n"
         "    first entry, an occurrence that does not parse, an entry without any\n"
         "    translation line, text after U+0000, a lone last byte;\n"
         "  - an entry that is not fully translated, with the languages missing (a\n"
         "    translation is missing when it is blank or equals the source text, unless\n"
         "    --accept-identical accepts the latter; the primary language does not\n"
         "    count);\n"
         "  - a source text that appears more than once;\n"
         "  - different source texts with the same hash;\n"
         "  - a value that the writer would refuse to save.\n"
         "Each kind of skipped line, and the unknown languages, are shown ten at most,\n"
         "then counted. Text from the file is printed with control characters and\n"
         "bidirectional marks written as \\uXXXX.\n"
         "\n"
         "options:\n"
         "  --accept-identical       a translation equal to its source text counts as\n"
         "                           translated, in every language\n"
         "  --accept-identical=IDS   the same in the languages listed, e.g. de,fr\n"
         "\n"
         "Exit status: 0 when nothing was found, 1 when something was, 2 on a usage\n"
         "error or a file that cannot be opened.\n",
         RunCheck},
        {"stats", "show how far projects are translated",
         "usage: parvox stats [--accept-identical[=IDS]] FILE...\n"
         "\n"
         "Prints a table with one row per project file (\"-\": standard input, named\n"
         "<stdin>) and language: the number of entries, how many have a translation in\n"
         "that language, and the share. A translation counts when it is not blank and\n"
         "differs from the source text, as for 'parvox check'; the primary language,\n"
         "marked \"(primary)\", never misses one.\n"
         "\n"
         "options:\n"
         "  --accept-identical       a translation equal to its source text counts, in\n"
         "                           every language\n"
         "  --accept-identical=IDS   the same in the languages listed, e.g. de,fr\n"
         "\n"
         "Exit status: 0 when every file was read, 1 when a file does not read as a\n"
         "project (reported on stderr), 2 on a usage error or a file that cannot be\n"
         "opened.\n",
         RunStats},
        {"text", "print a project file as UTF-8 lines (for git diff)",
         "usage: parvox text FILE\n"
         "\n"
         "Prints the project text in FILE as UTF-8, one line for each line of the file\n"
         "(each CR LF ends one), ending with LF. The file need not read as a project.\n"
         "Control characters, a lone CR or LF, bidirectional marks and broken surrogates\n"
         "are written as \\uXXXX (CR, LF and tab as \\r, \\n and \\t), a lone last byte\n"
         "as \\xNN, so each line printed is one line of the file.\n"
         "\n"
         "As git's text conversion for projects, so that 'git diff' shows their lines:\n"
         "  git config diff.parvox.textconv \"parvox text\"\n"
         "  echo '*.lng binary diff=parvox' >> .gitattributes\n"
         "\n"
         "Exit status: 0, or 2 on a usage error or a file that cannot be opened.\n",
         RunText},
        {"extract", "collect the texts of C++ sources into a project",
         "usage: parvox extract [OPTIONS] PROJECT SOURCE...\n"
         "\n"
         "Finds the string literals that the C++ SOURCE files pass to TranslateString\n"
         "(with --qt also to tr, QT_TR_NOOP, QT_TRANSLATE_NOOP and translate), using GNU\n"
         "xgettext, and merges them into PROJECT:\n"
         "  - a text the project lacks becomes a new entry with empty translations;\n"
         "  - each entry found gets as occurrences the files and lines where it was found\n"
         "    (file names as given);\n"
         "  - an entry no longer found is kept and reported; --prune removes it.\n"
         "Translations are never changed. When PROJECT does not exist it is created with\n"
         "the languages of --languages, the first one primary. Each new text, each text\n"
         "no longer found and a summary are printed.\n"
         "\n"
         "The project is written through a temporary file renamed over it, and only when\n"
         "its text reads back as the same project; on any error it stays as it was. A\n"
         "project with a line the reader skips is refused (writing would lose the line).\n"
         "Sources must be UTF-8.\n"
         "\n"
         "options:\n"
         "  --languages LIST  the new project's languages, e.g. en,de,fr\n"
         "  --name NAME       the new project's name (default: PROJECT's file name)\n"
         "  --prune           remove the entries whose text was not found\n"
         "  --qt              also Qt's translation calls\n"
         "  -k, --keyword K   one more xgettext keyword, with its argument (e.g. Tr or Tr:2)\n"
         "\n"
         "Exit status: 0 when the project was written, 1 when a file does not read or\n"
         "xgettext fails (nothing written), 2 on a usage error or a file that cannot be\n"
         "opened.\n",
         RunExtract},
        {"merge", "make one project from several",
         "usage: parvox merge PROJECT... -o OUT\n"
         "\n"
         "Writes to OUT one project with every entry of the PROJECT files. The first\n"
         "project gives the name, primary language and options; the languages are all\n"
         "of theirs. When a source text is in several projects (or twice in one), its\n"
         "translations that are not empty are taken in order, so the later ones win,\n"
         "and its occurrences are joined. Each such duplicate is reported with the\n"
         "languages whose translation a later project replaced.\n"
         "\n"
         "OUT may be one of the PROJECT files. It is written through a temporary file\n"
         "renamed over it, only when its text reads back as the same project.\n"
         "\n"
         "options:\n"
         "  -o, --output OUT  the project to write\n"
         "\n"
         "Exit status: 0 when OUT was written, 1 when a file does not read as a project\n"
         "or OUT cannot be written, 2 on a usage error or a file that cannot be opened.\n",
         RunMerge},
        {"export", "write one language of a project as PO or XLIFF",
         "usage: parvox export (--po | --xliff) [-o FILE] LANG PROJECT\n"
         "\n"
         "Writes the entries of PROJECT for translators into language LANG: one message\n"
         "per entry, in order, with the source text, the entry's translation in LANG\n"
         "(empty when it has none), its occurrences and their components.\n"
         "\n"
         "--po: a GNU gettext PO file (UTF-8) with a header naming the project\n"
         "(Project-Id-Version) and Language; occurrences as \"#:\" references (100 at\n"
         "most), components as \"#. component:\" comments. A translation whose line breaks\n"
         "at its start or end differ from the source text's is marked fuzzy (msgfmt\n"
         "--check refuses it otherwise). 'msgfmt --check' accepts the file.\n"
         "--xliff: an XLIFF 1.2 file, source-language the primary language,\n"
         "target-language LANG, states \"translated\" and \"needs-translation\",\n"
         "occurrences as notes from \"parvox\".\n"
         "\n"
         "PO has one message per source text: an entry whose text an earlier entry\n"
         "already has, or whose text is empty, gets the context \"parvox #N\" (the N-th\n"
         "entry with that text) as msgctxt, and in XLIFF as resname; import reads it\n"
         "back, so each such entry keeps its own translation.\n"
         "\n"
         "options:\n"
         "  -o, --output FILE  write FILE (through a temporary file renamed over it)\n"
         "                     instead of standard output\n"
         "\n"
         "Exit status: 0 when written, 1 when PROJECT does not read as a project or a\n"
         "text cannot be written in the format, 2 on a usage error or a file that cannot\n"
         "be opened.\n",
         RunExport},
        {"import", "take translations from a PO or XLIFF file into a project",
         "usage: parvox import (--po | --xliff) [--add] [--fuzzy] FILE LANG PROJECT\n"
         "\n"
         "Sets LANG's translation of every entry of PROJECT whose source text a message\n"
         "of FILE has (\"-\": standard input); a message with the context \"parvox #N\"\n"
         "sets only the N-th entry with its text. LANG is added to the project when it\n"
         "is not one of its languages. Nothing else changes: no other language, no\n"
         "occurrence, no entry is removed. Untranslated messages change nothing.\n"
         "\n"
         "Reported, ten of each kind and then counted, and not taken:\n"
         "  - texts the project lacks (--add makes them new entries);\n"
         "  - messages whose source differs from an entry's only in line breaks or blanks\n"
         "    at its ends;\n"
         "  - fuzzy PO messages and XLIFF units that need review (--fuzzy takes them);\n"
         "  - plural messages, by name: a project holds one translation per language;\n"
         "  - PO contexts other than \"parvox #N\", inline XLIFF markup, texts the\n"
         "    project file would read back differently (a backslash before r or n), and\n"
         "    a second message for an entry.\n"
         "A line of counts follows. PO reports cannot give the message's line\n"
         "(libgettextpo does not tell it); they quote its text.\n"
         "\n"
         "FILE is refused as a whole, naming the file and line, when it does not parse,\n"
         "is larger than 32 MiB, is not UTF-8 (PO), or names another language than LANG\n"
         "(PO Language, XLIFF target-language) or a source language other than the\n"
         "project's primary one (XLIFF). PROJECT is written through a temporary file\n"
         "renamed over it, only when something changed and its text reads back as the\n"
         "same project; on any error it stays as it was. A project with a line the\n"
         "reader skips is refused (writing it would lose the line).\n"
         "\n"
         "options:\n"
         "  --add    add the texts the project lacks as new entries\n"
         "  --fuzzy  take fuzzy messages and units that need review too\n"
         "\n"
         "Exit status: 0 when the import ran (whatever it reported), 1 when FILE or\n"
         "PROJECT does not read or PROJECT cannot be written (nothing written), 2 on a\n"
         "usage error or a file that cannot be opened.\n",
         RunImport},
    };
    return commands;
}

int UsageError(std::string_view command, std::string_view message, std::ostream& err) {
    err << "parvox " << command << ": " << message << "\n"
        << "Try 'parvox " << command << " --help' for more information.\n";
    return kExitUsage;
}

}  // namespace parvox::tool
