/*
 * Runs benchmark work in forked children under a time limit and an address-space limit.
 * RunIsolated() runs a function whose child sends a fixed-size Report back through a pipe.
 * RunCommand() execs a program under ptrace to read its peak resident set at its exit stop. Both
 * poll wait4 until the child ends or the deadline passes, then kill it with SIGKILL and reap it.
 */
#include "Isolated.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <new>
#include <thread>

namespace parvox::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The child's report, sent through a pipe as plain bytes.
struct Report {
    Outcome outcome;
    Measurement measurement;
    // A Report is zero-initialised and strncpy leaves its last byte alone, so the text always ends
    // in a null.
    char message[200];
};

void LimitAddressSpace(std::int64_t bytes) {
    // Soft and hard limits alike, so the child cannot raise it again.
    rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    ::setrlimit(RLIMIT_AS, &limit);
}

// Waits for `pid` until the deadline, then kills it. The child's exit status and resources.
bool WaitOrKill(pid_t pid, Clock::time_point deadline, int& status, rusage& usage) {
    for (;;) {
        // With WNOHANG, wait4 returns 0 while the child runs, so the deadline is checked every 2
        // ms. The blocking wait after SIGKILL reaps the child and fills `status` and `usage`.
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) return true;
        if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// OutOfMemory(): whether `e`, or an exception nested in it, is std::bad_alloc.
bool OutOfMemory(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return true;
    try {
        // This throws only when `e` derives from std::nested_exception. An exception nested in it
        // that is not a std::exception ends in false.
        std::rethrow_if_nested(e);
    } catch (const std::exception& nested) {
        return OutOfMemory(nested);
    } catch (...) {
    }
    return false;
}

std::string Describe(int status) {
    // A RunCommand child whose execv failed ends with _exit(127), described as "exit status 127".
    if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

ChildResult RunIsolated(const std::function<Measurement()>& work, const Limits& limits) {
    int fds[2];
    if (::pipe(fds) != 0) return {Outcome::Failed, {}, 0, "pipe failed"};
    const Clock::time_point deadline = Clock::now() + limits.time;
    const pid_t pid = ::fork();
    if (pid < 0) return {Outcome::Failed, {}, 0, "fork failed"};
    if (pid == 0) {
        ::close(fds[0]);
        LimitAddressSpace(limits.addressSpace);
        Report report{};
        try {
            report.measurement = work();
            report.outcome = Outcome::Ok;
        } catch (const std::exception& e) {
            report.outcome = OutOfMemory(e) ? Outcome::OverMemory : Outcome::Failed;
            std::strncpy(report.message, e.what(), sizeof report.message - 1);
        } catch (...) {
            report.outcome = Outcome::Failed;
            std::strncpy(report.message, "unknown exception", sizeof report.message - 1);
        }
        // The Report is a few hundred bytes, within a pipe's buffer, so this write completes
        // although the parent reads only after the child ended. _exit skips the atexit handlers
        // and static destructors copied from the parent.
        const bool written = ::write(fds[1], &report, sizeof report) == sizeof report;
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    int status = 0;
    rusage usage{};
    const bool finished = WaitOrKill(pid, deadline, status, usage);
    ChildResult result;
    Report report{};
    // The write end is closed in both processes by now, so a missing report reads short instead of
    // blocking.
    const bool reported = ::read(fds[0], &report, sizeof report) == sizeof report;
    ::close(fds[0]);
    if (!finished) {
        result.outcome = Outcome::OverTime;
    } else if (!reported) {
        // Out of address space inside a C library, for instance, ends the child at once.
        result.outcome = Outcome::Failed;
        result.message = "child ended without a report: " + Describe(status);
    } else {
        result.outcome = report.outcome;
        result.measurement = report.measurement;
        result.message = report.message;
    }
    return result;
}

std::int64_t StatusBytes(const std::string& process, std::string_view field) {
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.size() > field.size() && line.compare(0, field.size(), field) == 0 &&
            line[field.size()] == ':') {
            // atoll skips the blanks after the colon and stops at " kB": "VmHWM:   12345 kB" gives
            // 12345 * 1024 = 12,641,280. The colon check keeps a field from matching a longer name
            // that starts with it.
            return std::atoll(line.c_str() + field.size() + 1) * 1024;
        }
    }
    return 0;
}

bool ResetPeakResidentSet() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

ChildResult RunCommand(const std::vector<std::string>& argv, const Limits& limits,
                       const std::vector<int>& okStatuses) {
    std::vector<char*> args;
    // The pointers point into `argv`'s strings. They are set up before fork, so the child's copy
    // of memory holds them.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const Clock::time_point deadline = Clock::now() + limits.time;
    const pid_t pid = ::fork();
    if (pid < 0) return {Outcome::Failed, {}, 0, "fork failed"};
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        LimitAddressSpace(limits.addressSpace);
        // Traced, so that the parent can read the peak resident set when the command exits:
        // the rusage of a child that was forked from a large process reports that process's
        // size, which exec carries over.
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ChildResult result;
    int status = 0;
    rusage usage{};
    bool finished = false;
    bool started = false;
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid && WIFSTOPPED(status)) {
            int forward = 0;
            // The first SIGTRAP stop follows a successful execv. The options set here make the
            // tracee stop again before it exits. PTRACE_O_EXITKILL kills the tracee if the tracer
            // ends.
            if (!started && WSTOPSIG(status) == SIGTRAP) {  // stopped after exec
                started = true;
                ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
                         reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
            } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
                // At the exit stop the process still exists, so its /proc status shows the exec'd
                // program's own peak.
                result.maxRss = StatusBytes(std::to_string(pid), "VmHWM");
            } else {
                // Any other stop is a signal for the program; passing it to PTRACE_CONT delivers
                // it instead of dropping it.
                forward = WSTOPSIG(status);
            }
            ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(std::intptr_t{forward}));
            continue;
        }
        if (done == pid) {
            finished = true;
            break;
        }
        if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            // After SIGKILL the tracee may still report stops before it is reaped; each one is
            // resumed.
            while (::wait4(pid, &status, 0, &usage) == pid && WIFSTOPPED(status)) {
                ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Processor time, which other work on the machine disturbs less than wall time does.
    result.measurement.seconds =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // The processor time above adds user and system time: 1 s 200,000 µs plus 0 s 50,000 µs gives
    // 1.25 s. It is set for timed-out runs too.
    if (!finished) {
        result.outcome = Outcome::OverTime;
    } else if (WIFEXITED(status) && std::find(okStatuses.begin(), okStatuses.end(),
                                              WEXITSTATUS(status)) != okStatuses.end()) {
        result.outcome = Outcome::Ok;
    } else {
        result.outcome = Outcome::Failed;
        result.message = argv[0] + ": " + Describe(status);
    }
    return result;
}

}  // namespace parvox::bench
