/*
 * Gathers every command into one list and prints the two-line complaint that commands return
 * through, with kExitUsage, when their arguments are wrong.
 */
#include <ostream>

#include "Command.h"

namespace parvox::tool {

const std::vector<Command>& Commands() {
    // A function-local static is built on the first call, not at start-up when the commands
    // defined in other files may not yet be set.
    static const std::vector<Command> commands = {
        kLanguagesCommand, kDumpCommand,  kCheckCommand,  kStatsCommand,  kTextCommand,
        kExtractCommand,   kMergeCommand, kExportCommand, kImportCommand,
    };
    return commands;
}

int UsageError(std::string_view command, std::string_view message, std::ostream& err) {
    err << "parvox " << command << ": " << message << "\n"
        << "Try 'parvox " << command << " --help' for more information.\n";
    return kExitUsage;
}

}  // namespace parvox::tool
