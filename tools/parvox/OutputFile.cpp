/*
 * Builds the --force and output option callbacks, and writes a command's bytes either through
 * ReplaceFile or to standard output, which is refused when it is a terminal. WriteError turns an
 * exception from that write into one report line, adding a hint when a refused replacement could
 * be forced.
 */
#include "OutputFile.h"

#include <unistd.h>

#include <ostream>

#include "Errors.h"
#include "parvox/ReplaceFile.h"

namespace parvox::tool {

ArgumentOption ForceOption(bool& force) {
    // Only the exact argument matches; "--force=yes" is not taken and ends as an unknown option.
    return [&force](const std::vector<std::string>& args, size_t& i, std::string&) {
        if (args[i] != "--force") return false;
        force = true;
        return true;
    };
}

ArgumentOption OutputOptions(std::optional<std::string>& output, bool& force) {
    return [output = OutputOption(output), force = ForceOption(force)](
               const std::vector<std::string>& args, size_t& i, std::string& error) {
        // The output option is tried first, and || stops there when it claims the argument, so the
        // force option only sees arguments it did not take.
        return output(args, i, error) || force(args, i, error);
    };
}

void WriteOutputFile(const std::string& path, std::string_view bytes, bool force,
                     std::ostream& out) {
    if (path != kStandardOutput) {
        TReplaceOptions options;
        options.force = force;
        ReplaceFile(path, bytes, options);
        return;
    }
    // This tests the process's standard output descriptor, not `out`, so the check holds whatever
    // stream is passed.
    if (::isatty(STDOUT_FILENO)) {
        throw Exception(std::string_view(
            "Standard output is a terminal: redirect it to a file or a pipe, or give -o FILE"));
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string WriteError(const std::exception& e) {
    std::string line = PrintableError(e);
    // Only EReplaceRefused gets the hint; every other write error gets the bare line.
    if (dynamic_cast<const EReplaceRefused*>(&e) != nullptr) line += " (--force replaces it)";
    return line;
}

}  // namespace parvox::tool
