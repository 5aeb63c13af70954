// TSignalCleanup: what a fatal signal removes, and that the process still ends by the signal.
// Each case runs in a child process, which the signal ends.
#include <gtest/gtest.h>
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
