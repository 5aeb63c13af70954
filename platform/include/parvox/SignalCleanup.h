// Temporary files, directories and child processes cleaned up when a fatal signal ends the
// process. Everything that must not outlive a killed process registers here rather than
// installing a handler of its own: two handlers of one signal would each replace the other.
//
// While a TSignalCleanup exists, SIGINT, SIGTERM, SIGHUP or SIGPIPE kills its process group
// or removes its path before the process ends by that signal as it would have without it. The
// handler is installed the first time an object is made, and only for the signals whose action
// is then the default one: a signal the program ignores or handles itself is left alone (the
// tool, for one, handles SIGPIPE so that a write to a closed pipe fails with EPIPE instead).
//
// Usage: register a path once it exists and drop the object once the path is gone or no
// longer temporary (renamed into place):
//
//     TSignalCleanup cleanup(temp);               // a file
//     ...
//     TSignalCleanup cleanup(dir, TSignalCleanup::TKind::Directory);
//     // the files directly in `dir`, then `dir` itself; register what is in subdirectories
//     // with objects of their own, made after the directory's
//
// A signal between the creation of a path and its registration would leave the path behind;
// a TDeferFatalSignals around the two makes the signals wait until the path is registered:
//
//     {
//         TDeferFatalSignals deferred;
//         fd = open(temp, O_CREAT | O_EXCL ...);
//         cleanup.emplace(temp);
//     }  // a signal that came meanwhile arrives here, and removes `temp`
//
// A child that leads a process group of its own is registered by its process ID: the group is
// killed (SIGKILL) and the child waited for before any path is removed, so that nothing writes
// into a directory while it goes. A forked child runs its parent's handler until it execs;
// fork it with the signals deferred and reset them in the child first:
//
//     {
//         TDeferFatalSignals deferred;
//         pid = fork();
//         if (pid == 0) { deferred.ResetInChild(); setpgid(0, 0); ...; execvp(...); }
//         setpgid(pid, pid);
//         group.emplace(pid);
//     }
//     waitid(P_PID, pid, ..., WEXITED | WNOWAIT);  // a zombie's group ID is not reused...
//     group.reset();                               // ...until it is reaped, after this
//     waitpid(pid, ...);
//
// Groups are killed first, then paths removed newest first. The registry is fixed (kSlots
// entries at a time, no memory is allocated in the handler); beyond that nothing is
// registered, which the next run's search for stale temporary files still catches for
// ReplaceFile()'s own and the tool's scratch directories.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace parvox {

class TSignalCleanup {
public:
    enum class TKind { File, Directory };
    static constexpr int kSlots = 64;

    explicit TSignalCleanup(const std::string& path, TKind kind = TKind::File);
    // The process group led by `processGroup`, a child of this process.
    explicit TSignalCleanup(pid_t processGroup);
    // Unregisters the path or group; removes and kills nothing.
    ~TSignalCleanup();
    TSignalCleanup(const TSignalCleanup&) = delete;
    TSignalCleanup& operator=(const TSignalCleanup&) = delete;

    // Registered(): false when the registry was full, the path too long to hold or the
    // process ID not one of a group.
    bool Registered() const { return slot_ >= 0; }

private:
    int slot_ = -1;
};

// While it exists, the fatal signals that TSignalCleanup handles wait on the calling thread.
class TDeferFatalSignals {
public:
    TDeferFatalSignals();
    ~TDeferFatalSignals();
    TDeferFatalSignals(const TDeferFatalSignals&) = delete;
    TDeferFatalSignals& operator=(const TDeferFatalSignals&) = delete;

    // ResetInChild(): in a child forked while this object exists, before it execs: the fatal
    // signals get their default action back (a signal to the child then ends it and touches
    // nothing its parent registered) and the signal mask is again the one from before this
    // object. Async-signal-safe.
    void ResetInChild() const;

private:
    sigset_t previous_;
};

// LeftByEndedProcess(): whether `name` is "PREFIX<PID>-XXXXXX", a temporary path named with the
// ID of the process that made it and mkstemp's or mkdtemp's six characters, and that process
// has ended: what a run killed outright (SIGKILL) leaves behind for the next run to remove.
// A process ID reused by another process keeps the path a while longer, the safe side.
bool LeftByEndedProcess(std::string_view name, std::string_view prefix);

}  // namespace parvox
