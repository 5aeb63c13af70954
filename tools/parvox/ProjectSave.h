// Reading a project that a command changes, and writing it back so that a failure leaves the
// file as it was, another writer's work is never overwritten, and only text that reads back as
// the same project is ever written.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "parvox/LockedFile.h"
#include "parvox/Project.h"

namespace parvox::tool {

// ReadProjectToChange(): the project in `path`. Raises EFOpenError (from the stream) when the
// file cannot be opened, and Exception naming the file when it does not read as a project or
// when the reader skips or drops a line of it: writing that project back would lose the
// line, so the message names it ("FILE:LINE: ...").
std::unique_ptr<TProject> ReadProjectToChange(const std::string& path);
// ReadProjectToChange(): the same for the content of a locked file; EFOpenError when there
// was no file.
std::unique_ptr<TProject> ReadProjectToChange(TLockedFile& file);

// WriteProjectText(): the text of `project` with its options and occurrences as the content of
// `text`. The project is freed once written, before the text is read back, so that the
// check holds one project at a time. Raises Exception naming `path` when the writer refuses
// the project or the text would not read back as the same project.
void WriteProjectText(std::unique_ptr<TProject> project, const std::string& path,
                      TMemoryStream& text);
// Bytes(): the content of `stream`, without a copy.
std::string_view Bytes(TCustomMemoryStream& stream);

// SaveProjectFile(): WriteProjectText()'s text (the project freed as there) as the new content of
// the locked file, replaced by the platform's rule (ReplaceFile.h; `force` as
// TReplaceOptions::force) while the lock is held. Raises as WriteProjectText() and
// TLockedFile::Replace() do, with the file left as it was; EFileChanged when a writer that does not
// lock changed it since it was read.
void SaveProjectFile(std::unique_ptr<TProject> project, TLockedFile& file, bool force);

}  // namespace parvox::tool
