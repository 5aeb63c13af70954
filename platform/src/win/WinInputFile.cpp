// Input files on Windows: opened by their UTF-16 names, so that any path the library is given
// in UTF-8 is the file the user named, whatever the ANSI code page holds.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "WideText.h"
#include "parvox/InputFile.h"
#include "parvox/Streams.h"

namespace parvox {

TInputFile::TInputFile(const std::string& path, bool standardInput) : path_(path) {
    const bool input = standardInput && path == "-";
    // The system would read the path only up to a U+0000 and so open another file.
    if (!input && path.find('\0') != std::string::npos) {
        ThrowOpenError("open", path, "the path contains U+0000");
    }
    if (input) {
        _setmode(0, _O_BINARY);
        return;
    }
    const std::wstring wide = detail::SystemPath(path);
    // Opening a directory fails with a bare "Permission denied"; say what it is instead.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ThrowOpenError("open", path, "it is a directory");
    }
    fd_ = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd_ < 0) ThrowOpenError("open", path, std::strerror(errno));
    struct _stat64 st {};
    if (_fstat64(fd_, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
        const std::string reason = std::strerror(errno);
        _close(fd_);
        ThrowOpenError("open", path,
                       (st.st_mode & _S_IFMT) != _S_IFREG && st.st_mode != 0
                           ? "it is not a regular file"
                           : reason);
    }
    size_ = static_cast<std::int64_t>(st.st_size);
}

TInputFile::~TInputFile() {
    if (fd_ >= 0) _close(fd_);
}

std::size_t TInputFile::Read(void* buffer, std::size_t size) {
    const int fd = fd_ >= 0 ? fd_ : 0;
    // _read takes an unsigned count; a caller that asks for more gets it in several reads.
    const unsigned chunk = size > 0x40000000 ? 0x40000000u : static_cast<unsigned>(size);
    const int n = _read(fd, buffer, chunk);
    if (n < 0) throw EReadError("Cannot read file '" + path_ + "': " + std::strerror(errno));
    return static_cast<std::size_t>(n);
}

}  // namespace parvox
