#include "SourceScan.h"

#include <fcntl.h>
#include <gettext-po.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <unordered_map>

#include "Utf8Text.h"
#include "parvox/InputFile.h"
#include "parvox/Streams.h"

extern char** environ;

namespace parvox::tool {

namespace {

// A directory of its own for xgettext's output, removed with everything in it.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvox-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw Exception(std::string_view(std::string("Cannot create a temporary directory: ") +
                                             std::strerror(errno)));
        }
        path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

[[noreturn]] void Fail(const std::string& message) {
    throw Exception(std::string_view(message));
}

// Runs `argv` in `directory` with no input, its output discarded and its error stream into
// `errors`; the exit status as waitpid gives it.
int Run(const std::vector<std::string>& argv, const std::filesystem::path& directory,
        const std::filesystem::path& errors) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        Fail("Cannot run " + argv[0] + ": " + std::strerror(spawned) +
             " (it comes with GNU gettext)");
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) Fail("Cannot wait for " + argv[0] + ": " + std::strerror(errno));
    }
    return status;
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// libgettextpo reports problems through these; they only collect. The library's reader
// carries on after a report and returns what it read, so the handler returns even for the
// fatal one ("found N fatal errors") that closes a failed read; the caller then refuses the
// result.
thread_local std::vector<std::string>* poProblems = nullptr;

void PoError(int severity, po_message_t, const char* file, size_t line, size_t, int,
             const char* text) {
    if (severity == PO_SEVERITY_WARNING || poProblems == nullptr) return;
    std::string problem;
    if (file != nullptr && line != static_cast<size_t>(-1)) {
        problem = "line " + std::to_string(line) + ": ";
    }
    problem += text != nullptr ? text : "unknown error";
    while (!problem.empty() && problem.back() == '\n') problem.pop_back();
    poProblems->push_back(problem);
}

void PoError2(int severity, po_message_t message1, const char* file1, size_t line1, size_t column1,
              int multiline1, const char* text1, po_message_t, const char*, size_t, size_t, int,
              const char*) {
    PoError(severity, message1, file1, line1, column1, multiline1, text1);
}

struct PoFileFree {
    void operator()(po_file_t file) const { po_file_free(file); }
};
struct PoIteratorFree {
    void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};

// Reads xgettext's output into texts, merging messages that differ only in context. The
// files were given to xgettext as "s0", "s1"...: the names of files[0], files[1]...
std::vector<FoundText> ReadPo(const std::filesystem::path& po,
                              const std::vector<std::string>& files) {
    std::vector<std::string> problems;
    poProblems = &problems;
    const po_xerror_handler handler{PoError, PoError2};
    std::unique_ptr<struct po_file, PoFileFree> file(po_file_read(po.c_str(), &handler));
    poProblems = nullptr;
    if (file == nullptr || !problems.empty()) {
        std::string message = "Cannot read xgettext's output";
        for (const std::string& problem : problems) message += "; " + problem;
        Fail(message);
    }

    std::vector<FoundText> found;
    std::unordered_map<String, size_t> index;
    std::unique_ptr<struct po_message_iterator, PoIteratorFree> messages(
        po_message_iterator(file.get(), nullptr));
    while (po_message_t message = po_next_message(messages.get())) {
        const char* id = po_message_msgid(message);
        if (po_message_is_obsolete(message) || id == nullptr || *id == '\0') continue;
        String text = FromUtf8(id);
        auto [at, added] = index.try_emplace(text, found.size());
        if (added) found.push_back(FoundText{std::move(text), {}});
        FoundText& entry = found[at->second];
        for (int i = 0;; ++i) {
            po_filepos_t place = po_message_filepos(message, i);
            if (place == nullptr) break;
            const std::string name = po_filepos_file(place);
            const size_t line = po_filepos_start_line(place);
            size_t n = files.size();
            if (name.size() > 1 && name.size() < 12 && name[0] == 's' &&
                name.find_first_not_of("0123456789", 1) == std::string::npos) {
                n = std::stoul(name.substr(1));
            }
            if (n >= files.size()) Fail("xgettext named a file it was not given: " + name);
            entry.places.push_back(
                SourcePlace{files[n], line > std::numeric_limits<std::uint32_t>::max()
                                          ? 0u
                                          : static_cast<std::uint32_t>(line)});
        }
    }
    return found;
}

}  // namespace

void CheckUtf8Source(const std::string& file) {
    TInputFile in(file);

    // A sequence cut by the end of a piece is carried into the next one (3 bytes at most).
    constexpr size_t kPiece = 64 * 1024;
    std::vector<char> buffer(kPiece + 4);
    size_t carried = 0;
    std::uint64_t line = 1;
    for (;;) {
        const size_t n = in.Read(buffer.data() + carried, kPiece);
        const bool end = n == 0;
        const std::string_view text(buffer.data(), carried + n);
        carried = 0;
        for (size_t i = 0; i < text.size();) {
            const size_t start = i;
            const UChar32 c = NextChar(text, i);
            if (c >= 0) {
                if (c == '\n') ++line;
                continue;
            }
            if (i == text.size() && !end) {
                carried = text.size() - start;
                std::memmove(buffer.data(), buffer.data() + start, carried);
                break;
            }
            Fail(file + ":" + std::to_string(line) +
                 ": not UTF-8 text (xgettext reads sources as UTF-8)");
        }
        if (end) return;
    }
}

std::vector<FoundText> ScanSources(const std::vector<std::string>& files,
                                   const ScanOptions& options, std::vector<std::string>& messages) {
    for (const std::string& file : files) CheckUtf8Source(file);

    // xgettext writes a reference as "FILE:LINE", and a blank in FILE would split it when the
    // PO text is read back. So it reads each file through a link with a plain name, in the
    // links' directory: "s0", "s1"... stand for files[0], files[1]...
    TempDirectory temp;
    const std::filesystem::path po = temp.path() / "texts.po";
    const std::filesystem::path errors = temp.path() / "errors.txt";
    std::vector<std::string> links;
    for (size_t i = 0; i < files.size(); ++i) {
        links.push_back("s" + std::to_string(i));
        std::error_code error;
        std::filesystem::create_symlink(std::filesystem::absolute(files[i], error),
                                        temp.path() / links.back(), error);
        if (error) Fail("Cannot link to " + files[i] + ": " + error.message());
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
    argv.insert(argv.end(), links.begin(), links.end());

    const int status = Run(argv, temp.path(), errors);
    std::vector<std::string> said = Lines(errors);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string message = "xgettext failed";
        if (WIFEXITED(status))
            message += " with exit status " + std::to_string(WEXITSTATUS(status));
        for (const std::string& line : said) message += "; " + line;
        Fail(message);
    }
    messages.insert(messages.end(), said.begin(), said.end());
    return ReadPo(po, files);
}

}  // namespace parvox::tool
