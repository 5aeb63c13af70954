/*
 * Opens a file for reading in pieces and reads from it, raising EFOpenError or EReadError with the
 * path and the system's reason. The constructor checks the path and the kind of file, closing the
 * descriptor before it throws; Read then takes bytes from that descriptor, or from standard input
 * when "-" was allowed.
 */
#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "parvox/Streams.h"

namespace parvox::tool {

InputFile::InputFile(const std::string& path, bool standardInput) : path_(path) {
    auto fail = [&](const std::string& reason) {
        throw EFOpenError(std::string_view("Cannot open file '" + path + "': " + reason));
    };
    // Standard input is only used when the caller allowed it; otherwise "-" is opened as a file of
    // that name.
    const bool input = standardInput && path == "-";
    if (!input) {
        if (path.find('\0') != std::string::npos) fail("the path contains U+0000");
        // With O_NONBLOCK, opening a FIFO that has no writer returns at once instead of waiting.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) fail(std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(input ? STDIN_FILENO : fd_, &st) != 0) {
        const std::string reason = std::strerror(errno);
        if (fd_ >= 0) ::close(fd_);
        fail(reason);
    }
    // Standard input is refused only when it is a directory, so pipes and terminals pass.
    const char* refused = S_ISDIR(st.st_mode)              ? "it is a directory"
                          : !input && !S_ISREG(st.st_mode) ? "it is not a regular file"
                                                           : nullptr;
    if (refused != nullptr) {
        if (fd_ >= 0) ::close(fd_);
        fail(refused);
    }
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

size_t InputFile::Read(void* buffer, size_t size) {
    // A negative fd_ means standard input was chosen.
    const int fd = fd_ >= 0 ? fd_ : STDIN_FILENO;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno != EINTR) {
            throw EReadError(
                std::string_view("Cannot read file '" + path_ + "': " + std::strerror(errno)));
        }
    }
}

}  // namespace parvox::tool
