// What every replaceable host service shares: the slot for a test's override and the guard
// that installs one. Each service's accessor (HostLocales(), HostResources(),
// HostUiLanguage()) returns the override when there is one, else the host's own service.
#pragma once

#include <atomic>

namespace parvox {

namespace detail {
// One slot per service interface. Constant-initialised, so an override can be installed and
// read during static initialisation, before any dynamic initialiser has run.
template <typename Interface>
inline constinit std::atomic<Interface*> gHostServiceOverride{nullptr};
}  // namespace detail

// HostServiceOverride<Interface>(): the service installed by the innermost live
// ScopedHostService<Interface>; nullptr when none is.
template <typename Interface>
Interface* HostServiceOverride() {
    return detail::gHostServiceOverride<Interface>.load(std::memory_order_acquire);
}

// Installs `service` as the host's Interface for the guard's lifetime, then restores the
// previous one. Guards nest; install and remove them on one thread while no other thread is
// using the service.
template <typename Interface>
class ScopedHostService {
public:
    explicit ScopedHostService(Interface& service)
        : previous_(detail::gHostServiceOverride<Interface>.exchange(&service,
                                                                     std::memory_order_acq_rel)) {}
    ~ScopedHostService() {
        detail::gHostServiceOverride<Interface>.store(previous_, std::memory_order_release);
    }
    ScopedHostService(const ScopedHostService&) = delete;
    ScopedHostService& operator=(const ScopedHostService&) = delete;

private:
    Interface* previous_;
};

}  // namespace parvox
