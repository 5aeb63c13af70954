// A private directory for the temporary files of one command (extract's copies of the sources
// and xgettext's output), which neither a failure nor a fatal signal leaves behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "parvox/SignalCleanup.h"

namespace parvox::tool {

// ScratchDirectory scratch("extract") creates "parvox-extract-PID-XXXXXX" (mode 0700) in the
// system's temporary directory. The directory is removed with the files in it when the object
// goes, and also when a fatal signal ends the process (TSignalCleanup, which first kills the
// process groups registered with it, such as a program run in the directory). The directory
// holds files only. SIGKILL cannot be caught: the next ScratchDirectory of the same command
// removes what such a process left (RemoveStale).
class ScratchDirectory {
public:
    // Raises Exception when the directory cannot be created.
    explicit ScratchDirectory(std::string_view command);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // RemoveStale(): removes the directories named for `command` in the system's temporary
    // directory whose process no longer runs and that belong to this user; how many.
    static int RemoveStale(std::string_view command);

private:
    std::filesystem::path path_;
    std::optional<TSignalCleanup> cleanup_;
};

}  // namespace parvox::tool
