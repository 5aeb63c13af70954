// What the commands that read project files share: their arguments, loading, the lines of
// the raw text, and a guess at the encoding of a file that does not read.
#pragma once

#include <functional>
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

// ForEachProjectLine(): calls `onLine` with each non-empty line of the UTF-16LE content as
// the reader sees it (one leading byte-order mark skipped, content cut at its first U+0000,
// a last line without CR LF included, a lone last byte ignored) and its line number, which
// counts every CR LF from 1.
void ForEachProjectLine(TCustomMemoryStream& stream,
                        const std::function<void(StringView line, int lineNo)>& onLine);

// ForeignEncoding(): "UTF-8" or "UTF-16BE" when the content looks like text in that encoding
// rather than UTF-16LE (by a byte-order mark, by where the zero bytes of ASCII characters
// stand, or by being valid UTF-8 without any zero byte); empty when it does not, or cannot
// tell. For explaining a file that does not read as a project.
std::string_view ForeignEncoding(TCustomMemoryStream& stream);

}  // namespace parvox::tool
