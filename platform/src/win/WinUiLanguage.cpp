// The user's interface languages on Windows: LANGUAGE, LC_ALL, LC_MESSAGES and LANG when the
// environment sets any of them (as gettext reads them on Windows too, and as a test or a
// user's shell sets them), else the system's list of preferred interface languages.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../LocaleNames.h"
#include "parvox/SysUtils.h"
#include "parvox/UiLanguage.h"

namespace parvox {

std::optional<std::uint16_t> LanguageIdFromLocale(std::string_view locale) {
    if (!detail::IsPlainLocale(locale)) return std::nullopt;
    // Windows writes "de-DE" where POSIX writes "de_DE"; the name is ASCII (checked above).
    std::wstring name;
    for (char c : locale) name += c == '_' ? L'-' : static_cast<wchar_t>(LowerAscii(c));
    // The withdrawn codes that environments still carry, replaced as ICU's canonical form
    // replaces them (Windows knows only the current ones).
    static constexpr struct {
        const wchar_t* withdrawn;
        const wchar_t* current;
    } kRenamed[] = {{L"iw", L"he"}, {L"in", L"id"}, {L"ji", L"yi"}, {L"jw", L"jv"}, {L"mo", L"ro"}};
    const std::size_t languageEnd = std::min(name.find(L'-'), name.size());
    for (const auto& renamed : kRenamed) {
        if (name.compare(0, languageEnd, renamed.withdrawn) == 0) {
            name.replace(0, languageEnd, renamed.current);
            break;
        }
    }
    const LCID lcid = LocaleNameToLCID(name.c_str(), LOCALE_ALLOW_NEUTRAL_NAMES);
    // The custom identifiers stand for any locale without one of its own: no language.
    if (lcid == 0 || lcid == LOCALE_CUSTOM_UNSPECIFIED || lcid == LOCALE_CUSTOM_DEFAULT ||
        lcid == LOCALE_CUSTOM_UI_DEFAULT) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(lcid & 0xFFFFu);
}

namespace {

// The system's preferred interface languages as locale names ("de-DE"), most wanted first.
std::vector<std::string> SystemUiLocales() {
    ULONG count = 0, size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) {
        return {};
    }
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return {};
    // A list of names, each ended by a zero, the list by another.
    std::vector<std::string> locales;
    for (std::size_t at = 0; at < names.size() && names[at] != L'\0';) {
        const std::size_t end = names.find(L'\0', at);
        std::string name;
        for (std::size_t i = at; i < end; ++i) {
            name += names[i] < 0x80 ? static_cast<char>(names[i]) : '?';
        }
        locales.push_back(std::move(name));
        at = end + 1;
    }
    return locales;
}

// True when the environment names the interface language at all: then it decides, "C"
// (the untranslated texts) included, as on Linux; else the system does.
bool EnvironmentDecides() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

const char* ReadEnvironment(const char* name) {
    return std::getenv(name);
}

std::vector<std::uint16_t> IdsOf(const std::vector<std::string>& locales) {
    std::vector<std::uint16_t> ids;
    for (const std::string& locale : locales) {
        std::optional<std::uint16_t> id = LanguageIdFromLocale(locale);
        if (id && std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
    }
    return ids;
}

class WindowsUiLanguageService final : public IUiLanguageService {
public:
    std::optional<std::uint16_t> UserUiLanguage() const override {
        if (EnvironmentDecides()) {
            std::optional<std::string> locale = UiLocaleFromEnvironment(ReadEnvironment);
            if (!locale) return std::nullopt;
            return LanguageIdFromLocale(*locale);
        }
        std::vector<std::uint16_t> ids = IdsOf(SystemUiLocales());
        if (ids.empty()) return std::nullopt;
        return ids.front();
    }

    std::vector<std::uint16_t> UserUiLanguages() const override {
        if (EnvironmentDecides()) return IdsOf(UiLocalesFromEnvironment(ReadEnvironment));
        return IdsOf(SystemUiLocales());
    }
};

}  // namespace

IUiLanguageService& HostUiLanguage() {
    if (IUiLanguageService* service = HostServiceOverride<IUiLanguageService>()) return *service;
    static WindowsUiLanguageService windows;
    return windows;
}

}  // namespace parvox
