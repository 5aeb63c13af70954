#include "GettextSession.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Errors.h"

// libgettextpo 0.21 frees neither the context of a message nor the texts of some parse
// errors. Sanitizer builds are told that these leaks are the library's; elsewhere this is
// never called.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgettextpo\n";
}
// ...without a table of the suppressions used on every exit.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace parvox::tool {

namespace {

// A file in memory with a path (/proc/self/fd/N), for a library that opens files by name.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("parvox-po", MFD_CLOEXEC)) {
        if (fd_ < 0) Fail("parvox", std::string("cannot create a file in memory: ") + Error());
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) Fail("parvox", std::string("cannot write a file in memory: ") + Error());
            bytes.remove_prefix(static_cast<size_t>(n));
        }
    }

    std::string ReadAll() const {
        struct stat info {};
        if (::fstat(fd_, &info) != 0) Fail("parvox", Error());
        std::string out(static_cast<size_t>(info.st_size), '\0');
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n =
                ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) Fail("parvox", std::string("cannot read a file in memory: ") + Error());
            done += static_cast<size_t>(n);
        }
        return out;
    }

private:
    static const char* Error() { return std::strerror(errno); }
    int fd_;
};

std::mutex gSessionMutex;
GettextErrors* gCurrentErrors = nullptr;  // the running session's; guarded by gSessionMutex

void Record(int severity, const char* filename, size_t lineno, const char* text) {
    if (severity == PO_SEVERITY_WARNING || gCurrentErrors == nullptr) return;
    GettextErrors& errors = *gCurrentErrors;
    if (errors.count++ == 0) {
        errors.line =
            filename != nullptr && lineno != static_cast<size_t>(-1) ? std::int64_t(lineno) : 0;
        errors.text = text != nullptr ? text : "error";
        // Multi-line texts end in a line break; one line reads better in a report.
        while (!errors.text.empty() && errors.text.back() == '\n') errors.text.pop_back();
        for (char& c : errors.text) {
            if (c == '\n') c = ' ';
        }
    }
}

void XError(int severity, po_message_t, const char* filename, size_t lineno, size_t, int,
            const char* text) {
    Record(severity, filename, lineno, text);
}

void XError2(int severity, po_message_t, const char* filename1, size_t lineno1, size_t, int,
             const char* text1, po_message_t, const char*, size_t, size_t, int, const char*) {
    Record(severity, filename1, lineno1, text1);
}

const po_xerror_handler kHandler = {XError, XError2};

}  // namespace

GettextSession::GettextSession() : lock_(gSessionMutex) {
    gCurrentErrors = &errors_;
}

GettextSession::~GettextSession() {
    gCurrentErrors = nullptr;
}

PoFile GettextSession::Read(std::string_view text) {
    MemoryFile in;
    in.Write(text);
    return PoFile(po_file_read(in.Path().c_str(), &kHandler));
}

PoFile GettextSession::Read(std::string&& text) {
    MemoryFile in;
    in.Write(text);
    std::string().swap(text);
    return PoFile(po_file_read(in.Path().c_str(), &kHandler));
}

std::string GettextSession::Write(po_file_t file) {
    MemoryFile out;
    po_file_write(file, out.Path().c_str(), &kHandler);
    return out.ReadAll();
}

}  // namespace parvox::tool
