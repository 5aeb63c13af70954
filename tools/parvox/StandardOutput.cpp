/*
 * Sets up the tool's checked standard output. GuardStandardDescriptors is meant to run first,
 * before any file is opened. A StandardOutput then replaces std::cout's buffer for its lifetime
 * and restores the previous one when destroyed. Output gathers in a 64 KiB buffer that Drain hands
 * to write(). Drain retries interrupted writes and keeps the first error. From then on, output is
 * dropped, and Finish reports the error.
 */
#include "StandardOutput.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace parvox::tool {

namespace {

void IgnorePipeSignal(int) {}

}  // namespace

void GuardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        // F_GETFD fails with EBADF only for a closed descriptor; an open one, or any other
        // failure, is left alone.
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // open() takes the lowest free number, which is `fd` itself.
        const int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        // Lower numbers are already open by the time `fd` is reached, so `opened` should equal
        // `fd`; a different number is closed rather than kept.
        if (opened >= 0 && opened != fd) ::close(opened);
    }
    // A handler rather than SIG_IGN: an ignored signal stays ignored in the programs the tool
    // starts, a handled one does not.
    struct sigaction action {};
    action.sa_handler = IgnorePipeSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
}

StandardOutput::StandardOutput()
    : byLine_(::isatty(STDOUT_FILENO) != 0), previous_(std::cout.rdbuf(this)) {
    setp(buffer_, buffer_ + sizeof buffer_);
}

StandardOutput::~StandardOutput() {
    Drain();
    std::cout.rdbuf(previous_);
}

std::string StandardOutput::Finish() {
    std::cout.flush();
    Drain();
    return error_ == 0 ? std::string() : std::strerror(error_);
}

bool StandardOutput::Drain() {
    const char* data = pbase();
    size_t left = static_cast<size_t>(pptr() - pbase());
    // The put area is reset before writing, so the buffer is empty again even when a write fails
    // or an earlier error drops the data.
    setp(buffer_, buffer_ + sizeof buffer_);
    if (error_ != 0) return false;  // the rest of the output would have a hole
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes for a nonzero count is kept as EIO so the loop cannot spin.
            error_ = n < 0 ? errno : EIO;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

StandardOutput::int_type StandardOutput::overflow(int_type c) {
    // Called when the buffer is full or on a flush; after Drain there is room for `c`.
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    if (byLine_ && traits_type::to_char_type(c) == '\n' && !Drain()) return traits_type::eof();
    return c;
}

std::streamsize StandardOutput::xsputn(const char* data, std::streamsize size) {
    std::streamsize done = 0;
    while (done < size) {
        if (pptr() == epptr() && !Drain()) return done;
        const std::streamsize room = std::min<std::streamsize>(epptr() - pptr(), size - done);
        std::memcpy(pptr(), data + done, static_cast<size_t>(room));
        pbump(static_cast<int>(room));
        done += room;
    }
    // In line mode, the whole buffer is written when the piece holds a newline, including text
    // after it.
    if (byLine_ && std::memchr(data, '\n', static_cast<size_t>(size)) != nullptr) Drain();
    return done;
}

int StandardOutput::sync() {
    return Drain() ? 0 : -1;
}

}  // namespace parvox::tool
