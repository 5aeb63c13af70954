// TSignalCleanup: what a fatal signal removes and kills, and that the process still ends by the
// signal. Each case runs in a child process, which the signal ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "parvox/SignalCleanup.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

namespace parvox {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

struct SignalCase {
    const char* name;
    int signal;
    TSignalCleanup::TKind kind;
    bool ignoredBefore;  // the program ignores the signal before registering
};

std::vector<SignalCase> SignalCases() {
    using K = TSignalCleanup::TKind;
    return {
        // Each fatal signal removes what is registered.
        {"sigint_file", SIGINT, K::File, false},
        {"sigterm_file", SIGTERM, K::File, false},
        {"sighup_file", SIGHUP, K::File, false},
        {"sigpipe_file", SIGPIPE, K::File, false},
        {"sigterm_directory_with_files", SIGTERM, K::Directory, false},
        // A signal the program ignores is left to it: nothing is removed, the process goes on.
        {"ignored_sighup_left_alone", SIGHUP, K::File, true},
    };
}

class SignalCleanupTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalCleanupTest, RemovesTheRegisteredPathAndEndsByTheSignal) {
    const SignalCase& c = GetParam();
    TempDir dir;
    const fs::path dropped = dir.Write("dropped", "renamed into place");
    const fs::path temp = dir / "temp";
    if (c.kind == TSignalCleanup::TKind::Directory) {
        fs::create_directory(temp);
        std::ofstream(temp / "a") << "a";
        std::ofstream(temp / ".b") << "b";
    } else {
        std::ofstream(temp) << "half written";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (c.ignoredBefore) ::signal(c.signal, SIG_IGN);
        {
            // Dropped before the signal: its path is no longer temporary.
            TSignalCleanup done(dropped.string());
        }
        TSignalCleanup cleanup(temp.string(), c.kind);
        if (!cleanup.Registered()) ::_exit(3);
        ::raise(c.signal);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.ignoredBefore) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(fs::exists(temp));
    } else {
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_FALSE(fs::exists(temp));
    }
    EXPECT_TRUE(fs::exists(dropped));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalCleanupTest, ::testing::ValuesIn(SignalCases()),
                         testing::CaseName());

// Waits up to 10 s for the end of the pipe whose read end is `fd`: every writer gone.
bool AllWritersGone(int fd) {
    pollfd ready{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&ready, 1, 10'000) == 1 && ::read(fd, &byte, 1) == 0;
}

TEST(SignalCleanupTest, AFatalSignalKillsTheRegisteredGroupAndRemovesThePaths) {
    // The process forks a group leader, which forks a member; both hold the write end of
    // `alive`, which ends when both are gone. The leader writes its process ID into `alive`
    // once the member exists, and then tells the process by `ready`.
    TempDir dir;
    const fs::path temp = dir.Write("temp", "half written");
    int alive[2], ready[2];
    ASSERT_EQ(::pipe2(alive, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(alive[0]);
        const TSignalCleanup cleanup(temp.string());
        const pid_t leader = ::fork();
        if (leader == 0) {
            ::setpgid(0, 0);
            const pid_t self = ::getpid();
            const pid_t member = ::fork();
            if (member == 0) {
                for (;;) ::pause();
            }
            if (member < 0 || ::write(alive[1], &self, sizeof self) != sizeof self ||
                ::write(ready[1], "r", 1) != 1) {
                ::_exit(1);
            }
            for (;;) ::pause();
        }
        ::close(alive[1]);
        ::setpgid(leader, leader);
        const TSignalCleanup group(leader);
        char byte = 0;
        if (leader < 0 || !group.Registered() || ::read(ready[0], &byte, 1) != 1) ::_exit(3);
        ::raise(SIGTERM);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ::close(alive[1]);
    ::close(ready[0]);
    ::close(ready[1]);
    pid_t leader = 0;
    ASSERT_EQ(::read(alive[0], &leader, sizeof leader), static_cast<ssize_t>(sizeof leader));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_FALSE(fs::exists(temp));
    const bool gone = AllWritersGone(alive[0]);
    if (!gone) ::kill(-leader, SIGKILL);
    EXPECT_TRUE(gone) << "the group outlives the signal";
    ::close(alive[0]);
}

TEST(SignalCleanupTest, AChildResetBeforeExecEndsByTheSignalAndTouchesNothing) {
    // A signal to a child forked while the signals were deferred, once it has reset them,
    // ends the child by that signal (not deferred any more) and leaves its parent's path.
    TempDir dir;
    const fs::path temp = dir.Write("temp", "half written");
    const pid_t parent = ::fork();
    if (parent == 0) {
        const TSignalCleanup cleanup(temp.string());
        pid_t child = -1;
        {
            const TDeferFatalSignals deferred;
            child = ::fork();
            if (child == 0) {
                deferred.ResetInChild();
                ::raise(SIGTERM);
                ::_exit(0);
            }
        }
        int childStatus = 0;
        if (child < 0 || ::waitpid(child, &childStatus, 0) != child) ::_exit(3);
        ::_exit(WIFSIGNALED(childStatus) && WTERMSIG(childStatus) == SIGTERM ? 0 : 4);
    }
    ASSERT_GT(parent, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(parent, &status, 0), parent);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::exists(temp));
}

TEST(SignalCleanupTest, AFullRegistryRegistersNoMore) {
    std::vector<std::optional<TSignalCleanup>> all(TSignalCleanup::kSlots);
    for (auto& one : all) one.emplace("/nonexistent/parvox-test");
    for (const auto& one : all) EXPECT_TRUE(one->Registered());
    const TSignalCleanup extra("/nonexistent/parvox-test");
    EXPECT_FALSE(extra.Registered());
    all.back().reset();
    const TSignalCleanup again("/nonexistent/parvox-test");
    EXPECT_TRUE(again.Registered());
}

}  // namespace
}  // namespace parvox
