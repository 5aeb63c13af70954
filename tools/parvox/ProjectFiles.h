// What the commands that read project files share: their arguments, loading, reporting a
// failed read, and a guess at the encoding of a file that does not read.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "parvox/Streams.h"
#include "parvox/SysUtils.h"

namespace parvox::tool {

// The FILE argument that stands for standard input, and the name reports give it.
inline constexpr std::string_view kStandardInput = "-";
inline constexpr std::string_view kStandardInputName = "<stdin>";

// DisplayName(): how reports name the FILE argument `file`: "<stdin>" for "-", else as given,
// escaped as Printable() escapes text for the terminal.
std::string DisplayName(const std::string& file);

// OptionHandler: offered each argument that looks like an option; returns false when it is
// not one of the command's, true when it is (with `error` set when its value is wrong).
using OptionHandler = std::function<bool(const std::string& arg, std::string& error)>;

// FileArguments(): the FILE... arguments of `command` into `files`. "--" ends the options;
// "-" is standard input, at most once. The other arguments starting with "-" go to `option`
// (none without it). kExitOk, or kExitUsage after reporting on `err`.
int FileArguments(std::string_view command, const std::vector<std::string>& args,
                  std::vector<std::string>& files, std::ostream& err,
                  const OptionHandler& option = nullptr);

// LoadProjectFile(): the bytes of `file` (standard input for "-", read to its end) into
// `stream`; false after reporting on `err` when the file cannot be opened or read, or holds
// more than TMemoryStream::kMaxFileSize bytes.
bool LoadProjectFile(std::string_view command, const std::string& file, TMemoryStream& stream,
                     std::ostream& err);

// ReadInputs(): runs `read`, which reads the files a command takes in; kExitOk when it returns.
// When it raises, reports "parvox COMMAND: " and the error chain on `err`, and gives
// kExitUsage for a file that cannot be opened (EFOpenError), kExitFailure for any other
// failure (a file that cannot be read or does not read as what it should be).
int ReadInputs(std::string_view command, std::ostream& err, const std::function<void()>& read);

// ForeignEncoding(): "UTF-8" or "UTF-16BE" when the content looks like text in that encoding
// rather than UTF-16LE (by a byte-order mark, by where the zero bytes of ASCII characters
// stand, or by being valid UTF-8 without any zero byte); empty when it does not, or cannot
// tell. For explaining a file that does not read as a project.
std::string_view ForeignEncoding(TCustomMemoryStream& stream);

}  // namespace parvox::tool
