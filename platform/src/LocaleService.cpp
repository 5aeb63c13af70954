#include "parvox/LocaleService.h"

#include <atomic>

namespace parvox {

namespace {
// The override installed by ScopedLocaleService; nullptr means the ICU service. Constant-
// initialised, so the library's start-up can read it before any dynamic initialiser runs.
constinit std::atomic<ILocaleService*> gOverride{nullptr};
}  // namespace

ILocaleService& HostLocales() {
    if (ILocaleService* service = gOverride.load()) return *service;
    static IcuLocaleService icu;
    return icu;
}

ScopedLocaleService::ScopedLocaleService(ILocaleService& service)
    : previous_(gOverride.exchange(&service)) {}

ScopedLocaleService::~ScopedLocaleService() {
    gOverride.store(previous_);
}

}  // namespace parvox
