#include "SourceScan.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "Exchange.h"
#include "PoFormat.h"
#include "ScratchDirectory.h"
#include "Utf8Text.h"
#include "parvox/InputFile.h"

namespace parvox::tool {

namespace {

// What of xgettext's error stream is kept: its first distinct lines, each cut after so many
// bytes. A source can make it write a warning per line, hundreds of megabytes in all.
constexpr size_t kShownLines = 20;
constexpr size_t kLineBytes = 300;

[[noreturn]] void Fail(const std::string& message) {
    throw Exception(std::string_view(message));
}

// The index N of a file name "sN" that xgettext was given; `count` when it is no such name.
size_t SourceIndex(std::string_view name, size_t count) {
    if (name.size() < 2 || name.size() > 10 || name[0] != 's' ||
        name.find_first_not_of("0123456789", 1) != std::string_view::npos) {
        return count;
    }
    const size_t n = std::stoul(std::string(name.substr(1)));
    return n < count ? n : count;
}

// xgettext's error stream, summarised as it comes: the first kShownLines distinct lines, with
// the names of the sources put back for "sN", and a count of the rest.
class ErrorSummary {
public:
    explicit ErrorSummary(const std::vector<std::string>& files) : files_(files) {}

    void Add(std::string_view bytes) {
        while (!bytes.empty()) {
            const size_t end = std::min(bytes.find('\n'), bytes.size());
            if (line_.size() < kLineBytes) {
                line_.append(bytes.substr(0, std::min(end, kLineBytes - line_.size())));
            }
            if (end == bytes.size()) return;
            EndLine();
            bytes.remove_prefix(end + 1);
        }
    }

    // Lines(): the lines kept, then "and N more lines" when there were more.
    std::vector<std::string> Lines() {
        if (!line_.empty()) EndLine();
        std::vector<std::string> lines = shown_;
        if (more_ > 0) lines.push_back("and " + std::to_string(more_) + " more lines");
        return lines;
    }

private:
    void EndLine() {
        std::string line = std::move(line_);
        line_.clear();
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            const size_t n = SourceIndex(std::string_view(line).substr(0, colon), files_.size());
            if (n < files_.size()) line.replace(0, colon, files_[n]);
        }
        if (shown_.size() < kShownLines &&
            std::find(shown_.begin(), shown_.end(), line) == shown_.end()) {
            shown_.push_back(std::move(line));
        } else {
            ++more_;
        }
    }

    const std::vector<std::string>& files_;
    std::string line_;
    std::vector<std::string> shown_;
    std::int64_t more_ = 0;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

struct Pipe {
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            Fail(std::string("Cannot make a pipe: ") + std::strerror(errno));
        read.Reset(fds[0]);
        write.Reset(fds[1]);
    }
    FileDescriptor read, write;
};

// Runs `argv` in `scratch`'s directory with no input, its output discarded and its error
// stream into `errors`; the exit status as waitpid gives it. The child leads a process group
// of its own, which the scratch directory's signal handling kills, and dies with this process
// when that is killed outright.
int Run(const std::vector<std::string>& argv, ScratchDirectory& scratch, ErrorSummary& errors) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const std::string directory = scratch.Path().string();
    Pipe stream;       // the child's error stream
    Pipe execFailure;  // errno of a failed exec; closed by a successful one
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) Fail("Cannot run " + argv[0] + ": " + std::strerror(errno));
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        ::setpgid(0, 0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::chdir(directory.c_str()) != 0 || ::dup2(null, 0) < 0 ||
            ::dup2(null, 1) < 0 || ::dup2(stream.write.get(), 2) < 0) {
            ::_exit(127);
        }
        ::execvp(args[0], args.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t written =
            ::write(execFailure.write.get(), &error, sizeof error);
        ::_exit(127);
    }
    ::setpgid(pid, pid);  // as the child does, whichever runs first
    scratch.Attach(pid);
    stream.write.Reset();
    execFailure.write.Reset();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(stream.read.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        errors.Add(std::string_view(buffer, static_cast<size_t>(n)));
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) Fail("Cannot wait for " + argv[0] + ": " + std::strerror(errno));
    }
    scratch.Attach(0);
    int error = 0;
    if (::read(execFailure.read.get(), &error, sizeof error) == sizeof error) {
        Fail("Cannot run " + argv[0] + ": " + std::strerror(error) +
             " (it comes with GNU gettext)");
    }
    return status;
}

// ForEachPiece(): reads `file` in pieces, checks that they are UTF-8 (a sequence cut by the end
// of a piece is carried into the next one) and hands each checked piece to `checked`.
template <class Checked>
void ForEachCheckedPiece(const std::string& file, Checked checked) {
    TInputFile in(file);
    constexpr size_t kPiece = 64 * 1024;
    std::vector<char> buffer(kPiece + 4);
    size_t carried = 0;
    std::uint64_t line = 1;
    for (;;) {
        const size_t n = in.Read(buffer.data() + carried, kPiece);
        const bool end = n == 0;
        const std::string_view text(buffer.data(), carried + n);
        size_t complete = text.size();
        for (size_t i = 0; i < text.size();) {
            const size_t start = i;
            const UChar32 c = NextChar(text, i);
            if (c >= 0) {
                if (c == '\n') ++line;
                continue;
            }
            if (i == text.size() && !end) {
                complete = start;
                break;
            }
            Fail(file + ":" + std::to_string(line) +
                 ": not UTF-8 text (xgettext reads sources as UTF-8)");
        }
        checked(text.substr(0, complete));
        carried = text.size() - complete;
        std::memmove(buffer.data(), buffer.data() + complete, carried);
        if (end) return;
    }
}

// CopyCheckedSource(): `file`, checked as CheckUtf8Source does, copied to `copy` (a new file).
// xgettext reads the copy: what it reads is what was checked, whatever happens to `file`.
void CopyCheckedSource(const std::string& file, const std::filesystem::path& copy) {
    FileDescriptor out(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0) Fail("Cannot create " + copy.string() + ": " + std::strerror(errno));
    ForEachCheckedPiece(file, [&](std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(out.get(), bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) Fail("Cannot write " + copy.string() + ": " + std::strerror(errno));
            bytes.remove_prefix(static_cast<size_t>(n));
        }
    });
}

// The bytes of xgettext's output, refused when larger than an exchange file may be.
std::string ReadOutput(const std::filesystem::path& po) {
    TInputFile in(po.string());
    if (in.Size() > static_cast<std::int64_t>(kMaxExchangeFileBytes)) {
        Fail("xgettext's output holds more than " + std::to_string(kMaxExchangeFileBytes) +
             " bytes");
    }
    std::string bytes(static_cast<size_t>(std::max<std::int64_t>(in.Size(), 0)), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t n = in.Read(bytes.data() + done, bytes.size() - done);
        if (n == 0) break;
        done += n;
    }
    bytes.resize(done);
    return bytes;
}

// The texts of xgettext's output, merging messages that differ only in context. The PO
// reader is the import's, which reads many references to one text in linear time. The files
// were given to xgettext as "s0", "s1"...: the names of files[0], files[1]...
std::vector<FoundText> Found(const std::string& po, const std::vector<std::string>& files) {
    const ExchangeCatalogue catalogue = ReadPo(po, "xgettext's output");
    std::vector<FoundText> found;
    std::unordered_map<String, size_t> index;
    for (const ExchangeUnit& unit : catalogue.units) {
        if (unit.source.empty()) continue;
        String text = FromUtf8(unit.source);
        auto [at, added] = index.try_emplace(text, found.size());
        if (added) found.push_back(FoundText{std::move(text), {}});
        FoundText& entry = found[at->second];
        for (const ExchangeOccurrence& place : unit.occurrences) {
            const size_t n = SourceIndex(place.file, files.size());
            if (n >= files.size()) Fail("xgettext named a file it was not given: " + place.file);
            entry.places.push_back(SourcePlace{files[n], place.line});
        }
    }
    return found;
}

}  // namespace

void CheckUtf8Source(const std::string& file) {
    ForEachCheckedPiece(file, [](std::string_view) {});
}

std::vector<FoundText> ScanSources(const std::vector<std::string>& files,
                                   const ScanOptions& options, std::vector<std::string>& messages) {
    // xgettext writes a reference as "FILE:LINE", and a blank in FILE would split it when the
    // PO text is read back. So it reads a private copy of each file, checked while copied, with
    // a plain name: "s0", "s1"... stand for files[0], files[1]...
    ScratchDirectory scratch("extract");
    const std::filesystem::path po = scratch.Path() / "texts.po";
    std::vector<std::string> copies;
    for (size_t i = 0; i < files.size(); ++i) {
        copies.push_back("s" + std::to_string(i));
        CopyCheckedSource(files[i], scratch.Path() / copies.back());
    }
    // Only the keywords named here: xgettext's own defaults (gettext, _ and the like) are
    // other libraries' calls. Every file is read as C++, headers included.
    std::vector<std::string> argv = {"xgettext",
                                     "--language=C++",
                                     "--from-code=UTF-8",
                                     "--add-location=full",
                                     "--force-po",
                                     "--no-wrap",
                                     "--keyword",
                                     "--keyword=TranslateString",
                                     "--output=" + po.string()};
    if (options.qt) {
        for (const char* keyword : {"tr", "QT_TR_NOOP", "QT_TRANSLATE_NOOP:2", "translate:2"}) {
            argv.push_back(std::string("--keyword=") + keyword);
        }
    }
    for (const std::string& keyword : options.keywords) argv.push_back("--keyword=" + keyword);
    argv.push_back("--");
    argv.insert(argv.end(), copies.begin(), copies.end());

    ErrorSummary errors(files);
    const int status = Run(argv, scratch, errors);
    std::vector<std::string> said = errors.Lines();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string message = "xgettext failed";
        if (WIFEXITED(status)) {
            message += " with exit status " + std::to_string(WEXITSTATUS(status));
        } else if (WIFSIGNALED(status)) {
            message += ", ended by signal " + std::to_string(WTERMSIG(status));
        }
        for (const std::string& line : said) message += "; " + line;
        Fail(message);
    }
    messages.insert(messages.end(), said.begin(), said.end());
    return Found(ReadOutput(po), files);
}

}  // namespace parvox::tool
