#include "parvox/UiLanguage.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace parvox {

namespace {

// A locale name as environments carry it is at most a few dozen characters; anything longer
// is not one, and is never copied.
constexpr std::size_t kMaxValue = 64;
constexpr std::size_t kMaxLocale = 32;
// LANGUAGE lists locales: a few dozen are plenty, and only so much of it is read.
constexpr std::size_t kMaxList = 4096;
constexpr std::size_t kMaxEntries = 32;

bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiAlnum(char c) {
    return IsAsciiAlpha(c) || (c >= '0' && c <= '9');
}

// A plain locale name: a language of two or three letters, then up to three subtags of one
// to eight letters or digits (script, territory, variant), joined by "_" or "-". Nothing else
// reaches ICU, so an outside value can steer neither its keywords nor any data lookup by path.
bool IsPlainLocale(std::string_view s) {
    if (s.empty() || s.size() > kMaxLocale) return false;
    std::size_t i = 0;
    while (i < s.size() && IsAsciiAlpha(s[i])) ++i;
    if (i < 2 || i > 3) return false;
    int subtags = 0;
    while (i < s.size()) {
        if (s[i] != '_' && s[i] != '-') return false;
        std::size_t start = ++i;
        while (i < s.size() && IsAsciiAlnum(s[i])) ++i;
        if (i == start || i - start > 8 || ++subtags > 3) return false;
    }
    return true;
}

// "de_DE.UTF-8@euro" -> "de_DE": the codeset follows ".", a modifier follows "@".
std::string_view WithoutCodeset(std::string_view value) {
    return value.substr(0, value.find_first_of(".@"));
}

bool IsCLocale(std::string_view locale) {
    return locale == "C" || locale == "POSIX";
}

// The value of `name`, bounded; nullopt when unset, empty or too long to be a locale.
std::optional<std::string_view> ReadVariable(const TGetEnv& getenv, const char* name) {
    const char* value = getenv(name);
    if (value == nullptr) return std::nullopt;
    std::size_t n = ::strnlen(value, kMaxValue + 1);
    if (n == 0) return std::nullopt;
    return std::string_view(value, n);
}

}  // namespace

std::optional<std::string> UiLocaleFromEnvironment(const TGetEnv& getenv) {
    std::optional<std::string_view> value;
    // LANGUAGE is the desktop's list of preferred interface languages, most wanted first;
    // the POSIX variables follow in their own order of precedence.
    if (auto language = ReadVariable(getenv, "LANGUAGE")) {
        std::string_view first = language->substr(0, language->find(':'));
        if (!first.empty()) value = first;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (value) break;
        value = ReadVariable(getenv, name);
    }
    if (!value || value->size() > kMaxValue) return std::nullopt;
    std::string_view locale = WithoutCodeset(*value);
    if (IsCLocale(locale) || !IsPlainLocale(locale)) return std::nullopt;
    return std::string(locale);
}

std::vector<std::string> UiLocalesFromEnvironment(const TGetEnv& getenv) {
    std::vector<std::string> locales;
    if (const char* value = getenv("LANGUAGE")) {
        const std::size_t n = ::strnlen(value, kMaxList + 1);
        std::string_view list(value, std::min(n, kMaxList));
        // An entry cut by the bound is not read, but it was there.
        bool listed = n > kMaxList;
        if (listed) list = list.substr(0, list.rfind(':') == list.npos ? 0 : list.rfind(':'));
        while (!list.empty() && locales.size() < kMaxEntries) {
            const std::size_t colon = list.find(':');
            std::string_view entry = list.substr(0, colon);
            list = colon == list.npos ? std::string_view() : list.substr(colon + 1);
            if (entry.empty()) continue;
            listed = true;
            std::string_view locale = WithoutCodeset(entry);
            if (IsCLocale(locale)) break;  // the untranslated texts come before the rest
            if (!IsPlainLocale(locale)) continue;
            if (std::find(locales.begin(), locales.end(), locale) == locales.end()) {
                locales.emplace_back(locale);
            }
        }
        if (listed) return locales;
    }
    // A LANGUAGE without entries counts as unset.
    if (auto locale = UiLocaleFromEnvironment([&](const char* name) {
            return std::strcmp(name, "LANGUAGE") == 0 ? nullptr : getenv(name);
        })) {
        locales.push_back(std::move(*locale));
    }
    return locales;
}

std::optional<std::uint16_t> LanguageIdFromLocale(std::string_view locale) {
    if (!IsPlainLocale(locale)) return std::nullopt;
    std::array<char, kMaxLocale + 1> in{};
    std::memcpy(in.data(), locale.data(), locale.size());

    std::array<char, ULOC_FULLNAME_CAPACITY> canonical{};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uloc_canonicalize(in.data(), canonical.data(),
                                       static_cast<int32_t>(canonical.size()), &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || length <= 0) {
        return std::nullopt;
    }
    // ICU's identifiers are 32-bit; the low 16 bits are the language identifier, the rest
    // the sort order.
    std::uint16_t id = static_cast<std::uint16_t>(uloc_getLCID(canonical.data()) & 0xFFFFu);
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
            if (id && std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
        }
        return ids;
    }
};

}  // namespace

IUiLanguageService& HostUiLanguage() {
    if (IUiLanguageService* service = HostServiceOverride<IUiLanguageService>()) return *service;
    static EnvironmentUiLanguageService environment;
    return environment;
}

}  // namespace parvox
