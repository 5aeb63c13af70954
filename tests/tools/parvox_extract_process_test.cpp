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
        dir.Write("app.lng", kProject);
        dir.Write("a.cpp", "auto s = TranslateString(u\"Open\");\n");
        const StandIn standIn(dir,
                              "echo $$ > '" + (dir / "xgettext.pid").string() + "'; exec sleep 60");
        const pid_t tool = ::fork();
        ASSERT_GE(tool, 0);
        if (tool == 0) {
            ::chdir(dir.Path().c_str());
            ::execl(PARVOX_TOOL, PARVOX_TOOL, "extract", "app.lng", "a.cpp", nullptr);
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(dir / "xgettext.pid") &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the pid is written
        const pid_t child = std::stoi(Slurp(dir / "xgettext.pid"));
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
    dir.Write("app.lng", kProject);
    dir.Write("a.cpp", "auto s = TranslateString(u\"Open\");\n");
    const StandIn standIn(dir,
                          "echo $$ > '" + (dir / "xgettext.pid").string() + "'; exec sleep 60");
    const pid_t tool = ::fork();
    ASSERT_GE(tool, 0);
    if (tool == 0) {
        ::chdir(dir.Path().c_str());
        ::execl(PARVOX_TOOL, PARVOX_TOOL, "extract", "app.lng", "a.cpp", nullptr);
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(dir / "xgettext.pid") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const pid_t child = std::stoi(Slurp(dir / "xgettext.pid"));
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
