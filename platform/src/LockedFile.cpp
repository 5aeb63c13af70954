#include "parvox/LockedFile.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "parvox/InputFile.h"

namespace parvox {

namespace {

// NamesFile(): whether `path` names the file `st` describes (links followed).
bool NamesFile(const std::string& path, const struct stat& st) {
    struct stat named {};
    return ::stat(path.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
           named.st_ino == st.st_ino;
}

}  // namespace

TLockedFile::TLockedFile(const std::string& path, bool mayBeMissing) : path_(path) {
    for (;;) {
        if (mayBeMissing && path.find('\0') == std::string::npos) {
            // No regular file to read: nothing to lock, and Replace() creates one or writes
            // the stream in place, as ReplaceFile() does.
            struct stat st {};
            const int found = ::stat(path.c_str(), &st);
            if ((found != 0 && errno == ENOENT) ||
                (found == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)))) {
                return;
            }
        }
        auto file = std::make_unique<TInputFile>(path);
        while (::flock(file->Descriptor(), LOCK_EX) != 0) {
            // A file system without locks: the check before the rename still refuses to
            // overwrite another writer's work, though the writers no longer take turns.
            if (errno == ENOLCK || errno == EOPNOTSUPP) break;
            if (errno != EINTR) {
                throw EReadError("Cannot lock file '" + path + "': " + std::strerror(errno));
            }
        }
        // A writer that held the lock before may have renamed a new file over the path:
        // that one is the project now.
        struct stat locked {};
        if (::fstat(file->Descriptor(), &locked) != 0) {
            throw EReadError("Cannot read file '" + path + "': " + std::strerror(errno));
        }
        if (!NamesFile(path, locked)) continue;
        content_.LoadFromFile(*file);
        identity_ = TFileIdentity::Of(
            file->Descriptor(), std::string_view(reinterpret_cast<const char*>(content_.Memory()),
                                                 static_cast<size_t>(content_.Size())));
        file_ = std::move(file);
        return;
    }
}

TLockedFile::~TLockedFile() = default;

bool TLockedFile::SameFile(const std::string& path) const {
    if (!file_) return false;
    struct stat locked {};
    return ::fstat(file_->Descriptor(), &locked) == 0 && NamesFile(path, locked);
}

void TLockedFile::Replace(std::string_view bytes, bool force) {
    TReplaceOptions options;
    options.force = force;
    options.expected = &identity_;
    ReplaceFile(path_, bytes, options);
}

}  // namespace parvox
