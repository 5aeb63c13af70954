// A file opened for reading the way every reader of the library and the tool opens one: a
// FIFO without a writer cannot hang it, and only regular files (or, when asked, standard
// input) are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace parvox {

class TInputFile {
public:
    // Opens `path`, or standard input for "-" when `standardInput` is set (then a pipe or a
    // terminal is read too). Raises EFOpenError "Cannot open file 'PATH': REASON" for a path
    // holding U+0000, a file that cannot be opened, a directory, or another kind of file than
    // a regular one.
    explicit TInputFile(const std::string& path, bool standardInput = false);
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    const std::string& Path() const { return path_; }
    // Descriptor(): the open file's descriptor, for locking or querying it; -1 for standard
    // input.
    int Descriptor() const { return fd_; }
    // Size(): the file's size when it was opened; -1 for standard input.
    std::int64_t Size() const { return size_; }
    // Read(): up to `size` bytes into `buffer`; 0 at the end. Raises EReadError "Cannot read
    // file 'PATH': REASON".
    std::size_t Read(void* buffer, std::size_t size);

private:
    std::string path_;
    int fd_ = -1;  // -1 for standard input
    std::int64_t size_ = -1;
};

// ThrowOpenError(): raises EFOpenError "Cannot VERB file 'PATH': REASON", a U+0000 in the path
// shown as "\0" so that the message is not cut.
[[noreturn]] void ThrowOpenError(const char* verb, const std::string& path,
                                 const std::string& reason);

}  // namespace parvox
