// A host with the locales a test chooses, for the language catalogue and its users.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "parvox/LocaleService.h"

namespace parvox::testing {

// Locales are listed in the order they are added. A locale that was listed but not described
// (or described with an empty name) fails the matching GetLocaleInfo() query.
class FakeLocaleService : public ILocaleService {
public:
    struct Names {
        std::string Iso639;
        std::string English;
    };

    // AddLocale(): lists `lcid` as eight hexadecimal digits and describes it.
    FakeLocaleService& AddLocale(std::uint32_t lcid, std::string iso639, std::string english) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(lcid));
        Locales.emplace_back(digits);
        Describe(lcid & 0xFFFFu, std::move(iso639), std::move(english));
        return *this;
    }
    // AddRaw(): lists a locale string as it is, well-formed or not.
    FakeLocaleService& AddRaw(std::string locale) {
        Locales.push_back(std::move(locale));
        return *this;
    }
    // Describe(): the names GetLocaleInfo() gives for `lcid`.
    FakeLocaleService& Describe(std::uint32_t lcid, std::string iso639, std::string english) {
        Descriptions[lcid] = Names{std::move(iso639), std::move(english)};
        return *this;
    }

    std::vector<std::string> InstalledLocales() const override { return Locales; }

    int GetLocaleInfo(std::uint32_t lcid, TLocaleInfoKind kind, char* buffer,
                      int size) const override {
        auto it = Descriptions.find(lcid);
        if (it == Descriptions.end()) return 0;
        const std::string& text =
            kind == TLocaleInfoKind::Iso639LanguageName ? it->second.Iso639 : it->second.English;
        const int needed = static_cast<int>(text.size()) + 1;
        if (text.empty() || buffer == nullptr || size < needed) return 0;
        std::memcpy(buffer, text.c_str(), static_cast<size_t>(needed));
        return needed;
    }

    std::vector<std::string> Locales;
    std::map<std::uint32_t, Names> Descriptions;
};

}  // namespace parvox::testing
