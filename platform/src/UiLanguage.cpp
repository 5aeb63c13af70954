#include "parvox/UiLanguage.h"

#include <algorithm>
#include <cstring>

#include "LocaleNames.h"

namespace parvox {

using detail::IsPlainLocale;

namespace {

// A locale name as environments carry it is at most a few dozen characters; anything longer
// is not one, and is never copied.
constexpr std::size_t kMaxValue = 64;
// LANGUAGE lists locales: a few dozen are plenty, and only so much of it is read.
constexpr std::size_t kMaxList = 4096;
constexpr std::size_t kMaxEntries = 32;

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

}  // namespace parvox
