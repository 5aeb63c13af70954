// What the commands that read project files share: their arguments, loading, and a guess at
// the encoding of a file that does not read.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "parvox/Streams.h"
#include "parvox/SysUtils.h"

namespace parvox::tool {

// FileArguments(): the FILE... arguments of `command` into `files` ("--" ends the options,
// and there are no others); kExitOk, or kExitUsage after reporting on `err`.
int FileArguments(std::string_view command, const std::vector<std::string>& args,
                  std::vector<std::string>& files, std::ostream& err);

// LoadProjectFile(): the file's bytes into `stream`; false after reporting on `err` when the
// file cannot be opened or read.
bool LoadProjectFile(std::string_view command, const std::string& file, TMemoryStream& stream,
                     std::ostream& err);

// ForeignEncoding(): "UTF-8" or "UTF-16BE" when the content looks like text in that encoding
// rather than UTF-16LE (by a byte-order mark, by where the zero bytes of ASCII characters
// stand, or by being valid UTF-8 without any zero byte); empty when it does not, or cannot
// tell. For explaining a file that does not read as a project.
std::string_view ForeignEncoding(TCustomMemoryStream& stream);

}  // namespace parvox::tool
