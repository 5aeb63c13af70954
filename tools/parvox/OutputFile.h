// Where a command's output goes: a file, replaced by the platform's rule (ReplaceFile.h), or
// standard output for "-"; and how a failure to write it is reported.
#pragma once

#include <exception>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "Options.h"

namespace parvox::tool {

// The OUT argument that stands for standard output.
inline constexpr std::string_view kStandardOutput = "-";

// ForceOption(): the option "--force" into `force`: replace a read-only file, one with other
// hard links, or one whose owner cannot be kept.
ArgumentOption ForceOption(bool& force);
// OutputOptions(): OutputOption(output) and ForceOption(force), for a command that writes OUT.
ArgumentOption OutputOptions(std::optional<std::string>& output, bool& force);

// WriteOutputFile(): `bytes` to `out` when `path` is "-", else as the content of `path` by
// ReplaceFile(). Raises EReplaceError and its kin as ReplaceFile() does, and Exception when
// `path` is "-" and standard output is a terminal (`bytes` are not text for one).
void WriteOutputFile(const std::string& path, std::string_view bytes, bool force,
                     std::ostream& out);

// WriteError(): the one line that reports `e`, raised while writing a file: the error chain,
// escaped, with a hint at --force when that option would have let the write happen.
std::string WriteError(const std::exception& e);

}  // namespace parvox::tool
