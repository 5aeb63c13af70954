// Writing a file so that the old one survives any failure: the one rule of every writer of the
// library and the tool.
//
// The rule, as ReplaceFile() applies it:
// - Symbolic links are followed: the file a link names is replaced, never the link (a link
//   whose target does not exist yet creates that target).
// - A regular file is replaced whole: the bytes go to a temporary file in the same directory
//   (".NAME.parvox-tmp-PID-XXXXXX"), which is given the old file's owner, group and mode (a
//   new file: 0666 less the umask), synced, and renamed over the file; then the directory is
//   synced. On any failure the old file is left as it was and the temporary file is removed.
//   Extended attributes and ACLs of the old file are not copied.
// - A FIFO or a character device (`/dev/null`, `/dev/stdout` when it is a pipe) is written in
//   place: it is a stream with no old content to keep, and renaming over it would put a
//   regular file in its place. A terminal is refused (the bytes are not meant for one), and a
//   FIFO that no process reads, rather than waiting for one.
// - Anything else (a directory, a socket, a block device) is refused.
// - Refused unless TReplaceOptions::force: a file the caller may not write (no w bit in its
//   mode, or no write permission for the caller), a file with other hard links (the rename
//   would leave the other names with the old content: with force they do), and a file whose
//   owner and group the caller cannot give to the new one (with force the new one is the
//   caller's).
// - When TReplaceOptions::expected is set, the file is checked just before the rename to be
//   still the one that was read (device, inode, size, modification time and an XXH3 hash of
//   its bytes; "did not exist" for a new file, checked by the rename itself); otherwise
//   nothing is written.
// - A fatal signal during the write removes the temporary file (TSignalCleanup), and each
//   call first removes the temporary files beside the target that an earlier run of any
//   process left: those whose process has ended and whose lock nobody holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parvox/Streams.h"

namespace parvox {

// A file could not be replaced: "Cannot replace file 'PATH': REASON".
class EReplaceError : public EWriteError {
public:
    using EWriteError::EWriteError;
};
// Replacing was refused for a reason that TReplaceOptions::force overrides.
class EReplaceRefused : public EReplaceError {
public:
    using EReplaceError::EReplaceError;
};
// The file is no longer the one that was read: another writer changed it meanwhile.
class EFileChanged : public EReplaceError {
public:
    using EReplaceError::EReplaceError;
};

// Which file, with which content, a writer read: what it must still find before it replaces
// the file.
struct TFileIdentity {
    bool exists = false;  // false: there was no file
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch
    std::uint64_t hash = 0;       // XXH3 of the bytes read

    // Of(): the identity of the open file `fd` whose whole content is `bytes`. Raises
    // EReadError when the file cannot be queried.
    static TFileIdentity Of(int fd, std::string_view bytes);
};

struct TReplaceOptions {
    // Replace a read-only file, a file with other hard links, or one whose owner cannot be
    // kept.
    bool force = false;
    // When set: the file must still be this one, or EFileChanged and nothing is written.
    const TFileIdentity* expected = nullptr;
};

// ReplaceFile(): `bytes` as the content of `path`, by the rule above. Raises EFOpenError for a
// path holding U+0000; EReplaceRefused, EFileChanged or EReplaceError ("Cannot replace file
// 'PATH': REASON") otherwise. On failure the file is as it was.
void ReplaceFile(const std::string& path, std::string_view bytes,
                 const TReplaceOptions& options = {});

}  // namespace parvox
