// A host for library tests: English, German and French locales, a catalogue built from them,
// resources and an interface language of the test's choosing.
#pragma once

#include <memory>
#include <optional>

#include "parvox/LanguageCatalogue.h"
#include "parvox/LocaleService.h"
#include "parvox/ResourceService.h"
#include "parvox/UiLanguage.h"
#include "parvox/testing/FakeLocaleService.h"
#include "parvox/testing/FakeResourceService.h"
#include "parvox/testing/FakeUiLanguageService.h"
#include "parvox/testing/ScopedLanguageList.h"

namespace parvox::testing {

inline constexpr std::uint16_t kEnglishUs = 0x0409;
inline constexpr std::uint16_t kGerman = 0x0407;
inline constexpr std::uint16_t kFrench = 0x040C;

// Installs the fakes for its lifetime; the process-wide objects come back afterwards.
class TestHost {
public:
    TestHost()
        : localeGuard_(locales_.AddLocale(kEnglishUs, "en", "English")
                           .AddLocale(kGerman, "de", "German")
                           .AddLocale(kFrench, "fr", "French")),
          catalogue_(std::make_unique<TLanguageList>(true)),
          resourceGuard_(resources),
          uiGuard_(ui) {}

    // Lang(): the catalogue's language with this ID.
    TLanguage* Lang(StringView id) const { return catalogue_.List().FindLanguage(id); }

    // Locales(): the host's locales, to describe more of them (the catalogue is built).
    FakeLocaleService& Locales() { return locales_; }

    FakeResourceService resources;
    FakeUiLanguageService ui;

private:
    FakeLocaleService locales_;
    ScopedLocaleService localeGuard_;
    ScopedLanguageList catalogue_;
    ScopedResourceService resourceGuard_;
    ScopedUiLanguageService uiGuard_;
};

}  // namespace parvox::testing
