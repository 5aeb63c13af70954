// The commands of the parvox tool. Each command lives in its own file and is listed once in
// Commands.cpp.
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

int RunLanguages(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunDump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunText(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunExtract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// UsageError(): reports a misuse of `command` on `err`; kExitUsage.
int UsageError(std::string_view command, std::string_view message, std::ostream& err);

}  // namespace parvox::tool
