// The user's interface language as a 16-bit language identifier, through a replaceable host
// service.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parvox/HostService.h"

namespace parvox {

// The user's interface language as the host tells it.
class IUiLanguageService {
public:
    virtual ~IUiLanguageService() = default;

    // UserUiLanguage(): the user's interface language as a 16-bit language identifier (0x0407
    // for German as used in Germany); nullopt when the host tells none or it has no identifier.
    virtual std::optional<std::uint16_t> UserUiLanguage() const = 0;

    // UserUiLanguages(): the languages the user reads, most wanted first, for a user who
    // names several (LANGUAGE=fr:de); the application takes the first one it has texts for.
    // Empty when the host tells none. By default the one UserUiLanguage(), so a service that
    // knows a single language need not override it.
    virtual std::vector<std::uint16_t> UserUiLanguages() const {
        std::optional<std::uint16_t> one = UserUiLanguage();
        return one ? std::vector<std::uint16_t>{*one} : std::vector<std::uint16_t>{};
    }
};

// HostUiLanguage(): the service in force: a test's override if one is installed, else the
// one that reads the process environment (on Windows, when it sets none of the variables
// below, the system's preferred interface languages).
IUiLanguageService& HostUiLanguage();

// Installs a service as HostUiLanguage() for the guard's lifetime, then restores the previous
// one (see ScopedHostService).
using ScopedUiLanguageService = ScopedHostService<IUiLanguageService>;

// The host service's two steps, exposed so that tests can drive them.

// Reads one environment variable: its value, or nullptr when it is not set.
using TGetEnv = std::function<const char*(const char* name)>;

// UiLocaleFromEnvironment(): the locale that a desktop session asks for, without codeset and
// modifier ("de_DE" for "de_DE.UTF-8@euro"): the first entry of LANGUAGE, else LC_ALL, else
// LC_MESSAGES, else LANG; an unset or empty variable passes to the next. The first variable
// that is set decides: "C", "POSIX" and anything that is not a plain locale name give nullopt.
std::optional<std::string> UiLocaleFromEnvironment(const TGetEnv& getenv);

// UiLocalesFromEnvironment(): the locales a session asks for, most wanted first, each as
// UiLocaleFromEnvironment gives one. When LANGUAGE holds a non-empty entry, they are its
// entries (a priority list, as gettext reads it): empty entries and ones that are not plain
// locale names are skipped, an entry "C" or "POSIX" ends the list, duplicates are dropped,
// and only the first 4,096 bytes and 32 entries are read. Otherwise the one locale that
// LC_ALL, LC_MESSAGES or LANG names, as UiLocaleFromEnvironment finds it, or none.
std::vector<std::string> UiLocalesFromEnvironment(const TGetEnv& getenv);

// LanguageIdFromLocale(): the low 16 bits of the language identifier that ICU gives the
// canonicalised locale ("de_DE" -> 0x0407), on Windows LocaleNameToLCID (withdrawn codes such
// as "iw" replaced first); nullopt for a malformed or unknown locale.
std::optional<std::uint16_t> LanguageIdFromLocale(std::string_view locale);

}  // namespace parvox
