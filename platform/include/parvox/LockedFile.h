// A file read, changed and written back by one writer at a time.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "parvox/InputFile.h"
#include "parvox/ReplaceFile.h"
#include "parvox/Streams.h"

namespace parvox {

// Holds an exclusive advisory lock (flock) on a file from before it is read until after it is
// replaced, so that writers that lock it take turns: the second one reads what the first one
// wrote. A writer that does not lock is caught by Replace(), which checks that the file is
// still the one that was read.
//
// The lock is on the file the path names when it is taken (links followed). A writer that
// replaces the file renames a new one over that path, so after the lock is taken the path is
// checked to still name the locked file; if not, the new file is opened and locked instead.
// A file that does not exist cannot be locked: two writers that both create it are told
// apart by Replace(), which then refuses to overwrite the one that came first.
// On a file system without locks (flock fails with ENOLCK or EOPNOTSUPP) the file is read
// unlocked, and only Replace()'s check keeps another writer's work.
class TLockedFile {
public:
    // Opens `path` as TInputFile does, waits for the lock and reads the file into Content().
    // Raises EFOpenError as TInputFile does, also for a missing file and for a file larger
    // than TMemoryStream::kMaxFileSize; EReadError when reading or locking fails. With
    // `mayBeMissing`, a path that names no file, or a FIFO or character device, is neither
    // read nor locked: Exists() is false and Content() empty.
    explicit TLockedFile(const std::string& path, bool mayBeMissing = false);
    ~TLockedFile();
    TLockedFile(const TLockedFile&) = delete;
    TLockedFile& operator=(const TLockedFile&) = delete;

    const std::string& Path() const { return path_; }
    bool Exists() const { return identity_.exists; }
    // Content(): the bytes read, position 0; the caller may Clear() it once it has read them.
    TMemoryStream& Content() { return content_; }
    // SameFile(): whether `path` names the locked file (links followed).
    bool SameFile(const std::string& path) const;

    // Replace(): ReplaceFile(Path(), bytes) with the lock still held, after checking that the
    // file is still the one read. Raises as ReplaceFile() does, EFileChanged ("Cannot replace
    // file 'PATH': it changed since it was read; nothing was written") when it is not.
    void Replace(std::string_view bytes, bool force = false);

private:
    std::string path_;
    std::unique_ptr<TInputFile> file_;  // holds the lock; none when nothing was read
    TFileIdentity identity_;
    TMemoryStream content_;
};

}  // namespace parvox
