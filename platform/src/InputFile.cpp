#include "parvox/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "parvox/Streams.h"

namespace parvox {

TInputFile::TInputFile(const std::string& path, bool standardInput) : path_(path) {
    const bool input = standardInput && path == "-";
    // The system would read the path only up to a U+0000 and so open another file.
    if (!input && path.find('\0') != std::string::npos) {
        ThrowOpenError("open", path, "the path contains U+0000");
    }
    if (!input) {
        // O_NONBLOCK so that opening a FIFO without a writer cannot hang; non-regular files
        // are refused right after, before anything is read.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) ThrowOpenError("open", path, std::strerror(errno));
    }
    auto fail = [&](const std::string& reason) {
        if (fd_ >= 0) ::close(fd_);
        ThrowOpenError("open", path, reason);
    };
    struct stat st {};
    if (::fstat(input ? STDIN_FILENO : fd_, &st) != 0) fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) fail("it is a directory");
    if (!input && !S_ISREG(st.st_mode)) fail("it is not a regular file");
    if (!input) size_ = static_cast<std::int64_t>(st.st_size);
}

TInputFile::~TInputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t TInputFile::Read(void* buffer, std::size_t size) {
    const int fd = fd_ >= 0 ? fd_ : STDIN_FILENO;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) {
            throw EReadError("Cannot read file '" + path_ + "': " + std::strerror(errno));
        }
    }
}

}  // namespace parvox
