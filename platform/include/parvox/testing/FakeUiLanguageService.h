// A user interface language service that plays any host language.
#pragma once

#include <optional>

#include "parvox/UiLanguage.h"

namespace parvox::testing {

// Answers UserUiLanguage() with a fixed value that the test chooses.
class FakeUiLanguageService : public IUiLanguageService {
public:
    explicit FakeUiLanguageService(std::optional<std::uint16_t> language = std::nullopt)
        : language_(language) {}

    // Set(): the value later calls return.
    void Set(std::optional<std::uint16_t> language) { language_ = language; }

    std::optional<std::uint16_t> UserUiLanguage() const override { return language_; }

private:
    std::optional<std::uint16_t> language_;
};

}  // namespace parvox::testing
