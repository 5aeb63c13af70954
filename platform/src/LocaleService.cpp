/*
 * Returns the installed locale-service override, else one shared ICU service.
 */
#include "parvox/LocaleService.h"

namespace parvox {

ILocaleService& HostLocales() {
    if (ILocaleService* service = HostServiceOverride<ILocaleService>()) return *service;
    static IcuLocaleService icu;
    return icu;
}

}  // namespace parvox
