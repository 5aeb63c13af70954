// A file that a command reads in pieces, bounding the memory it takes: opened as the
// platform's TMemoryStream::LoadFromFile opens one, so that a FIFO without a writer cannot
// hang the tool and only regular files are read.
#pragma once

#include <cstddef>
#include <string>

namespace parvox::tool {

class InputFile {
public:
    // Opens `path`, or standard input for "-" when `standardInput` is set (then a pipe or a
    // terminal is read too). Raises EFOpenError "Cannot open file 'PATH': REASON" for a path
    // holding U+0000, a file that cannot be opened, a directory, or another kind of file than
    // a regular one.
    InputFile(const std::string& path, bool standardInput);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Read(): up to `size` bytes into `buffer`; 0 at the end. Raises EReadError "Cannot read
    // file 'PATH': REASON".
    size_t Read(void* buffer, size_t size);

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace parvox::tool
