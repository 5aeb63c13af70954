/*
 * Runs one program to completion and times it. The argument strings become a null-terminated char*
 * array, and the spawn file actions give the child an empty standard input and send its output to
 * one file. The clock runs from just before posix_spawnp until waitpid reaps the child.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace parvox::bench {

double RunSeconds(const std::vector<std::string>& argv, const std::filesystem::path& output,
                  int highestStatus) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Standard error is duplicated from descriptor 1 after the output file is opened there, so
    // both streams share one file and one offset.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other error counts as a failed run.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) > highestStatus) return -1;
    return elapsed.count();
}

}  // namespace parvox::bench
