/*
 * Creates one command's private temporary directory and registers it with TSignalCleanup, which
 * removes it on a fatal signal; the destructor removes it otherwise. Before creating its own, the
 * constructor clears directories that ended processes of the same command left behind.
 */
#include "ScratchDirectory.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "parvox/SysUtils.h"

namespace parvox::tool {

ScratchDirectory::ScratchDirectory(std::string_view command) {
    RemoveStale(command);
    const std::string name =
        "parvox-" + std::string(command) + "-" + std::to_string(::getpid()) + "-XXXXXX";
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    // Until the directory is registered, a fatal signal would leave it behind.
    const TDeferFatalSignals deferred;
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw Exception(std::string_view(std::string("Cannot create a temporary directory: ") +
                                         std::strerror(errno)));
    }
    path_ = pattern;
    cleanup_.emplace(pattern, TSignalCleanup::TKind::Directory);
}

ScratchDirectory::~ScratchDirectory() {
    // Still registered meanwhile: a signal during the removal finishes it.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

int ScratchDirectory::RemoveStale(std::string_view command) {
    const std::string prefix = "parvox-" + std::string(command) + "-";
    int removed = 0;
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    // Without a temporary directory there is nothing to clean, and no error is raised.
    if (error) return 0;
    for (const auto& item : std::filesystem::directory_iterator(temp, error)) {
        if (!LeftByEndedProcess(item.path().filename().string(), prefix)) continue;
        struct stat info {};
        // lstat() does not follow a link of that name. Only real directories owned by this user
        // are removed.
        if (::lstat(item.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid()) {
            continue;
        }
        std::error_code ignored;
        // A directory counts as removed only when remove_all() deleted something.
        if (std::filesystem::remove_all(item.path(), ignored) > 0) ++removed;
    }
    return removed;
}

}  // namespace parvox::tool
