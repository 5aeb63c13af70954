// The commands of the parvox tool. Each command lives in its own file, with its help, and is
// listed once in Commands.cpp.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace parvox::tool {

// Exit codes, as command-line users expect them.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // the command ran and the answer is "no" (a file did not read)
constexpr int kExitUsage = 2;    // bad arguments, or a file that cannot be opened

struct Command {
    std::string_view name;
    std::string_view summary;  // one line for the command list
    std::string_view usage;    // the command's help text, starting with its synopsis
    // run(): the arguments after the command's name; the exit code.
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// Commands(): every command, in the order the help lists them.
const std::vector<Command>& Commands();

// Each command, defined in its own file beside its argument handling.
extern const Command kLanguagesCommand;
extern const Command kDumpCommand;
extern const Command kCheckCommand;
extern const Command kStatsCommand;
extern const Command kTextCommand;
extern const Command kExtractCommand;
extern const Command kMergeCommand;
extern const Command kExportCommand;
extern const Command kImportCommand;

// UsageError(): reports a misuse of `command` on `err`; kExitUsage.
int UsageError(std::string_view command, std::string_view message, std::ostream& err);

}  // namespace parvox::tool
