#include "parvox/LanguageCatalogue.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "parvox/LocaleService.h"

namespace parvox {

PARVOX_CLASS_INFO(TLanguage, TObject)

// Zero until the library's start-up runs: constant-initialised, so it is valid whatever the
// order in which translation units are initialised.
TLanguageList* LanguageList = nullptr;

namespace {

// The bytes of a zero-filled buffer up to its first zero, at most the whole buffer.
String BufferText(const char* buffer, size_t size) {
    const void* zero = std::memchr(buffer, 0, size);
    const size_t n = zero ? static_cast<size_t>(static_cast<const char*>(zero) - buffer) : size;
    return From8Bit(std::string_view(buffer, n));
}

}  // namespace

TLanguage::TLanguage(std::uint32_t lcid) {
    const ILocaleService& host = HostLocales();
    try {
        // Three bytes: the name must fit with its zero, so only codes of up to two letters
        // make it; three-letter codes fail the query and leave the ID empty.
        char iso[3] = {};
        if (host.GetLocaleInfo(lcid, TLocaleInfoKind::Iso639LanguageName, iso, sizeof iso) > 0) {
            for (char& c : iso) c = LowerAscii(c);
            FID = BufferText(iso, sizeof iso);
        }
    } catch (const std::exception&) {
        FID.clear();
    }
    try {
        char name[255] = {};
        if (host.GetLocaleInfo(lcid, TLocaleInfoKind::EnglishLanguageName, name, sizeof name) > 0) {
            FName = BufferText(name, sizeof name);
        }
    } catch (const std::exception&) {
        FName.clear();
    }
}

TLanguageList::TLanguageList(bool populate) : FPopulated(populate) {
    if (populate) Populate();
}

TLanguageList::~TLanguageList() = default;

void TLanguageList::Populate() {
    // The languages are built in FOwned, which frees them with the list, and listed here in
    // its order however population ends. A failure at any step keeps what was built at that
    // moment and skips the later steps: the host's odd data must never stop the program
    // starting.
    try {
        const std::vector<std::string> locales = HostLocales().InstalledLocales();
        for (const std::string& locale : locales) {
            // The first four digits (sort order) are dropped; the last four are the language
            // identifier, read as "$" hex digits. A locale string that is too short or holds
            // no hex digits there makes the conversion fail, which ends population.
            const std::string digits = locale.size() > 4 ? locale.substr(4, 4) : std::string();
            String hex = u"$";
            hex += From8Bit(digits);
            const auto lcid = static_cast<std::uint32_t>(StrToInt(hex));
            FOwned.Add(std::make_unique<TLanguage>(lcid));
        }

        // Names such as "Norwegian (Bokmål)" keep what stands before "(", blank included.
        for (TLanguage* language : FOwned) {
            const size_t paren = language->FName.find(u'(');
            if (paren != String::npos) language->FName.resize(paren);
        }

        // Of several locales with one language only the one enumerated last survives, at its
        // own place and with its own name.
        for (int i = FOwned.Count() - 2; i >= 0; --i) {
            const String& id = FOwned[i]->FID;
            for (int j = FOwned.Count() - 1; j > i; --j) {
                if (FOwned[j]->FID == id) {
                    FOwned.Delete(i);
                    break;
                }
            }
        }

        for (int i = FOwned.Count() - 1; i >= 0; --i) {
            if (FOwned[i]->FID.empty()) FOwned.Delete(i);
        }
    } catch (const std::exception&) {
        // Population ends silently; see above.
    }
    items_.assign(FOwned.begin(), FOwned.end());
}

TLanguage* TLanguageList::FindLanguage(StringView language) const {
    for (TLanguage* item : items_) {
        if (SameTextAscii(item->ID(), language)) return item;
    }
    return nullptr;
}

TLanguage* TLanguageList::FindLanguage(const TLanguage* language) const {
    if (language == nullptr) return nullptr;
    for (TLanguage* item : items_) {
        if (item->ID() == language->ID()) return item;
    }
    return nullptr;
}

}  // namespace parvox
