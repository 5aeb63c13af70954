#include "parvox/SignalCleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace parvox {

namespace {

// A slot is Free, being filled or emptied (Busy: the handler skips it), or Ready.
enum SlotState : int { kFree = 0, kBusy = 1, kReady = 2 };

struct Slot {
    std::atomic<int> state{kFree};
    TSignalCleanup::TKind kind = TSignalCleanup::TKind::File;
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
        ssize_t n;
        while ((n = ::getdents64(dir, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                ::unlinkat(dir, name, 0);
            }
        }
        ::close(dir);
    }
    ::rmdir(path);
}

void OnFatalSignal(int signal) {
    const int savedErrno = errno;
    for (int i = TSignalCleanup::kSlots - 1; i >= 0; --i) {
        Slot& slot = gSlots[i];
        if (slot.state.load(std::memory_order_acquire) != kReady) continue;
        if (slot.kind == TSignalCleanup::TKind::Directory) {
            RemoveDirectory(slot.path);
        } else {
            ::unlink(slot.path);
        }
    }
    errno = savedErrno;
    // End as the signal would have ended the process without the handler.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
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

}  // namespace

TSignalCleanup::TSignalCleanup(const std::string& path, TKind kind) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    if (path.empty() || path.size() >= PATH_MAX || path.find('\0') != std::string::npos) return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!gSlots[i].state.compare_exchange_strong(expected, kBusy)) continue;
        gSlots[i].kind = kind;
        std::memcpy(gSlots[i].path, path.c_str(), path.size() + 1);
        gSlots[i].state.store(kReady, std::memory_order_release);
        slot_ = i;
        return;
    }
}

TSignalCleanup::~TSignalCleanup() {
    if (slot_ < 0) return;
    gSlots[slot_].state.store(kBusy, std::memory_order_release);
    gSlots[slot_].path[0] = '\0';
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

}  // namespace parvox
