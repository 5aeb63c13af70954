#include "ProjectSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace parvox::tool {

namespace {

// Keeps the first line the reader skips or drops: any of them is text a rewrite would lose.
class FirstSkip : public IProjectReadObserver {
public:
    void Skipped(const TSkippedLine& line) override {
        if (!first_) first_ = First{line.reason, line.line};
    }
    struct First {
        TSkipReason reason;
        std::int64_t line;
    };
    const std::optional<First>& first() const { return first_; }

private:
    std::optional<First> first_;
};

const char* Why(TSkipReason reason) {
    switch (reason) {
        case TSkipReason::OutsideSection:
            return "outside any section";
        case TSkipReason::UnknownKey:
            return "no key of its section";
        case TSkipReason::BlankValue:
            return "nothing after the key";
        case TSkipReason::BadLanguageId:
            return "the language ID is not two characters";
        case TSkipReason::UnknownLanguage:
            return "a language the host's catalogue lacks";
        case TSkipReason::Overridden:
            return "a later line sets the same value";
        case TSkipReason::BeforeFirstEntry:
            return "before the first entry";
        case TSkipReason::BadOccurrence:
            return "the occurrence does not parse";
        case TSkipReason::EntryDropped:
            return "an entry without a translation line";
        case TSkipReason::CutAtZero:
            return "text after U+0000";
        case TSkipReason::OddLastByte:
            return "a lone last byte";
    }
    return "skipped";
}

[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw Exception(std::string_view(path + ": " + message));
}

// Closes a descriptor and removes the temporary file it belongs to, unless released.
class TempFile {
public:
    TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Close(): closes the descriptor; false with errno set when that fails.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void Release() { path_.clear(); }

private:
    int fd_;
    std::string path_;
};

std::string Errno() {
    return std::strerror(errno);
}

}  // namespace

std::unique_ptr<TProject> ReadProjectToChange(const std::string& path) {
    TMemoryStream stream;
    stream.LoadFromFile(path);
    FirstSkip skips;
    std::unique_ptr<TProject> project;
    try {
        project = std::make_unique<TProject>(stream, &skips);
    } catch (const std::exception& e) {
        Fail(path, e.what());
    }
    if (const auto& first = skips.first()) {
        Fail(path + ":" + std::to_string(first->line),
             std::string("the reader skips this line (") + Why(first->reason) +
                 "), so writing the project would lose it; 'parvox check' lists every such line");
    }
    return project;
}

void SaveProjectFile(TProject& project, const std::string& path) {
    TMemoryStream text;
    try {
        project.Save(text, true);
    } catch (const std::exception& e) {
        Fail(path, e.what());
    }
    // The text must read back as the project just written: a value the reader would take
    // apart differently (a file name with a blank in an occurrence) would be lost otherwise.
    bool same = false;
    try {
        TProject back(text);
        TMemoryStream again;
        back.Save(again, true);
        same = again.Size() == text.Size() &&
               std::memcmp(again.Memory(), text.Memory(), static_cast<size_t>(text.Size())) == 0;
    } catch (const std::exception& e) {
        Fail(path, std::string("the project would not read back: ") + e.what());
    }
    if (!same) Fail(path, "the project would not read back as written; nothing was written");

    // Links are followed, so that the project they name is replaced rather than the link.
    std::error_code error;
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(target, error)) {
        target = std::filesystem::canonical(target, error);
        if (error) Fail(path, error.message());
    }
    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string pattern = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) Fail(path, "cannot create a temporary file beside it: " + Errno());
    TempFile temp(fd, pattern);

    struct stat existing {};
    mode_t mode;
    if (::stat(target.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(temp.fd(), mode) != 0) Fail(path, "cannot set permissions: " + Errno());

    const auto* bytes = reinterpret_cast<const char*>(text.Memory());
    size_t left = static_cast<size_t>(text.Size());
    while (left > 0) {
        const ssize_t written = ::write(temp.fd(), bytes, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail(path, "cannot write: " + Errno());
        }
        bytes += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(temp.fd()) != 0) Fail(path, "cannot write: " + Errno());
    if (!temp.Close()) Fail(path, "cannot write: " + Errno());
    if (::rename(temp.path().c_str(), target.c_str()) != 0) {
        Fail(path, "cannot replace the file: " + Errno());
    }
    temp.Release();
}

}  // namespace parvox::tool
