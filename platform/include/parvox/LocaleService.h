// The host's locales: which are installed and what they are called.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parvox/HostService.h"

namespace parvox {

// What GetLocaleInfo() is asked for.
enum class TLocaleInfoKind {
    Iso639LanguageName,   // the ISO 639 language code, e.g. "en"
    EnglishLanguageName,  // the language's name in English, e.g. "English"
};

// The host's locale data. The language catalogue is built from it.
class ILocaleService {
public:
    virtual ~ILocaleService() = default;

    // InstalledLocales(): the installed locales in the host's order, each as eight hexadecimal
    // digits whose last four are the locale's Windows-style language identifier.
    virtual std::vector<std::string> InstalledLocales() const = 0;

    // GetLocaleInfo(): writes the requested 8-bit text with its terminating zero into `buffer`
    // (`size` bytes) and returns the count written, the zero included. Returns 0, and leaves
    // the buffer alone, when the locale is unknown, has no such name, or the name with its
    // zero does not fit.
    virtual int GetLocaleInfo(std::uint32_t lcid, TLocaleInfoKind kind, char* buffer,
                              int size) const = 0;
};

#ifdef _WIN32
// The real service on Windows: the system's locales (EnumSystemLocalesEx) in the system's
// order, each with its locale identifier, and their names from GetLocaleInfoEx. Texts are in
// the host's 8-bit code page (the ANSI code page), as To8Bit writes them.
class WindowsLocaleService : public ILocaleService {
public:
    std::vector<std::string> InstalledLocales() const override;
    int GetLocaleInfo(std::uint32_t lcid, TLocaleInfoKind kind, char* buffer,
                      int size) const override;
};
#else
// The real service on ICU: ICU's available locales in ICU's order, each mapped to the
// identifier ICU gives it (0 when it knows none).
class IcuLocaleService : public ILocaleService {
public:
    std::vector<std::string> InstalledLocales() const override;
    int GetLocaleInfo(std::uint32_t lcid, TLocaleInfoKind kind, char* buffer,
                      int size) const override;
};
#endif

// HostLocales(): the service installed by the innermost live ScopedLocaleService, else the
// host's service (ICU's, or Windows's).
ILocaleService& HostLocales();

// Installs a service as HostLocales() for the guard's lifetime, then restores the previous
// one (see ScopedHostService).
using ScopedLocaleService = ScopedHostService<ILocaleService>;

}  // namespace parvox
