// The host that tests run the library on: locales of the test's choosing, a catalogue built
// from them, and resources and an interface language that the test fills in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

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

// EnglishGermanFrench(): the locales most tests run on.
inline FakeLocaleService EnglishGermanFrench() {
    FakeLocaleService locales;
    locales.AddLocale(kEnglishUs, "en", "English")
        .AddLocale(kGerman, "de", "German")
        .AddLocale(kFrench, "fr", "French");
    return locales;
}

// Installs the fakes for its lifetime; the process-wide services and catalogue come back
// afterwards. The interface language is none until the test sets `ui`.
class TestHost {
public:
    // Where HostResources() looks: `resources` (filled by the test), or the resources linked
    // into the test program until the test calls UseFakeResources().
    enum class Resources { Fake, Linked };

    explicit TestHost(FakeLocaleService locales = EnglishGermanFrench(),
                      Resources where = Resources::Fake)
        : locales_(std::move(locales)),
          localeGuard_(locales_),
          catalogue_(std::make_unique<TLanguageList>(true)),
          uiGuard_(ui) {
        if (where == Resources::Fake) UseFakeResources();
    }
    explicit TestHost(Resources where) : TestHost(EnglishGermanFrench(), where) {}

    // Lang(): the catalogue's language with this ID; nullptr if none.
    TLanguage* Lang(StringView id) const { return catalogue_.List().FindLanguage(id); }
    // Catalogue(): the catalogue built from the locales, installed as LanguageList.
    TLanguageList& Catalogue() const { return catalogue_.List(); }
    // Locales(): the host's locales, to describe more of them (the catalogue is built).
    FakeLocaleService& Locales() { return locales_; }

    // UseFakeResources(): from now on HostResources() is `resources`; a test that starts from
    // the linked resources copies what it keeps of them first.
    void UseFakeResources() {
        if (!resourceGuard_) resourceGuard_.emplace(resources);
    }

    FakeResourceService resources;
    FakeUiLanguageService ui;

private:
    FakeLocaleService locales_;
    ScopedLocaleService localeGuard_;
    ScopedLanguageList catalogue_;
    ScopedUiLanguageService uiGuard_;
    std::optional<ScopedResourceService> resourceGuard_;
};

}  // namespace parvox::testing
