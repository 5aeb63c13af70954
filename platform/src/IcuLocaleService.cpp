/*
 * Implements the locale service on ICU: lists the installed locales as eight-digit hexadecimal
 * identifiers, and answers a language-name query by mapping an identifier back to an ICU locale
 * name. The answer goes to the caller's buffer through DeliverLocaleInfo, and every failure
 * returns 0.
 */
#include <unicode/uloc.h>

#include <cstdio>
#include <cstring>

#include "LocaleInfoBuffer.h"
#include "parvox/LocaleService.h"
#include "parvox/SysUtils.h"

namespace parvox {

std::vector<std::string> IcuLocaleService::InstalledLocales() const {
    std::vector<std::string> locales;
    const int32_t count = uloc_countAvailable();
    locales.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const char* name = uloc_getAvailable(i);
        // 0 when ICU knows no identifier for the locale; the catalogue then drops it.
        const std::uint32_t lcid = name ? uloc_getLCID(name) : 0;
        char digits[9];
        // E.g. 0x409 becomes "00000409"; the nine chars hold eight digits and the terminating
        // zero.
        std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(lcid));
        locales.emplace_back(digits);
    }
    return locales;
}

int IcuLocaleService::GetLocaleInfo(std::uint32_t lcid, TLocaleInfoKind kind, char* buffer,
                                    int size) const {
    // Identifier 0 maps to no locale.
    if (lcid == 0) return 0;
    char locale[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(lcid, locale, sizeof locale, &status);
    if (U_FAILURE(status) || locale[0] == '\0') return 0;

    switch (kind) {
        case TLocaleInfoKind::Iso639LanguageName: {
            char language[ULOC_LANG_CAPACITY] = {};
            status = U_ZERO_ERROR;
            int32_t n = uloc_getLanguage(locale, language, sizeof language, &status);
            // n is the length of the language code, e.g. 2 for "en".
            if (U_FAILURE(status) || n <= 0) return 0;
            return detail::DeliverLocaleInfo(std::string(language, static_cast<size_t>(n)), buffer,
                                             size);
        }
        case TLocaleInfoKind::EnglishLanguageName: {
            UChar name[256] = {};
            status = U_ZERO_ERROR;
            int32_t n = uloc_getDisplayLanguage(locale, "en", name, 256, &status);
            // A length above 256 means the name did not fit, so it is refused rather than cut.
            if (U_FAILURE(status) || n <= 0 || n > 256) return 0;
            try {
                // To8Bit throws on text the host code page cannot hold; that is caught so the
                // query returns 0.
                return detail::DeliverLocaleInfo(To8Bit(StringView(name, static_cast<size_t>(n))),
                                                 buffer, size);
            } catch (const Exception&) {
                return 0;
            }
        }
    }
    return 0;
}

}  // namespace parvox
