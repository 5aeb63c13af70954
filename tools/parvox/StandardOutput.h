// Standard output as the tool writes it: every write checked, so that output that is lost (a
// full disk, a closed descriptor, a reader that went away) ends the tool with an error rather
// than with success.
#pragma once

#include <streambuf>
#include <string>

namespace parvox::tool {

// GuardStandardDescriptors(): makes sure descriptors 0, 1 and 2 are open before anything else
// is: one the caller closed is opened on /dev/null the wrong way round, so that the files the
// tool opens never take its number (the tool's output would land in them) and every write to
// it fails with EBADF. Also has SIGPIPE caught rather than fatal, so that a write to a pipe
// nobody reads fails with EPIPE and is reported; programs the tool starts get the default
// action back.
void GuardStandardDescriptors();

// While it exists, std::cout writes through it to descriptor 1, and the first error of a write
// is kept. Output to a terminal is written at each line's end, as it is made.
class StandardOutput : public std::streambuf {
public:
    StandardOutput();
    ~StandardOutput() override;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Finish(): writes what is buffered; the system's message for the first write that failed,
    // empty when every write succeeded.
    std::string Finish();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

private:
    bool Drain();

    char buffer_[1 << 16];
    int error_ = 0;  // errno of the first failed write
    bool byLine_;    // a terminal: each line written as it ends
    std::streambuf* previous_;
};

}  // namespace parvox::tool
