// parvox extract and the xgettext it runs: what xgettext reads, what it says, and what a
// killed extract leaves behind. A stand-in xgettext, a shell script first on PATH, changes the
// scene at the moment the real one would start.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/ProjectText.h"
#include "support/TempDir.h"
#include "tools/ToolRun.h"

namespace parvox::testing {
namespace {

const std::string kProject =
    ProjectText({"[settings]", "name=App", "primarylanguage=en", "[languages]", "id=en", "id=de",
                 "[entries]", "text_id=Open", "text_en=", "text_de=Öffnen"});

// Sets an environment variable for the test's life, restoring the old value afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_.empty()) {
            ::unsetenv(name_);
        } else {
            ::setenv(name_, old_.c_str(), 1);
        }
    }

private:
    const char* name_;
    std::string old_;
};

// The real xgettext's path, for the stand-ins to run; found before any stand-in is on PATH.
std::string FindXgettext() {
    const ToolResult found = [] {
        TempDir dir;
        ToolResult r;
        r.status = std::system(("command -v xgettext > '" + (dir / "path").string() + "'").c_str());
        r.out = Slurp(dir / "path");
        return r;
    }();
    std::string path = found.out;
    while (!path.empty() && path.back() == '\n') path.pop_back();
    return path;
}

const std::string& RealXgettext() {
    static const std::string path = FindXgettext();
    return path;
}

// A directory `bin` in `dir` holding a stand-in xgettext with `script` as its body, first on
// PATH while the object lives; TMPDIR is `dir`/tmp.
class StandIn {
public:
    StandIn(const TempDir& dir, const std::string& script)
        : path_("PATH", (dir / "bin").string() + ":" + std::getenv("PATH")),
          tmp_("TMPDIR", (dir / "tmp").string()) {
        std::filesystem::create_directory(dir / "bin");
        std::filesystem::create_directory(dir / "tmp");
        const auto file = dir.Write("bin/xgettext", "#!/bin/sh\n" + script + "\n");
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }

private:
    ScopedEnv path_, tmp_;
};

// The scratch directories of extract in `tmp`.
int ScratchDirectories(const std::filesystem::path& tmp) {
    int count = 0;
    for (const auto& item : std::filesystem::directory_iterator(tmp)) {
        if (item.path().filename().string().rfind("parvox-extract-", 0) == 0) ++count;
    }
    return count;
}

// An extract of app.lng and a.cpp, written into `dir`, started there, and the stand-in
// xgettext it started (Sleeper), which writes its process ID and sleeps.
struct Started {
    pid_t tool = -1;
    pid_t xgettext = -1;
};
Started StartExtract(const TempDir& dir) {
    dir.Write("app.lng", kProject);
    dir.Write("a.cpp", "auto s = TranslateString(u\"Open\");\n");
    Started started;
    started.tool = ::fork();
    if (started.tool == 0) {
        if (::chdir(dir.Path().c_str()) == 0) {
            ::execl(PARVOX_TOOL, PARVOX_TOOL, "extract", "app.lng", "a.cpp", nullptr);
        }
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Slurp(dir / "xgettext.pid").find('\n') == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    started.xgettext = std::atoi(Slurp(dir / "xgettext.pid").c_str());
    return started;
}

// The body of a stand-in xgettext that StartExtract() waits for.
std::string Sleeper(const TempDir& dir) {
    return "echo $$ > '" + (dir / "xgettext.pid").string() + "'; exec sleep 60";
}

TEST(ExtractSource, XgettextReadsTheBytesThatWereChecked) {
    // The source becomes a FIFO just before xgettext starts: xgettext reading the path given
    // would wait for a writer for ever (the time-out ends the test's tool instead).
    TempDir dir;
    dir.Write("app.lng", kProject);
    dir.Write("a.cpp",
              "auto s = TranslateString(u\"Open\");\nauto t = TranslateString(u\"New\");\n");
    const StandIn standIn(dir, "rm -f '" + (dir / "a.cpp").string() + "' && mkfifo '" +
                                   (dir / "a.cpp").string() + "' && exec '" + RealXgettext() +
                                   "' \"$@\"");
    const std::string command = "cd '" + dir.Path().string() +
                                "' && timeout -k 1 20 '" PARVOX_TOOL
                                "' extract app.lng a.cpp > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(dir / "err.txt");
    EXPECT_NE(Slurp(dir / "out.txt").find("app.lng: new text 'New' (a.cpp:2)"), std::string::npos)
        << Slurp(dir / "out.txt");
}

TEST(ExtractSource, ALongSourceIsReadInPiecesWithEveryTextAndLine) {
    // xgettext reads a long source in pieces: every text is found, at its own line, also the
    // calls that span lines and those beside a raw string that holds a call.
    TempDir dir;
    std::string source;
    std::vector<std::string> expected;
    int line = 1;
    for (int n = 0; n < 6000; ++n) {
        const std::string text = "Text " + std::to_string(n);
        if (n % 7 == 0) {
            source += "void f" + std::to_string(n) + "() {\n  TranslateString(\n    u\"" + text +
                      "\");\n}\n";
            expected.insert(expected.end(),
                            {"text_id=" + text, "occurence=a.cpp:" + std::to_string(line + 2)});
            line += 4;
        } else if (n % 11 == 0) {
            source += "auto r" + std::to_string(n) + " = R\"(TranslateString(u\"no\");\n)\";\n";
            line += 2;
        } else {
            source += "auto s" + std::to_string(n) + " = TranslateString(u\"" + text + "\");\n";
            expected.insert(expected.end(),
                            {"text_id=" + text, "occurence=a.cpp:" + std::to_string(line)});
            line += 1;
        }
    }
    ASSERT_GT(source.size(), 3u * 64 * 1024);
    dir.Write("a.cpp", source);
    const ToolResult result = RunTool(dir.Path(), "extract --languages en new.lng a.cpp");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> found;
    for (const std::string& projectLine : ProjectLines(dir / "new.lng")) {
        if (projectLine.rfind("text_id=", 0) == 0 || projectLine.rfind("occurence=", 0) == 0) {
            found.push_back(projectLine);
        }
    }
    EXPECT_EQ(found, expected);
}

TEST(ExtractSource, XgettextWarningsAreSummarised) {
    // One warning (of three lines) per call with an empty text.
    TempDir dir;
    dir.Write("app.lng", kProject);
    std::string source;
    for (int i = 0; i < 500; ++i) source += "auto s = TranslateString(u\"\");\n";
    dir.Write("empty.cpp", source);
    const ToolResult result = RunTool(dir.Path(), "extract app.lng empty.cpp");
    EXPECT_EQ(result.status, 0) << result.err;
    // The file's own name, not that of the copy xgettext read.
    EXPECT_NE(result.err.find("parvox extract: xgettext: empty.cpp:1: warning: Empty msgid."),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("parvox extract: xgettext: and "), std::string::npos) << result.err;
    EXPECT_LE(std::count(result.err.begin(), result.err.end(), '\n'), 21) << result.err;
}

TEST(ExtractSource, XgettextMissingOrFailing) {
    TempDir dir;
    dir.Write("app.lng", kProject);
    dir.Write("a.cpp", "auto s = TranslateString(u\"Open\");\n");
    {
        const ScopedEnv path("PATH", (dir / "nowhere").string());
        const ToolResult result = RunTool(dir.Path(), "extract app.lng a.cpp");
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("parvox extract: Cannot run xgettext: No such file or directory "
                                  "(it comes with GNU gettext)"),
                  std::string::npos)
            << result.err;
    }
    const StandIn standIn(dir, "echo 'bad input' >&2; echo \"$1\" >&2; exit 3");
    const ToolResult result = RunTool(dir.Path(), "extract app.lng a.cpp");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(
                  "parvox extract: xgettext failed with exit status 3; bad input; --language=C++"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(Slurp(dir / "app.lng"), kProject);
}

TEST(ExtractSignals, AKilledExtractLeavesNeitherItsDirectoryNorXgettext) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        TempDir dir;
        const StandIn standIn(dir, Sleeper(dir));
        const auto [tool, child] = StartExtract(dir);
        ASSERT_GT(tool, 0);
        ASSERT_GT(child, 0);
        EXPECT_EQ(ScratchDirectories(dir / "tmp"), 1);
        ::kill(tool, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(tool, &status, 0), tool);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(ScratchDirectories(dir / "tmp"), 0) << signal;
        EXPECT_NE(::kill(child, 0), 0) << "xgettext still runs after signal " << signal;
        EXPECT_EQ(Slurp(dir / "app.lng"), kProject);
    }
}

TEST(ExtractSignals, XgettextDiesWithAnExtractKilledOutright) {
    const std::string xgettext = RealXgettext();
    TempDir dir;
    const StandIn standIn(dir, Sleeper(dir));
    const auto [tool, child] = StartExtract(dir);
    ASSERT_GT(tool, 0);
    ASSERT_GT(child, 0);
    ::kill(tool, SIGKILL);
    ::waitpid(tool, nullptr, 0);
    for (int i = 0; i < 200 && ::kill(child, 0) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(::kill(child, 0), 0) << "xgettext outlives a killed extract";

    // What SIGKILL left, the next run removes; a directory of a process that runs stays, and
    // so does one of another command.
    EXPECT_EQ(ScratchDirectories(dir / "tmp"), 1);
    const std::string live = "parvox-extract-" + std::to_string(::getpid()) + "-abcdef";
    std::filesystem::create_directory(dir / "tmp" / live);
    std::filesystem::create_directory(dir / "tmp" / "parvox-import-1-abcdef");
    const StandIn real(dir, "exec '" + xgettext + "' \"$@\"");
    const ToolResult result = RunTool(dir.Path(), "extract app.lng a.cpp");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ScratchDirectories(dir / "tmp"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "tmp" / live));
    EXPECT_TRUE(std::filesystem::exists(dir / "tmp" / "parvox-import-1-abcdef"));
}

}  // namespace
}  // namespace parvox::testing
