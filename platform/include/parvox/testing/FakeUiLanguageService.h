// A user interface language service that plays any host language.
#pragma once

#include <optional>
#include <vector>

#include "parvox/UiLanguage.h"

namespace parvox::testing {

// Answers with languages that the test chooses: one, or a list in order of preference.
class FakeUiLanguageService : public IUiLanguageService {
public:
    explicit FakeUiLanguageService(std::optional<std::uint16_t> language = std::nullopt) {
        Set(language);
    }

    // Set(): the one language later calls return (nullopt: none).
    void Set(std::optional<std::uint16_t> language) {
        languages_ =
            language ? std::vector<std::uint16_t>{*language} : std::vector<std::uint16_t>{};
    }
    // SetList(): the languages UserUiLanguages() returns; UserUiLanguage() gives the first.
    void SetList(std::vector<std::uint16_t> languages) { languages_ = std::move(languages); }

    std::optional<std::uint16_t> UserUiLanguage() const override {
        if (languages_.empty()) return std::nullopt;
        return languages_.front();
    }
    std::vector<std::uint16_t> UserUiLanguages() const override { return languages_; }

private:
    std::vector<std::uint16_t> languages_;
};

}  // namespace parvox::testing
