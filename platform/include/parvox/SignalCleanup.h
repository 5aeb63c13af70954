// Temporary files and directories removed when a fatal signal ends the process.
//
// While a TSignalCleanup exists, SIGINT, SIGTERM, SIGHUP or SIGPIPE removes its path before
// the process ends by that signal as it would have without it. The handler is installed the
// first time an object is made, and only for the signals whose action is then the default one:
// a signal the program ignores or handles itself is left alone (the tool, for one, handles
// SIGPIPE so that a write to a closed pipe fails with EPIPE instead).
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
// Paths are removed newest first. The registry is fixed (kSlots paths at a time, no memory
// is allocated in the handler); beyond that a path is not registered, which the next run's
// search for stale temporary files still catches for ReplaceFile()'s own.
#pragma once

#include <signal.h>

#include <string>

namespace parvox {

class TSignalCleanup {
public:
    enum class TKind { File, Directory };
    static constexpr int kSlots = 64;

    explicit TSignalCleanup(const std::string& path, TKind kind = TKind::File);
    // Unregisters the path; removes nothing.
    ~TSignalCleanup();
    TSignalCleanup(const TSignalCleanup&) = delete;
    TSignalCleanup& operator=(const TSignalCleanup&) = delete;

    // Registered(): false when the registry was full or the path too long to hold.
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

private:
    sigset_t previous_;
};

}  // namespace parvox
