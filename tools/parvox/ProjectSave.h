// Reading a project that a command changes, and writing it back so that a failure leaves the
// file as it was and only text that reads back as the same project is ever written.
#pragma once

#include <memory>
#include <string>

#include "parvox/Project.h"

namespace parvox::tool {

// ReadProjectToChange(): the project in `path`. Raises EFOpenError (from the stream) when the
// file cannot be opened, and Exception naming the file when it does not read as a project or
// when the reader skips or drops a line of it: writing that project back would lose the
// line, so the message names it ("FILE:LINE: ...").
std::unique_ptr<TProject> ReadProjectToChange(const std::string& path);

// SaveProjectFile(): writes `project` with its options and occurrences to `path`, through a
// temporary file in the same directory that is renamed over it (keeping an existing file's
// permissions). Raises Exception naming the file, with `path` left as it was, when the writer
// refuses the project, when the text would not read back as the same project, or when
// writing fails.
void SaveProjectFile(TProject& project, const std::string& path);

}  // namespace parvox::tool
