#include "parvox/SignalCleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace parvox {

namespace {

// A slot is Free, being filled or emptied (Busy: the handler skips it), or Ready.
enum SlotState : int { kFree = 0, kBusy = 1, kReady = 2 };
enum class SlotKind : unsigned char { File, Directory, ProcessGroup };

struct Slot {
    std::atomic<int> state{kFree};
    SlotKind kind = SlotKind::File;
    pid_t group = 0;
    char path[PATH_MAX] = {};
};

Slot gSlots[TSignalCleanup::kSlots];
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Only system calls from here on: this runs in a signal handler, with no memory to allocate
// and no lock to take.
void RemoveDirectory(const char* path) {
    const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (dir >= 0) {
        alignas(dirent64) char buffer[4096];
        // Whether a listing still shows every entry once some are removed is up to the file
        // system: list again until a pass removes nothing.
        for (bool removed = true; removed;) {
            removed = false;
            ::lseek(dir, 0, SEEK_SET);
            ssize_t n;
            while ((n = ::getdents64(dir, buffer, sizeof buffer)) > 0) {
                for (ssize_t at = 0; at < n;) {
                    const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                    at += entry->d_reclen;
                    const char* name = entry->d_name;
                    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                    if (::unlinkat(dir, name, 0) == 0) removed = true;
                }
            }
        }
        ::close(dir);
    }
    ::rmdir(path);
}

void SetDefaultAction(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

bool Ready(const Slot& slot, SlotKind kind) {
    return slot.state.load(std::memory_order_acquire) == kReady && slot.kind == kind;
}

void OnFatalSignal(int signal) {
    const int savedErrno = errno;
    // The groups go first: a child still writing into a directory would keep it from going.
    for (const Slot& slot : gSlots) {
        if (Ready(slot, SlotKind::ProcessGroup) && ::kill(-slot.group, SIGKILL) == 0) {
            ::waitpid(slot.group, nullptr, 0);
        }
    }
    for (int i = TSignalCleanup::kSlots - 1; i >= 0; --i) {
        const Slot& slot = gSlots[i];
        if (Ready(slot, SlotKind::Directory)) {
            RemoveDirectory(slot.path);
        } else if (Ready(slot, SlotKind::File)) {
            ::unlink(slot.path);
        }
    }
    errno = savedErrno;
    // End as the signal would have ended the process without the handler.
    SetDefaultAction(signal);
    ::raise(signal);
}

void InstallHandlers() {
    for (const int signal : kSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0) continue;
        const bool byDefault =
            (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
        if (!byDefault) continue;
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        // The other fatal signals wait while one cleans up; the handler's own signal, raised
        // again once the action is reset, ends the process when the handler returns.
        for (const int other : kSignals) sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
}

// Claim(): a free slot filled by `fill`, its index; -1 when the registry is full.
template <class Fill>
int Claim(Fill fill) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    for (int i = 0; i < TSignalCleanup::kSlots; ++i) {
        int expected = kFree;
        if (!gSlots[i].state.compare_exchange_strong(expected, kBusy)) continue;
        fill(gSlots[i]);
        gSlots[i].state.store(kReady, std::memory_order_release);
        return i;
    }
    return -1;
}

}  // namespace

TSignalCleanup::TSignalCleanup(const std::string& path, TKind kind) {
    if (path.empty() || path.size() >= PATH_MAX || path.find('\0') != std::string::npos) return;
    slot_ = Claim([&](Slot& slot) {
        slot.kind = kind == TKind::Directory ? SlotKind::Directory : SlotKind::File;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
    });
}

TSignalCleanup::TSignalCleanup(pid_t processGroup) {
    if (processGroup <= 0) return;
    slot_ = Claim([&](Slot& slot) {
        slot.kind = SlotKind::ProcessGroup;
        slot.group = processGroup;
    });
}

TSignalCleanup::~TSignalCleanup() {
    if (slot_ < 0) return;
    gSlots[slot_].state.store(kBusy, std::memory_order_release);
    gSlots[slot_].path[0] = '\0';
    gSlots[slot_].group = 0;
    gSlots[slot_].state.store(kFree, std::memory_order_release);
}

TDeferFatalSignals::TDeferFatalSignals() {
    sigset_t fatal;
    sigemptyset(&fatal);
    for (const int signal : kSignals) sigaddset(&fatal, signal);
    ::pthread_sigmask(SIG_BLOCK, &fatal, &previous_);
}

TDeferFatalSignals::~TDeferFatalSignals() {
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void TDeferFatalSignals::ResetInChild() const {
    for (const int signal : kSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
            current.sa_handler == OnFatalSignal) {
            SetDefaultAction(signal);
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool LeftByEndedProcess(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
    const std::string_view rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || rest.size() != dash + 7) return false;
    pid_t pid = 0;
    const auto parsed = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (parsed.ec != std::errc() || parsed.ptr != rest.data() + dash || pid <= 0) return false;
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace parvox
