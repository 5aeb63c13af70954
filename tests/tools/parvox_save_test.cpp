// How the parvox tool writes, run as users run it: files by the platform's one rule, projects
// changed by concurrent runs, standard output that cannot be written, and names and texts
// from files kept away from the terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"
#include "tools/ToolRun.h"

extern char** environ;

namespace parvox::testing {
namespace {

namespace fs = std::filesystem;

const std::string kProject = ProjectText({
    "[settings]",
    "name=P",
    "primarylanguage=en",
    "[languages]",
    "id=en",
    "id=de",
    "[entries]",
    "text_id=Open",
    "text_en=",
    "text_de=Öffnen",
    "text_id=Save",
    "text_en=",
    "text_de=",
});

// Shell(): `script` run by the shell in `dir`; its exit status.
int Shell(const fs::path& dir, const std::string& script) {
    const std::string command = "cd '" + dir.string() + "' && { " + script + "; }";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// RunRedirected(): `parvox ARGS REDIRECT` in `dir`, standard error kept; for redirections of
// standard output that RunTool's own would override.
ToolResult RunRedirected(const fs::path& dir, const std::string& args,
                         const std::string& redirect) {
    const fs::path err = dir / ".tool.err";
    const int status =
        Shell(dir, "'" PARVOX_TOOL "' " + args + " " + redirect + " 2>'" + err.string() + "'");
    ToolResult result;
    result.status = status;
    result.err = Slurp(err);
    fs::remove(err);
    return result;
}

// ---- Every file written follows the platform's rule ----

struct WriteCase {
    const char* name;
    const char* setup;  // shell commands run in the directory, which holds p.lng
    const char* args;   // the tool's arguments
    int status;
    const char* error;     // a part of standard error; "" for none expected
    const char* check;     // shell commands that must succeed afterwards
    std::string out = {};  // a part of standard output
};

std::vector<WriteCase> WriteCases() {
    return {
        // The old file's mode stays.
        {"export_keeps_mode_0600", "printf old > de.po && chmod 600 de.po",
         "export --po -o de.po de p.lng", 0, "",
         "test \"$(stat -c %a de.po)\" = 600 && grep -q Öffnen de.po"},
        {"merge_keeps_mode_0640", "chmod 640 p.lng", "merge p.lng -o p.lng", 0, "",
         "test \"$(stat -c %a p.lng)\" = 640"},
        // Links are followed by every writer.
        {"export_follows_a_link", "printf old > real.po && ln -s real.po de.po",
         "export --po -o de.po de p.lng", 0, "", "test -L de.po && grep -q Öffnen real.po"},
        {"merge_follows_a_link", "mv p.lng real.lng && ln -s real.lng p.lng",
         "merge p.lng -o p.lng", 0, "", "test -L p.lng && test -f real.lng"},
        // Streams are written in place, never replaced by a regular file.
        {"export_to_a_fifo_nobody_reads", "mkfifo de.po", "export --po -o de.po de p.lng", 1,
         "parvox export: Cannot replace file 'de.po': it is a FIFO that no process reads\n",
         "test -p de.po"},
        {"export_to_a_fifo_that_is_read",
         "mkfifo de.po && (timeout 10 cat de.po > got.po &) && sleep 0.2",
         "export --po -o de.po de p.lng", 0, "",
         "test -p de.po && sleep 0.2 && grep -q Öffnen got.po"},
        {"merge_through_a_link_to_a_character_device",
         // A device node of our own where we may make one: a tool that replaced the device
         // would replace only that one, not the system's /dev/null.
         "{ mknod null c 1 3 2>/dev/null || ln -s /dev/null null; } && ln -s null out.lng",
         "merge p.lng -o out.lng", 0, "", "test -L out.lng && test -c null"},
        {"merge_to_a_directory", "mkdir out.lng", "merge p.lng -o out.lng", 2, "it is a directory",
         "test -d out.lng"},
        {"export_to_dev_stdout_a_pipe", "", "export --po -o /dev/stdout de p.lng | cat", 0, "",
         "true", "msgstr \"Öffnen\""},
        // Read-only files and hard links: refused, with the way to insist.
        {"export_over_a_read_only_file", "printf old > de.po && chmod 444 de.po",
         "export --po -o de.po de p.lng", 1,
         "parvox export: Cannot replace file 'de.po': it is read-only (--force replaces it)\n",
         "test \"$(cat de.po)\" = old"},
        {"export_over_a_read_only_file_forced", "printf old > de.po && chmod 444 de.po",
         "export --po --force -o de.po de p.lng", 0, "",
         "grep -q Öffnen de.po && test \"$(stat -c %a de.po)\" = 444"},
        {"import_into_a_read_only_project",
         "cp p.lng old.lng && chmod 444 p.lng && printf 'msgid \"Save\"\\nmsgstr \"S\"\\n' > de.po",
         "import --po de.po de p.lng", 1, "it is read-only (--force replaces it)",
         "test \"$(stat -c %a p.lng)\" = 444 && cmp -s p.lng old.lng"},
        {"merge_over_a_hard_link", "ln p.lng other.lng", "merge p.lng -o p.lng", 1,
         "it has 1 other hard link, which would keep the old content (--force replaces it)",
         "test \"$(stat -c %h p.lng)\" = 2"},
        // A temporary file that a killed run left: removed by the next write of the project.
        {"stale_temporary_file_removed",
         "true & dead=$! && wait && printf half > .p.lng.parvox-tmp-$dead-aB3xYz",
         "merge p.lng -o p.lng", 0, "", "true"},
        // "-" is standard output, for merge as for export.
        {"merge_to_standard_output", "", "merge p.lng -o -", 0,
         "-: 2 entries from 1 project, 0 duplicates\n", "test ! -e ./-",
         Utf16Le(u"[settings]\r\n")},
        {"export_to_standard_output", "", "export --po -o - de p.lng", 0, "", "test ! -e ./-",
         "msgstr \"Öffnen\""},
    };
}

class ToolWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ToolWriteTest, FollowsTheRule) {
    const WriteCase& c = GetParam();
    TempDir dir;
    dir.Write("p.lng", kProject);
    ASSERT_EQ(Shell(dir.Path(), c.setup[0] == '\0' ? "true" : c.setup), 0);
    const ToolResult result = RunTool(dir.Path(), c.args);
    EXPECT_EQ(result.status, c.status) << result.err;
    if (c.error[0] == '\0') {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    }
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
    EXPECT_EQ(Shell(dir.Path(), c.check), 0) << c.check;
    // No temporary file is left beside any target.
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".parvox-tmp-"), std::string::npos)
            << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, ToolWriteTest, ::testing::ValuesIn(WriteCases()), CaseName());

TEST(ToolWriteTest, KeepsTheOwnerOfAProjectSavedByRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
    TempDir dir;
    const fs::path project = dir.Write("p.lng", kProject);
    ASSERT_EQ(::chown(project.c_str(), 65534, 65534), 0);  // nobody:nogroup
    ASSERT_EQ(::chmod(project.c_str(), 0640), 0);
    dir.Write("de.po", "msgid \"Save\"\nmsgstr \"Sichern\"\n");
    const ToolResult result = RunTool(dir.Path(), "import --po de.po de p.lng");
    ASSERT_EQ(result.status, 0) << result.err;
    struct stat st {};
    ASSERT_EQ(::stat(project.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// ---- Concurrent runs into one project ----

// A make -j with one rule per language: every import waits for the one before it and adds its
// language to what that one wrote.
TEST(ToolConcurrencyTest, ParallelImportsOfDifferentLanguagesAllLand) {
    const std::vector<std::string> languages = {"de", "fr", "es", "it", "nl", "pt"};
    constexpr int kEntries = 3000;
    TempDir dir;
    String text =
        u"[settings]\r\nname=P\r\nprimarylanguage=en\r\n[languages]\r\nid=en\r\n"
        u"[entries]\r\n";
    for (int i = 0; i < kEntries; ++i) {
        text += FromUtf8("text_id=Text " + std::to_string(i) + "\r\ntext_en=\r\n");
    }
    dir.Write("p.lng", Utf16Le(text));
    std::string jobs;
    for (const std::string& id : languages) {
        std::string po = "msgid \"\"\nmsgstr \"Language: " + id +
                         "\\nContent-Type: text/plain; charset=UTF-8\\n\"\n";
        for (int i = 0; i < kEntries; ++i) {
            po += "\nmsgid \"Text " + std::to_string(i) + "\"\nmsgstr \"" + id + " " +
                  std::to_string(i) + "\"\n";
        }
        dir.Write(id + ".po", po);
        jobs += "('" PARVOX_TOOL "' import --po " + id + ".po " + id + " p.lng > " + id +
                ".out 2>&1; echo $? > " + id + ".rc) & ";
    }
    ASSERT_EQ(Shell(dir.Path(), jobs + "wait"), 0);
    const std::vector<std::string> lines = ProjectLines(dir / "p.lng");
    for (const std::string& id : languages) {
        EXPECT_EQ(Slurp(dir / (id + ".rc")), "0\n") << Slurp(dir / (id + ".out"));
        EXPECT_NE(std::find(lines.begin(), lines.end(), "id=" + id), lines.end()) << id;
        for (int i : {0, kEntries - 1}) {
            const std::string line = "text_" + id + "=" + id + " " + std::to_string(i);
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        }
    }
}

// A run killed while it writes the project leaves the project as it was and no temporary
// file beside it.
TEST(ToolSignalTest, AnImportKilledWhileSavingLeavesNoTemporaryFile) {
    constexpr int kEntries = 20000;
    TempDir dir;
    String text =
        u"[settings]\r\nname=P\r\nprimarylanguage=en\r\n[languages]\r\nid=en\r\n"
        u"[entries]\r\n";
    std::string po;
    for (int i = 0; i < kEntries; ++i) {
        text += FromUtf8("text_id=Text " + std::to_string(i) + "\r\ntext_en=\r\n");
        po +=
            "msgid \"Text " + std::to_string(i) + "\"\nmsgstr \"T " + std::to_string(i) + "\"\n\n";
    }
    const std::string project = Utf16Le(text);
    dir.Write("p.lng", project);
    dir.Write("de.po", po);
    const pid_t child = ::fork();
    if (child == 0) {
        ::chdir(dir.Path().c_str());
        ::execl(PARVOX_TOOL, PARVOX_TOOL, "import", "--po", "de.po", "de", "p.lng",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    auto temporary = [&] {
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            if (entry.path().filename().string().rfind(".p.lng.", 0) == 0) return true;
        }
        return false;
    };
    bool seen = false;
    int status = 0;
    while (!seen && ::waitpid(child, &status, WNOHANG) == 0) seen = temporary();
    if (!seen) GTEST_SKIP() << "the import ended before its temporary file was seen";
    ::kill(child, SIGTERM);
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_FALSE(temporary());
    EXPECT_EQ(Slurp(dir / "p.lng"), project);
}

// ---- Standard output that cannot be written ----

struct OutputCase {
    const char* name;
    const char* args;
    const char* who;  // how the error line names the command
};

std::vector<OutputCase> OutputCases() {
    return {
        {"version", "--version", "parvox"},
        {"help", "--help", "parvox"},
        {"command_help", "dump --help", "parvox dump"},
        {"languages", "languages", "parvox languages"},
        {"dump", "dump p.lng", "parvox dump"},
        {"stats", "stats p.lng", "parvox stats"},
        {"text", "text p.lng", "parvox text"},
        {"check", "check p.lng", "parvox check"},
        {"export", "export --po de p.lng", "parvox export"},
        {"merge", "merge p.lng -o -", "parvox merge"},
        {"import_report", "import --po de.po de p.lng", "parvox import"},
    };
}

// ExpectOneLine(): `err` reports the lost output with `line`, once and last (merge, whose
// project goes to standard output, reports its merge on standard error before it).
void ExpectOneLine(const std::string& err, const std::string& line) {
    ASSERT_GE(err.size(), line.size() + 1) << err;
    EXPECT_EQ(err.substr(err.size() - line.size() - 1), line + "\n") << err;
    EXPECT_EQ(err.find("standard output"), err.rfind("standard output")) << err;
}

class ToolOutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ToolOutputTest, AFullDiskIsOneLineAndExitOne) {
    const OutputCase& c = GetParam();
    TempDir dir;
    dir.Write("p.lng", kProject);
    dir.Write("de.po", "msgid \"Save\"\nmsgstr \"Sichern\"\n");
    const ToolResult result = RunRedirected(dir.Path(), c.args, ">/dev/full");
    // check finds the missing translation and says so with 1 anyway; the line is what counts.
    EXPECT_EQ(result.status, 1);
    ExpectOneLine(result.err, std::string(c.who) +
                                  ": cannot write to standard output: No space left on device");
}

TEST_P(ToolOutputTest, AClosedStandardOutputIsOneLineAndExitOne) {
    const OutputCase& c = GetParam();
    TempDir dir;
    dir.Write("p.lng", kProject);
    dir.Write("de.po", "msgid \"Save\"\nmsgstr \"Sichern\"\n");
    const ToolResult result = RunRedirected(dir.Path(), c.args, ">&-");
    EXPECT_EQ(result.status, 1);
    ExpectOneLine(result.err,
                  std::string(c.who) + ": cannot write to standard output: Bad file descriptor");
    // Nothing meant for standard output went into a file the tool wrote.
    EXPECT_EQ(Slurp(dir / "p.lng").find("\"ok\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Commands, ToolOutputTest, ::testing::ValuesIn(OutputCases()), CaseName());

// A reader that went away: the write fails with EPIPE rather than killing the tool silently.
TEST(ToolOutputTest, APipeNobodyReadsIsOneLineAndExitOne) {
    TempDir dir;
    const fs::path project = dir.Write("p.lng", kProject);
    const fs::path err = dir / "err";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {PARVOX_TOOL, "text", project.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, PARVOX_TOOL, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Slurp(err), "parvox text: cannot write to standard output: Broken pipe\n");
}

// ---- Names and texts from files on the terminal ----

struct EscapeCase {
    const char* name;
    const char* args;  // $F is a file whose name holds ESC and BEL
    const char* shown;
};

std::vector<EscapeCase> EscapeCases() {
    return {
        {"check", "check \"$F\"", "p\\u001B]0;x\\u0007.lng: entry 'Save'"},
        {"stats", "stats \"$F\"", "p\\u001B]0;x\\u0007.lng  P"},
        {"dump_of_a_file_in_utf8", "dump \"$F.txt\"",
         "parvox dump: p\\u001B]0;x\\u0007.lng.txt: not UTF-16LE text"},
        {"dump_second_file", "dump p.lng \"$F\"", "got 'p\\u001B]0;x\\u0007.lng' too"},
        {"unknown_command", "\"$F\"", "unknown command 'p\\u001B]0;x\\u0007.lng'"},
        {"help_for_an_unknown_command", "help \"$F\"", "unknown command 'p\\u001B]0;x\\u0007.lng'"},
        {"languages_argument", "languages \"$F\"", "unexpected argument 'p\\u001B]0;x\\u0007.lng'"},
    };
}

class ToolEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ToolEscapeTest, FileNamesAreEscaped) {
    const EscapeCase& c = GetParam();
    TempDir dir;
    const std::string name = "p\x1b]0;x\a.lng";
    dir.Write("p.lng", kProject);
    dir.Write(name, kProject);
    dir.Write(name + ".txt", "[settings]\nname=P\n");
    std::string args = c.args;
    args.replace(args.find("$F"), 2, name);
    const ToolResult result = RunTool(dir.Path(), args);
    const std::string all = result.out + result.err;
    EXPECT_EQ(all.find('\x1b'), std::string::npos) << all;
    EXPECT_EQ(all.find('\a'), std::string::npos) << all;
    EXPECT_NE(all.find(c.shown), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(Commands, ToolEscapeTest, ::testing::ValuesIn(EscapeCases()), CaseName());

const std::string kHostileProject = ProjectText({
    "[settings]",
    "name=P",
    "primarylanguage=en",
    "[languages]",
    "id=en",
    "id=de",
    "[entries]",
    "text_id=Clear\x1b[2J",
    "text_en=",
    "text_de=Leeren\x1b]0;owned\a",
});

// On a terminal, export shows the texts escaped; to a pipe or a file it writes them exactly.
TEST(ToolEscapeTest, ExportEscapesATerminalOnly) {
    if (Shell(".", "command -v script >/dev/null") != 0) GTEST_SKIP() << "no script(1)";
    TempDir dir;
    dir.Write("p.lng", kHostileProject);
    ASSERT_EQ(Shell(dir.Path(),
                    "script -qec \"'" PARVOX_TOOL "' export --po de p.lng\" /dev/null > tty.out"),
              0);
    const std::string shown = Slurp(dir / "tty.out");
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    EXPECT_NE(shown.find("msgid \"Clear\\u001B[2J\""), std::string::npos) << shown;

    const ToolResult piped = RunTool(dir.Path(), "export --po de p.lng | cat");
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_NE(piped.out.find("Clear\x1b[2J"), std::string::npos) << piped.out;
    ASSERT_EQ(RunTool(dir.Path(), "export --po -o de.po de p.lng").status, 0);
    EXPECT_EQ(piped.out, Slurp(dir / "de.po"));
}

TEST(ToolEscapeTest, AProjectIsNotWrittenToATerminal) {
    if (Shell(".", "command -v script >/dev/null") != 0) GTEST_SKIP() << "no script(1)";
    TempDir dir;
    dir.Write("p.lng", kHostileProject);
    ASSERT_EQ(Shell(dir.Path(), "script -qec \"'" PARVOX_TOOL
                                "' merge p.lng -o -; echo status=\\$?\" /dev/null > tty.out"),
              0);
    const std::string shown = Slurp(dir / "tty.out");
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    EXPECT_NE(shown.find("parvox merge: Standard output is a terminal"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("status=1"), std::string::npos) << shown;
}

}  // namespace
}  // namespace parvox::testing
