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
    };
    return commands;
}

int UsageError(std::string_view command, std::string_view message, std::ostream& err) {
    err << "parvox " << command << ": " << message << "\n"
        << "Try 'parvox " << command << " --help' for more information.\n";
    return kExitUsage;
}

}  // namespace parvox::tool
