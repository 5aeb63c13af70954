#include "ScratchDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "parvox/SysUtils.h"

namespace parvox::tool {

namespace {

// What the signal handler may touch: fixed storage, written before the handlers are
// installed or through atomics.
char gPath[PATH_MAX];
std::atomic<pid_t> gChild{0};
std::atomic<bool> gArmed{false};
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gFormer[3];

// Removes the files of the directory at gPath and the directory; only system calls, as a
// signal handler may make. The directory holds files only.
void RemoveScratch() {
    const int dir = ::open(gPath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir >= 0) {
        alignas(8) static char buffer[8192];
        for (bool removing = true; removing;) {
            const long n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
            if (n <= 0) break;
            removing = false;
            for (long at = 0; at < n;) {
                // struct linux_dirent64: inode, offset, record length, type, name.
                unsigned short length = 0;
                std::memcpy(&length, buffer + at + 16, sizeof length);
                const char* name = buffer + at + 19;
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
                    removing = ::unlinkat(dir, name, 0) == 0 || removing;
                }
                at += length;
            }
            ::lseek(dir, 0, SEEK_SET);  // entries removed while listing: list again
        }
        ::close(dir);
    }
    ::rmdir(gPath);
}

void OnSignal(int signal) {
    if (gArmed.exchange(false)) {
        if (const pid_t child = gChild.load(); child > 0) {
            ::kill(-child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        RemoveScratch();
    }
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == signal) ::sigaction(signal, &gFormer[i], nullptr);
    }
    ::raise(signal);
}

bool Running(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

ScratchDirectory::ScratchDirectory(std::string_view command) {
    RemoveStale(command);
    const std::string name =
        "parvox-" + std::string(command) + "-" + std::to_string(::getpid()) + "-XXXXXX";
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    if (pattern.size() >= sizeof gPath) {
        throw Exception(std::string_view("Cannot create a temporary directory: " + pattern +
                                         ": the name is too long"));
    }
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw Exception(std::string_view(std::string("Cannot create a temporary directory: ") +
                                         std::strerror(errno)));
    }
    path_ = pattern;
    std::memcpy(gPath, pattern.c_str(), pattern.size() + 1);
    gChild = 0;
    gArmed = true;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &action, &gFormer[i]);
        // A signal that the process ignores (nohup's SIGHUP) stays ignored.
        if (gFormer[i].sa_handler == SIG_IGN) ::sigaction(kSignals[i], &gFormer[i], nullptr);
    }
}

ScratchDirectory::~ScratchDirectory() {
    // The handlers go first: a signal from here on ends the process the usual way, and the
    // directory is removed below or, if the process ends first, by the next run.
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &gFormer[i], nullptr);
    }
    if (gArmed.exchange(false)) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

void ScratchDirectory::RestoreSignals() {
    if (!gArmed) return;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &gFormer[i], nullptr);
    }
}

void ScratchDirectory::Attach(pid_t child) {
    gChild = child;
}

int ScratchDirectory::RemoveStale(std::string_view command) {
    const std::string prefix = "parvox-" + std::string(command) + "-";
    int removed = 0;
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) return 0;
    for (const auto& item : std::filesystem::directory_iterator(temp, error)) {
        const std::string name = item.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // PID-XXXXXX: the PID, then mkdtemp's six characters.
        const size_t dash = name.find('-', prefix.size());
        if (dash == std::string::npos || dash == prefix.size() || name.size() != dash + 7 ||
            name.find_first_not_of("0123456789", prefix.size()) != dash ||
            dash - prefix.size() > 9) {
            continue;
        }
        const auto pid =
            static_cast<pid_t>(std::stol(name.substr(prefix.size(), dash - prefix.size())));
        struct stat info {};
        if (::lstat(item.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid() || pid <= 0 || Running(pid)) {
            continue;
        }
        std::error_code ignored;
        if (std::filesystem::remove_all(item.path(), ignored) > 0) ++removed;
    }
    return removed;
}

}  // namespace parvox::tool
