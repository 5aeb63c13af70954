// A private directory for the temporary files of one command (extract's copies of the sources
// and xgettext's output), which neither a failure nor a fatal signal leaves behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace parvox::tool {

// ScratchDirectory scratch("extract") creates "parvox-extract-PID-XXXXXX" (mode 0700) in the
// system's temporary directory. The directory is removed with everything in it when the object
// goes, and also when SIGINT, SIGTERM or SIGHUP ends the process: the handler then kills the
// attached child, removes the directory and raises the signal again with its former handling,
// so that the process ends as the signal would have ended it. SIGKILL cannot be caught: the
// next ScratchDirectory of the same command removes what such a process left (RemoveStale).
// One lives at a time in a process.
class ScratchDirectory {
public:
    // Raises Exception when the directory cannot be created.
    explicit ScratchDirectory(std::string_view command);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Attach(): `child` (a process group leader) is killed with its group when a signal ends
    // this process; 0 detaches it once it has been waited for.
    void Attach(pid_t child);

    // RestoreSignals(): in a child between fork and exec, gives the signals back their
    // handling from before any ScratchDirectory, so that the child's signals never remove the
    // directory. Async-signal-safe.
    static void RestoreSignals();

    // RemoveStale(): removes the directories named for `command` in the system's temporary
    // directory whose process no longer runs and that belong to this user; how many.
    static int RemoveStale(std::string_view command);

private:
    std::filesystem::path path_;
};

}  // namespace parvox::tool
