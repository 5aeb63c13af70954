/*
 * Gives the commands that read project files their FILE arguments, their loading, the exit status
 * of a failed read and a guess at a file's encoding. FileArguments() sorts the arguments into
 * files. LoadProjectFile() fills a memory stream from a file, or from standard input through
 * ReadStandardInput(). ReadInputs() turns what a reading callback raises into a report and an exit
 * status. ForeignEncoding() inspects loaded bytes that did not read as a project. "-"
 * (kStandardInput) marks standard input in all of them.
 */
#include "ProjectFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#include "Command.h"
#include "Errors.h"
#include "Options.h"
#include "Printable.h"
#include "Utf8Text.h"

namespace parvox::tool {

std::string DisplayName(const std::string& file) {
    return file == kStandardInput ? std::string(kStandardInputName) : PrintableUtf8(file);
}

int FileArguments(std::string_view command, const std::vector<std::string>& args,
                  std::vector<std::string>& files, std::ostream& err, const OptionHandler& option) {
    // With no handler, `take` refuses every argument that looks like an option. A handler sees
    // only the argument at `i`, never the ones after it.
    const ArgumentOption take = [&](const std::vector<std::string>& all, size_t& i,
                                    std::string& error) { return option && option(all[i], error); };
    // A failure from SplitArguments is returned unchanged; it has already reported on `err`.
    if (int status = SplitArguments(command, args, files, err, take); status != kExitOk) {
        return status;
    }
    // Standard input has one content: a second "-" would read it as empty.
    if (std::count(files.begin(), files.end(), kStandardInput) > 1) {
        return UsageError(command, "standard input ('-') given more than once", err);
    }
    if (files.empty()) return UsageError(command, "missing FILE", err);
    return kExitOk;
}

namespace {

// ReadStandardInput(): standard input to its end into `stream`, at most kMaxFileSize bytes
// as for a file; on failure the stream is left empty.
void ReadStandardInput(TMemoryStream& stream) {
    const std::string name(kStandardInputName);
    stream.Clear();
    try {
        std::vector<char> chunk(64 * 1024);
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, chunk.data(), chunk.size());
            // A read cut short by a signal is retried rather than taken as a failure.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw EReadError("Cannot read " + name + ": " + std::strerror(errno));
            if (n == 0) break;
            // The limit is checked before writing, so the stream never grows past kMaxFileSize,
            // even by part of a chunk.
            if (stream.Size() + n > TMemoryStream::kMaxFileSize) {
                throw EReadError("Cannot read " + name + ": it holds more than " +
                                 std::to_string(TMemoryStream::kMaxFileSize) + " bytes");
            }
            stream.Write(chunk.data(), n);
        }
    } catch (...) {
        // A partial read is discarded before the exception goes on, so the caller never sees a
        // cut-off input.
        stream.Clear();
        throw;
    }
    // Rewound so the reader starts at the first byte, not at the end of what was written.
    stream.SetPosition(0);
}

}  // namespace

bool LoadProjectFile(std::string_view command, const std::string& file, TMemoryStream& stream,
                     std::ostream& err) {
    try {
        if (file == kStandardInput) {
            ReadStandardInput(stream);
        } else {
            stream.LoadFromFile(file);
        }
        return true;
    } catch (const Exception& e) {
        err << "parvox " << command << ": " << PrintableError(e) << "\n";
        return false;
    }
}

int ReadInputs(std::string_view command, std::ostream& err, const std::function<void()>& read) {
    try {
        read();
        return kExitOk;
    } catch (const EFOpenError& e) {
        err << "parvox " << command << ": " << PrintableError(e) << "\n";
        return kExitUsage;
    } catch (const std::exception& e) {
        err << "parvox " << command << ": " << PrintableError(e) << "\n";
        return kExitFailure;
    }
}

std::string_view ForeignEncoding(TCustomMemoryStream& stream) {
    const std::int64_t size = stream.Size();
    if (stream.Memory() == nullptr || size <= 0) return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(stream.Memory());
    const auto n = static_cast<size_t>(size);
    // A UTF-16LE byte-order mark means the expected encoding, so there is nothing foreign to name.
    if (n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return {};
    if (n >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return "UTF-16BE";
    if (n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return "UTF-8";
    // ASCII characters, which every project's keys are, have their zero byte second in
    // UTF-16LE and first in UTF-16BE; UTF-8 has none.
    size_t evenZeros = 0, oddZeros = 0;
    for (size_t i = 0; i < n; ++i) {
        // Zero bytes are counted by the parity of their offset. "ab" in UTF-16BE is 00 61 00 62:
        // two even zeros and no odd ones. In UTF-16LE it is 61 00 62 00: two odd zeros, which
        // gives no guess.
        if (bytes[i] == 0) ++(i % 2 == 0 ? evenZeros : oddZeros);
    }
    // Demanding more than twice as many even zeros as odd ones leaves room for a few stray zeros.
    if (evenZeros > 2 * oddZeros) return "UTF-16BE";
    // UTF-8 is named only when no zero byte appears at all and the whole content is valid UTF-8.
    if (evenZeros + oddZeros == 0 && IsUtf8({reinterpret_cast<const char*>(bytes), n})) {
        return "UTF-8";
    }
    return {};
}

}  // namespace parvox::tool
