// parvox: a command-line tool for people who maintain translation projects.
#include <iostream>
#include <string>
#include <vector>

#include "Command.h"
#include "Errors.h"
#include "Printable.h"
#include "StandardOutput.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {
namespace {

// Each name is padded to 12 characters after a two-space indent, so the summaries start in one
// column.
void PrintUsage(std::ostream& out) {
    out << "usage: parvox COMMAND [ARGS...]\n"
           "       parvox COMMAND --help\n"
           "       parvox --version\n"
           "\n"
           "commands:\n";
    for (const Command& command : Commands()) {
        out << "  " << command.name << std::string(12 - command.name.size(), ' ') << command.summary
            << "\n";
    }
}

const Command* Find(std::string_view name) {
    for (const Command& command : Commands()) {
        if (command.name == name) return &command;
    }
    // Unknown names give nullptr, which every caller treats as a usage error or as "no command".
    return nullptr;
}

bool IsHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

// The order matters: version and help are checked before the first argument is looked up as a
// command, so "help" and "--help" never reach Find as command names.
int Main(const std::vector<std::string>& args) {
    if (args.empty()) {
        PrintUsage(std::cerr);
        // With no arguments the usage goes to stderr, unlike an explicit help request, which
        // prints it to stdout and succeeds.
        return kExitUsage;
    }
    if (args[0] == "--version") {
        // The version of the build, from the project's CMake version.
        std::cout << "parvox " << PARVOX_VERSION << "\n";
        return kExitOk;
    }
    if (IsHelp(args[0]) || args[0] == "help") {
        // Only "help NAME" shows that command's usage. With "--help NAME" or "-h NAME" the name is
        // ignored and the full list is printed.
        if (args.size() > 1 && args[0] == "help") {
            if (const Command* command = Find(args[1])) {
                std::cout << command->usage;
                return kExitOk;
            }
            std::cerr << "parvox: unknown command '" << PrintableUtf8(args[1]) << "'\n";
            return kExitUsage;
        }
        PrintUsage(std::cout);
        return kExitOk;
    }
    const Command* command = Find(args[0]);
    if (command == nullptr) {
        std::cerr << "parvox: unknown command '" << PrintableUtf8(args[0]) << "'\n"
                  << "Try 'parvox --help' for the list of commands.\n";
        return kExitUsage;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    for (const std::string& arg : rest) {
        // Arguments after "--" are the command's own, so a "--help" there is passed on rather than
        // answered here.
        if (arg == "--") break;
        if (IsHelp(arg)) {
            std::cout << command->usage;
            return kExitOk;
        }
    }
    // The command gets its arguments without its own name, but with any "--" still in place.
    return command->run(rest, std::cout, std::cerr);
}

// Which command the reports of the tool itself name: "parvox" or "parvox COMMAND".
std::string Who(const std::vector<std::string>& args) {
    // Names the command only when the first argument is a known command; otherwise the report says
    // just "parvox".
    if (!args.empty() && Find(args[0]) != nullptr) return "parvox " + args[0];
    return "parvox";
}

}  // namespace
}  // namespace parvox::tool

int main(int argc, char** argv) {
    using namespace parvox::tool;
    GuardStandardDescriptors();
    std::vector<std::string> args(argv + 1, argv + argc);
    StandardOutput output;
    int status;
    try {
        // Any exception escaping a command is reported with the "parvox: " prefix and turns into
        // kExitFailure.
        status = Main(args);
    } catch (const std::exception& e) {
        std::cerr << "parvox: " << PrintableError(e) << "\n";
        status = kExitFailure;
    }
    // A failed write to stdout turns success into failure, but keeps a failure status that is
    // already set.
    if (const std::string error = output.Finish(); !error.empty()) {
        std::cerr << Who(args) << ": cannot write to standard output: " << error << "\n";
        if (status == kExitOk) status = kExitFailure;
    }
    return status;
}
