#include "parvox/ReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "FileDescriptor.h"
#include "parvox/InputFile.h"
#include "parvox/SignalCleanup.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace parvox {

namespace {

using detail::FileDescriptor;

std::string Errno() {
    return std::strerror(errno);
}

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw EReplaceError("Cannot replace file '" + path + "': " + reason);
}

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
    throw EReplaceRefused("Cannot replace file '" + path + "': " + reason);
}

[[noreturn]] void Changed(const std::string& path) {
    throw EFileChanged("Cannot replace file '" + path +
                       "': it changed since it was read; nothing was written");
}

std::int64_t ModifiedNs(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// WriteAll(): false with errno set when a write fails.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// ResolveLinks(): the path of the file that `path` names once the symbolic links of its last
// component are followed; the path itself when it is no link or names nothing yet. The
// directories above stay as they are written: the temporary file goes beside the file, in
// whichever directory that is.
std::string ResolveLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target);
        if (n < 0) Fail(path, Errno());
        if (static_cast<size_t>(n) == sizeof target) Fail(path, std::strerror(ENAMETOOLONG));
        const std::filesystem::path link(std::string(target, static_cast<size_t>(n)));
        current = link.is_absolute()
                      ? link.string()
                      : (std::filesystem::path(current).parent_path() / link).string();
    }
    Fail(path, std::strerror(ELOOP));
}

std::string DirectoryOf(const std::string& target) {
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// The start of the names of the temporary files for `target`: ".NAME.parvox-tmp-", followed
// by the writer's process ID, "-" and six random characters. The name is cut so that the
// whole stays within the system's limit for one name.
std::string TempPrefix(const std::string& target) {
    std::string name = std::filesystem::path(target).filename().string();
    if (name.size() > 200) name.resize(200);
    return "." + name + ".parvox-tmp-";
}

// RemoveStaleTemps(): removes the temporary files of `prefix` in `directory` that a writer
// left behind when it was killed. A writer's own file is locked (flock) from just after it is
// created until it is renamed; between those two steps only its process ID tells that it is
// in use. So a file is taken for stale only when both say so: its process is gone and its
// lock is free. A process ID reused by another process keeps a file a while longer, which is
// the safe side.
void RemoveStaleTemps(const std::string& directory, const std::string& prefix) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
    if (!dir) return;
    const int dirFd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!LeftByEndedProcess(entry->d_name, prefix)) continue;
        const FileDescriptor fd(
            ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        struct stat opened {
        }, named{};
        if (::fstat(fd.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            ::unlinkat(dirFd, entry->d_name, 0);
        }
    }
}

// A temporary file beside the target, locked and registered for removal on a fatal signal
// while it exists; removed when its owner goes unless Keep() was called after the rename.
class TempFile {
public:
    TempFile(const std::string& directory, const std::string& prefix, mode_t mode,
             const std::string& shownPath) {
        const std::string stem =
            (std::filesystem::path(directory) / (prefix + std::to_string(::getpid()) + "-"))
                .string();
        // Until the file is registered, a fatal signal would leave it behind.
        const TDeferFatalSignals deferred;
        static constexpr char kLetters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            unsigned char random[6] = {};
            if (::getrandom(random, sizeof random, 0) != sizeof random) break;
            std::string name = stem;
            for (const unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
            fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ >= 0) {
                path_ = std::move(name);
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (fd_ < 0) Fail(shownPath, "cannot create a temporary file beside it: " + Errno());
        ::flock(fd_, LOCK_EX | LOCK_NB);
        cleanup_.emplace(path_);
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int Descriptor() const { return fd_; }
    const std::string& Path() const { return path_; }
    // Close(): false with errno set when closing reports an error (of a delayed write).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    // Keep(): the file has its final name now; nothing to remove.
    void Keep() {
        path_.clear();
        cleanup_.reset();
    }

private:
    int fd_ = -1;
    std::string path_;
    std::optional<TSignalCleanup> cleanup_;
};

// StillTheSame(): whether `target` is the file `expected` describes, content included.
bool StillTheSame(const std::string& target, const TFileIdentity& expected) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_dev != expected.device || st.st_ino != expected.inode ||
        st.st_size != expected.size || ModifiedNs(st) != expected.modifiedNs) {
        return false;
    }
    // Size and time alone miss a change within the time's resolution; the bytes do not.
    const FileDescriptor fd(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return false;
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(),
                                                                                XXH3_freeState);
    if (!state || XXH3_64bits_reset(state.get()) != XXH_OK) return false;
    std::int64_t total = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        total += n;
        if (total > expected.size) return false;
        XXH3_64bits_update(state.get(), buffer, static_cast<size_t>(n));
    }
    return total == expected.size && XXH3_64bits_digest(state.get()) == expected.hash;
}

// WriteInPlace(): `bytes` written into the FIFO or character device `path` names.
void WriteInPlace(const std::string& path, std::string_view bytes) {
    // O_NONBLOCK: a FIFO that no process reads is refused rather than waited for.
    const FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) Fail(path, errno == ENXIO ? "it is a FIFO that no process reads" : Errno());
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) Fail(path, Errno());
    if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) Fail(path, "it is not a regular file");
    if (::isatty(fd.get())) Fail(path, "it is a terminal");
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) Fail(path, Errno());
    if (!WriteAll(fd.get(), bytes)) Fail(path, "cannot write: " + Errno());
}

// RenameNew(): `from` renamed to `to` only if `to` does not exist; false when it does.
bool RenameNew(const std::string& from, const std::string& to, const std::string& path) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) Fail(path, Errno());
    // A file system without the flag: the check and the rename are two steps there.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return false;
    if (::rename(from.c_str(), to.c_str()) != 0) Fail(path, Errno());
    return true;
}

}  // namespace

TFileIdentity TFileIdentity::Of(int fd, std::string_view bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw EReadError(std::string("Cannot query file: ") + Errno());
    TFileIdentity identity;
    identity.exists = true;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modifiedNs = ModifiedNs(st);
    identity.hash = XXH3_64bits(bytes.data(), bytes.size());
    return identity;
}

void ReplaceFile(const std::string& path, std::string_view bytes, const TReplaceOptions& options) {
    // The system would read the path only up to a U+0000 and so write another file.
    if (path.find('\0') != std::string::npos) {
        ThrowOpenError("create", path, "the path contains U+0000");
    }
    const TFileIdentity* expected = options.expected;
    // The kind of file comes from the system's own following of the links, which also knows
    // the links of /proc (/dev/stdout names a pipe or a terminal that has no path).
    struct stat existing {};
    bool exists = ::stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) Fail(path, Errno());
    if (expected != nullptr && expected->exists && !exists) Changed(path);

    if (exists && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) Fail(path, "it is a directory");
        if (!S_ISFIFO(existing.st_mode) && !S_ISCHR(existing.st_mode)) {
            Fail(path, "it is not a regular file");
        }
        if (expected != nullptr && expected->exists) Changed(path);
        WriteInPlace(path, bytes);
        return;
    }
    // A regular file, or none: the temporary file goes beside the file the links name.
    const std::string target = ResolveLinks(path);
    exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) Fail(path, Errno());
    if (exists && !S_ISREG(existing.st_mode)) Changed(path);
    if (expected != nullptr && !expected->exists && exists) Changed(path);
    if (exists && !options.force) {
        // The mode is asked first: the superuser may write anything, but a file without any
        // w bit was made read-only on purpose.
        if ((existing.st_mode & 0222) == 0 ||
            (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)) {
            Refuse(path, "it is read-only");
        }
        if (existing.st_nlink > 1) {
            const auto others = existing.st_nlink - 1;
            Refuse(path, "it has " + std::to_string(others) +
                             (others == 1 ? " other hard link" : " other hard links") +
                             ", which would keep the old content");
        }
    }

    const std::string directory = DirectoryOf(target);
    const std::string prefix = TempPrefix(target);
    RemoveStaleTemps(directory, prefix);
    // An existing file's mode is set below; until then nobody else may read the bytes.
    TempFile temp(directory, prefix, exists ? 0600 : 0666, path);
    if (exists) {
        struct stat mine {};
        if (::fstat(temp.Descriptor(), &mine) != 0) Fail(path, Errno());
        if ((mine.st_uid != existing.st_uid || mine.st_gid != existing.st_gid) &&
            ::fchown(temp.Descriptor(), existing.st_uid, existing.st_gid) != 0 && !options.force) {
            Refuse(path, "its owner and group cannot be kept: " + Errno());
        }
        // After the owner: changing it clears the set-user-ID and set-group-ID bits.
        if (::fchmod(temp.Descriptor(), existing.st_mode & 07777) != 0) {
            Fail(path, "cannot set its mode: " + Errno());
        }
    }
    if (!WriteAll(temp.Descriptor(), bytes) || ::fsync(temp.Descriptor()) != 0 || !temp.Close()) {
        Fail(path, "cannot write: " + Errno());
    }

    if (expected != nullptr && !expected->exists) {
        if (!RenameNew(temp.Path(), target, path)) Changed(path);
    } else {
        if (expected != nullptr && !StillTheSame(target, *expected)) Changed(path);
        if (::rename(temp.Path().c_str(), target.c_str()) != 0) Fail(path, Errno());
    }
    temp.Keep();
    // The rename is durable once the directory is; a file system that cannot sync a
    // directory (EINVAL) has nothing to sync.
    const FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace parvox
