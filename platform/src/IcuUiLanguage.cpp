/*
 * Turns locale names into 16-bit language identifiers through ICU, and provides the default
 * interface-language service, which reads the user's locale settings from the environment. A name
 * must pass IsPlainLocale, is canonicalized by ICU, then mapped to ICU's 32-bit identifier, of
 * which the low half is kept. HostUiLanguage() returns an installed override in place of the
 * environment service.
 */
#include <unicode/uloc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "LocaleNames.h"
#include "parvox/UiLanguage.h"

namespace parvox {

using detail::IsPlainLocale;
using detail::kMaxLocale;

std::optional<std::uint16_t> LanguageIdFromLocale(std::string_view locale) {
    if (!IsPlainLocale(locale)) return std::nullopt;
    // IsPlainLocale caps the length at kMaxLocale, so the copy fits and the zero-filled array
    // keeps a terminating zero.
    std::array<char, kMaxLocale + 1> in{};
    std::memcpy(in.data(), locale.data(), locale.size());

    std::array<char, ULOC_FULLNAME_CAPACITY> canonical{};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uloc_canonicalize(in.data(), canonical.data(),
                                       static_cast<int32_t>(canonical.size()), &status);
    // A canonical name that only just fits arrives without its terminating zero and is refused.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || length <= 0) {
        return std::nullopt;
    }
    // ICU's identifiers are 32-bit; the low 16 bits are the language identifier, the rest
    // the sort order.
    std::uint16_t id = static_cast<std::uint16_t>(uloc_getLCID(canonical.data()) & 0xFFFFu);
    // A low half of 0 means ICU knows no identifier for the name.
    if (id == 0) return std::nullopt;
    return id;
}

namespace {

class EnvironmentUiLanguageService final : public IUiLanguageService {
public:
    std::optional<std::uint16_t> UserUiLanguage() const override {
        // secure_getenv: a set-user-ID program does not take its interface language from
        // the user who started it.
        std::optional<std::string> locale =
            UiLocaleFromEnvironment([](const char* name) { return ::secure_getenv(name); });
        if (!locale) return std::nullopt;
        return LanguageIdFromLocale(*locale);
    }

    std::vector<std::uint16_t> UserUiLanguages() const override {
        std::vector<std::uint16_t> ids;
        for (const std::string& locale :
             UiLocalesFromEnvironment([](const char* name) { return ::secure_getenv(name); })) {
            std::optional<std::uint16_t> id = LanguageIdFromLocale(locale);
            // Duplicates are dropped, keeping the first position: two names that map to the same
            // identifier give one entry.
            if (id && std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
        }
        return ids;
    }
};

}  // namespace

IUiLanguageService& HostUiLanguage() {
    if (IUiLanguageService* service = HostServiceOverride<IUiLanguageService>()) return *service;
    // Built on first use, when no override is installed.
    static EnvironmentUiLanguageService environment;
    return environment;
}

}  // namespace parvox
