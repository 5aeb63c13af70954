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
#include <limits>
#include <optional>
#include <unordered_map>

#include "Errors.h"
#include "Exchange.h"
#include "PoFormat.h"
#include "ScratchDirectory.h"
#include "SourceCuts.h"
#include "Utf8Text.h"
#include "parvox/InputFile.h"
#include "parvox/SignalCleanup.h"

namespace parvox::tool {

namespace {

// What of xgettext's error stream is kept: its first distinct lines, each cut after so many
// bytes. A source can make it write a warning per line, hundreds of megabytes in all.
constexpr size_t kShownLines = 20;
constexpr size_t kLineBytes = 300;

// xgettext reads the sources in pieces, "p0", "p1"... in the scratch directory: the lines
// from `firstLine` on of files[file]. A piece ends after kPieceBytes or more where the source
// may be cut (SourceCuts), and one run of xgettext reads pieces of kPieceBytes or more in all:
// its time grows with the square of one text's occurrences in a run, and faster than its
// input otherwise.
constexpr std::uint64_t kPieceBytes = 64 * 1024;

struct Piece {
    size_t file;
    std::uint64_t firstLine;
    std::uint64_t bytes = 0;
};

// A source place from a piece's name and line as xgettext gives them: nothing when the name
// is not one of a piece.
std::optional<SourcePlace> PlaceOf(std::string_view name, std::uint64_t line,
                                   const std::vector<Piece>& pieces) {
    if (name.size() < 2 || name.size() > 10 || name[0] != 'p' ||
        name.find_first_not_of("0123456789", 1) != std::string_view::npos) {
        return std::nullopt;
    }
    const size_t n = std::stoul(std::string(name.substr(1)));
    if (n >= pieces.size()) return std::nullopt;
    const std::uint64_t at = line == 0 ? 0 : pieces[n].firstLine + line - 1;
    return SourcePlace{
        static_cast<std::uint32_t>(pieces[n].file),
        at > std::numeric_limits<std::uint32_t>::max() ? 0u : static_cast<std::uint32_t>(at)};
}

// xgettext's error stream, summarised as it comes: the first kShownLines distinct lines, with
// the sources' names and lines put back for the pieces' ("p3:12:"), and a count of the rest.
class ErrorSummary {
public:
    ErrorSummary(const std::vector<Piece>& pieces, const std::vector<std::string>& files)
        : pieces_(pieces), files_(files) {}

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
        const size_t end = colon == std::string::npos ? colon : line.find(':', colon + 1);
        if (end != std::string::npos && end > colon + 1 && end - colon <= 10 &&
            line.find_first_not_of("0123456789", colon + 1) == end) {
            const auto place =
                PlaceOf(std::string_view(line).substr(0, colon),
                        std::stoull(line.substr(colon + 1, end - colon - 1)), pieces_);
            if (place) {
                line.replace(0, end, files_[place->file] + ":" + std::to_string(place->line));
            }
        }
        if (shown_.size() < kShownLines &&
            std::find(shown_.begin(), shown_.end(), line) == shown_.end()) {
            shown_.push_back(std::move(line));
        } else {
            ++more_;
        }
    }

    const std::vector<Piece>& pieces_;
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

// Runs `argv` in `directory` with no input, its output discarded and its error stream into
// `errors`; the exit status as waitpid gives it. The child leads a process group of its own,
// killed when a fatal signal ends this process, and dies with this process when that is
// killed outright.
int Run(const std::vector<std::string>& argv, const std::filesystem::path& directory,
        ErrorSummary& errors) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const std::string where = directory.string();
    Pipe stream;       // the child's error stream
    Pipe execFailure;  // errno of a failed exec; closed by a successful one
    std::optional<TSignalCleanup> group;
    pid_t pid = -1;
    int forkError = 0;
    {
        // The fatal signals wait until the child's group is registered.
        const TDeferFatalSignals deferred;
        const pid_t parent = ::getpid();
        pid = ::fork();
        forkError = errno;
        if (pid == 0) {
            // Only async-signal-safe calls from here on.
            deferred.ResetInChild();
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            ::setpgid(0, 0);
            const int null = ::open("/dev/null", O_RDWR);
            if (null < 0 || ::chdir(where.c_str()) != 0 || ::dup2(null, 0) < 0 ||
                ::dup2(null, 1) < 0 || ::dup2(stream.write.get(), 2) < 0) {
                ::_exit(127);
            }
            ::execvp(args[0], args.data());
            const int error = errno;
            [[maybe_unused]] const ssize_t written =
                ::write(execFailure.write.get(), &error, sizeof error);
            ::_exit(127);
        }
        if (pid > 0) {
            ::setpgid(pid, pid);  // as the child does, whichever runs first
            group.emplace(pid);
        }
    }
    if (pid < 0) Fail("Cannot run " + argv[0] + ": " + std::strerror(forkError));
    stream.write.Reset();
    execFailure.write.Reset();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(stream.read.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        errors.Add(std::string_view(buffer, static_cast<size_t>(n)));
    }
    // Unregistered while the child is a zombie, whose process ID (its group's) no other
    // process can take until it is reaped.
    siginfo_t ended{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) < 0) {
        if (errno != EINTR) Fail("Cannot wait for " + argv[0] + ": " + std::strerror(errno));
    }
    group.reset();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) Fail("Cannot wait for " + argv[0] + ": " + std::strerror(errno));
    }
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
            Fail(FileLine(file, static_cast<std::int64_t>(line)),
                 "not UTF-8 text (xgettext reads sources as UTF-8)");
        }
        checked(text.substr(0, complete));
        carried = text.size() - complete;
        std::memmove(buffer.data(), buffer.data() + complete, carried);
        if (end) return;
    }
}

void WriteAll(const FileDescriptor& out, std::string_view bytes, const std::string& name) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(out.get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("Cannot write " + name + ": " + std::strerror(errno));
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// SplitCheckedSource(): files[file], checked as CheckUtf8Source does, copied into pieces in
// `directory`, which are appended to `pieces`. xgettext reads the copies: what it reads is
// what was checked, whatever happens to the file meanwhile.
void SplitCheckedSource(const std::vector<std::string>& files, size_t file,
                        const std::filesystem::path& directory, std::vector<Piece>& pieces) {
    SourceCuts cuts;
    FileDescriptor out;
    std::string name;
    std::uint64_t line = 1;
    auto start = [&] {
        name = (directory / ("p" + std::to_string(pieces.size()))).string();
        out.Reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (out.get() < 0) Fail("Cannot create " + name + ": " + std::strerror(errno));
        pieces.push_back(Piece{file, line});
    };
    start();
    ForEachCheckedPiece(files[file], [&](std::string_view bytes) {
        size_t from = 0;
        for (size_t i = 0; i < bytes.size(); ++i) {
            const bool cut = cuts.Feed(bytes[i]);
            if (bytes[i] != '\n') continue;
            ++line;
            if (!cut || pieces.back().bytes + (i + 1 - from) < kPieceBytes) continue;
            WriteAll(out, bytes.substr(from, i + 1 - from), name);
            pieces.back().bytes += i + 1 - from;
            from = i + 1;
            start();
        }
        WriteAll(out, bytes.substr(from), name);
        pieces.back().bytes += bytes.size() - from;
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

// The texts that xgettext finds, in the order of first appearance, messages of one context
// and source text merged; filled run by run.
class FoundTexts {
public:
    explicit FoundTexts(const std::vector<Piece>& pieces) : pieces_(pieces) {}

    // Add(): the texts of one run's output. The PO reader is the import's, which reads many
    // references to one text in linear time.
    void Add(const std::string& po) {
        const ExchangeCatalogue catalogue = ReadPo(po, "xgettext's output");
        for (const ExchangeUnit& unit : catalogue.units) {
            if (unit.source.empty()) continue;
            FoundText& entry =
                Entry(unit.context ? FromUtf8(*unit.context) : String(), FromUtf8(unit.source));
            // One run merges a text's calls with and without a count; so do the runs.
            if (unit.plural && !entry.plural) {
                entry.plural = true;
                entry.pluralSource = FromUtf8(unit.pluralSource);
            }
            for (const ExchangeOccurrence& place : unit.occurrences) {
                const auto source = PlaceOf(place.file, place.line, pieces_);
                if (!source) Fail("xgettext named a file it was not given: " + place.file);
                entry.places.push_back(*source);
            }
        }
    }

    // Take(): the texts, each one's places in the order of the sources, in a block of their
    // number: the caller holds them while it adds its entries, where room for more texts would
    // be dead weight. xgettext lists a call with an empty context apart from one without, which
    // are one text here.
    std::vector<FoundText> Take() {
        const auto before = [](const SourcePlace& a, const SourcePlace& b) {
            return a.file != b.file ? a.file < b.file : a.line < b.line;
        };
        for (FoundText& text : found_) {
            if (!std::is_sorted(text.places.begin(), text.places.end(), before)) {
                std::stable_sort(text.places.begin(), text.places.end(), before);
            }
        }
        decltype(index_)().swap(index_);
        found_.shrink_to_fit();
        return std::move(found_);
    }

private:
    // Entry(): the text of `context` and `text`, added when it is new. Its key joins the two
    // with a NUL, which no PO text holds.
    FoundText& Entry(String context, String text) {
        String key = context;
        key += u'\0';
        key += text;
        auto [at, added] = index_.try_emplace(std::move(key), found_.size());
        if (added) found_.push_back(FoundText{std::move(context), std::move(text), false, {}, {}});
        return found_[at->second];
    }

    const std::vector<Piece>& pieces_;
    std::vector<FoundText> found_;
    std::unordered_map<String, size_t> index_;
};

// ScanKeywords(): xgettext's keyword options for `options`, after the one that turns its own
// defaults off.
std::vector<std::string> ScanKeywords(const ScanOptions& options) {
    // Only the keywords named here: xgettext's own defaults (gettext, _ and the like) are
    // other libraries' calls, unless asked for.
    std::vector<std::string> names = {"TranslateString"};
    if (options.qt) {
        // Qt's calls by their count of arguments: the disambiguation is the context, and a
        // count makes the text its own plural source, as Qt's messages with a count have one
        // source text. Each keyword with a context has a twin without one, which xgettext takes
        // when the disambiguation is no literal (nullptr): it drops the call otherwise. The
        // class that translate() and QT_TRANSLATE_NOOP name is left out, as tr() cannot give
        // it: a lookup in a class falls back to the disambiguation, then to no context.
        names.insert(names.end(),
                     {"tr:1,1t", "tr:1,2t", "tr:1,2c,2t", "tr:1,1,3t", "tr:1,1,2c,3t", "QT_TR_NOOP",
                      "QT_TRANSLATE_NOOP:2", "translate:2,2t", "translate:2,3t",
                      "translate:2,3c,3t", "translate:2,2,4t", "translate:2,2,3c,4t"});
    }
    if (options.gettext) {
        names.insert(
            names.end(),
            {"gettext", "dgettext:2", "dcgettext:2", "ngettext:1,2", "dngettext:2,3",
             "dcngettext:2,3", "gettext_noop", "pgettext:1c,2", "dpgettext:2c,3", "dcpgettext:2c,3",
             "npgettext:1c,2,3", "dnpgettext:2c,3,4", "dcnpgettext:2c,3,4", "_", "N_"});
    }
    names.insert(names.end(), options.keywords.begin(), options.keywords.end());
    std::vector<std::string> keywords = {"--keyword"};
    for (const std::string& name : names) keywords.push_back("--keyword=" + name);
    return keywords;
}

}  // namespace

void CheckUtf8Source(const std::string& file) {
    ForEachCheckedPiece(file, [](std::string_view) {});
}

std::vector<FoundText> ScanSources(const std::vector<std::string>& files,
                                   const ScanOptions& options, std::vector<std::string>& messages) {
    // xgettext writes a reference as "FILE:LINE", and a blank in FILE would split it when the
    // PO text is read back: the pieces' plain names stand for the files.
    ScratchDirectory scratch("extract");
    std::vector<Piece> pieces;
    for (size_t i = 0; i < files.size(); ++i) SplitCheckedSource(files, i, scratch.Path(), pieces);

    // Every file is read as C++, headers included.
    const std::filesystem::path po = scratch.Path() / "texts.po";
    std::vector<std::string> common = {
        "xgettext",   "--language=C++", "--from-code=UTF-8",      "--add-location=full",
        "--force-po", "--no-wrap",      "--output=" + po.string()};
    for (std::string& keyword : ScanKeywords(options)) common.push_back(std::move(keyword));
    common.push_back("--");

    ErrorSummary errors(pieces, files);
    FoundTexts found(pieces);
    for (size_t next = 0; next < pieces.size();) {
        std::vector<std::string> argv = common;
        std::uint64_t bytes = 0;
        do {
            argv.push_back("p" + std::to_string(next));
            bytes += pieces[next++].bytes;
        } while (next < pieces.size() && bytes < kPieceBytes);
        const int status = Run(argv, scratch.Path(), errors);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::string message = "xgettext failed";
            if (WIFEXITED(status)) {
                message += " with exit status " + std::to_string(WEXITSTATUS(status));
            } else if (WIFSIGNALED(status)) {
                message += ", ended by signal " + std::to_string(WTERMSIG(status));
            }
            for (const std::string& line : errors.Lines()) message += "; " + line;
            Fail(message);
        }
        found.Add(ReadOutput(po));
    }
    const std::vector<std::string> said = errors.Lines();
    messages.insert(messages.end(), said.begin(), said.end());
    return found.Take();
}

}  // namespace parvox::tool
