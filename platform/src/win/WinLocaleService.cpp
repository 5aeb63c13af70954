// The host's locales on Windows: the system's own list and names, no ICU.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../LocaleInfoBuffer.h"
#include "WideText.h"
#include "parvox/LocaleService.h"
#include "parvox/SysUtils.h"

namespace parvox {

namespace {

BOOL CALLBACK CollectLocale(LPWSTR name, DWORD, LPARAM list) {
    // A locale without an identifier of its own (a custom one, or one only a name tells)
    // gets 0, which the catalogue drops, as the ICU service does with locales ICU cannot map.
    // The invariant locale (the empty name, "iv") is no language either.
    const LCID lcid = name[0] == L'\0' ? 0 : LocaleNameToLCID(name, 0);
    const bool custom = lcid == LOCALE_CUSTOM_UNSPECIFIED || lcid == LOCALE_CUSTOM_DEFAULT ||
                        lcid == LOCALE_CUSTOM_UI_DEFAULT;
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08lX", custom ? 0ul : static_cast<unsigned long>(lcid));
    reinterpret_cast<std::vector<std::string>*>(list)->emplace_back(digits);
    return TRUE;
}

}  // namespace

std::vector<std::string> WindowsLocaleService::InstalledLocales() const {
    std::vector<std::string> locales;
    // Specific and neutral locales the system ships; replacement and custom ones are left to
    // the system's tools.
    EnumSystemLocalesEx(CollectLocale, LOCALE_WINDOWS, reinterpret_cast<LPARAM>(&locales), nullptr);
    return locales;
}

int WindowsLocaleService::GetLocaleInfo(std::uint32_t lcid, TLocaleInfoKind kind, char* buffer,
                                        int size) const {
    if (lcid == 0) return 0;
    wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(lcid, locale, LOCALE_NAME_MAX_LENGTH, 0) <= 0) return 0;
    const LCTYPE type = kind == TLocaleInfoKind::Iso639LanguageName ? LOCALE_SISO639LANGNAME
                                                                    : LOCALE_SENGLISHLANGUAGENAME;
    wchar_t name[256] = {};
    const int n = GetLocaleInfoEx(locale, type, name, 256);
    if (n <= 1) return 0;
    try {
        return detail::DeliverLocaleInfo(
            To8Bit(detail::FromSystemWide(std::wstring_view(name, n - 1))), buffer, size);
    } catch (const Exception&) {
        return 0;
    }
}

ILocaleService& HostLocales() {
    if (ILocaleService* service = HostServiceOverride<ILocaleService>()) return *service;
    static WindowsLocaleService windows;
    return windows;
}

}  // namespace parvox
