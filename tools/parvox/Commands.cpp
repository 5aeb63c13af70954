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
         "Reads the project text in FILE and prints it as one JSON object (ASCII only).\n"
         "On success the object has \"ok\": true and the project's values; when the file\n"
         "does not read as a project, {\"ok\": false, \"error\": MESSAGE} and exit status 1.\n"
         "\n"
         "options:\n"
         "  --pretty   indent the JSON by two spaces per level\n"
         "  -h, --help show this help\n",
         RunDump},
        {"check", "report problems in project files",
         "usage: parvox check FILE...\n"
         "\n"
         "Reads each project file and prints one line per problem, starting with the\n"
         "file name (and \":LINE\" when it is about one line):\n"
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
         "    translation is missing when it is blank or equals the source text; the\n"
         "    primary language does not count);\n"
         "  - a source text that appears more than once;\n"
         "  - different source texts with the same hash;\n"
         "  - a value that the writer would refuse to save.\n"
         "Each kind of skipped line, and the unknown languages, are shown ten at most,\n"
         "then counted. Text from the file is printed with control characters and\n"
         "bidirectional marks written as \\uXXXX.\n"
         "\n"
         "Exit status: 0 when nothing was found, 1 when something was, 2 on a usage\n"
         "error or a file that cannot be opened.\n",
         RunCheck},
        {"stats", "show how far projects are translated",
         "usage: parvox stats FILE...\n"
         "\n"
         "Prints a table with one row per project file and language: the number of\n"
         "entries, how many have a translation in that language, and the share. A\n"
         "translation counts when it is not blank and differs from the source text, as\n"
         "for 'parvox check'; the primary language, marked \"(primary)\", never misses one.\n"
         "\n"
         "Exit status: 0 when every file was read, 1 when a file does not read as a\n"
         "project (reported on stderr), 2 on a usage error or a file that cannot be\n"
         "opened.\n",
         RunStats},
    };
    return commands;
}

int UsageError(std::string_view command, std::string_view message, std::ostream& err) {
    err << "parvox " << command << ": " << message << "\n"
        << "Try 'parvox " << command << " --help' for more information.\n";
    return kExitUsage;
}

}  // namespace parvox::tool
