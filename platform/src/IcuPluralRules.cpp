/*
 * Builds the ICU-backed plural rules of one language. The constructor asks ICU for the rules,
 * records the CLDR categories they use as bits, and fills a table with the category of each small
 * count; Ask() answers every other number. With no rules, every number is Other.
 */
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

#include <cmath>
#include <string>

#include "parvox/PluralRules.h"

namespace parvox {

namespace {

std::optional<TPluralCategory> FromIcu(const icu::UnicodeString& keyword) {
    // ICU's buffer holds UTF-16 units, read here as char16_t for ParsePluralCategory.
    return ParsePluralCategory(StringView(reinterpret_cast<const char16_t*>(keyword.getBuffer()),
                                          static_cast<size_t>(keyword.length())));
}

}  // namespace

struct PluralRules::Engine {
    std::unique_ptr<icu::PluralRules> rules;
};

PluralRules::PluralRules(StringView languageId) : engine_(std::make_unique<Engine>()) {
    std::string id;
    for (char16_t c : languageId) {
        // A locale ID is ASCII; anything else names no language ICU knows.
        id += c < 0x80 ? static_cast<char>(c) : '?';
    }
    UErrorCode status = U_ZERO_ERROR;
    engine_->rules.reset(icu::PluralRules::forLocale(icu::Locale(id.c_str()), status));
    // A rules object is kept only when ICU reports success.
    if (U_FAILURE(status)) engine_->rules.reset();
    if (engine_->rules) {
        status = U_ZERO_ERROR;
        std::unique_ptr<icu::StringEnumeration> keywords(engine_->rules->getKeywords(status));
        if (U_SUCCESS(status) && keywords) {
            while (const icu::UnicodeString* keyword = keywords->snext(status)) {
                if (U_FAILURE(status)) break;
                // A keyword outside CLDR's six names sets no bit.
                if (auto category = FromIcu(*keyword)) categories_ |= PluralBit(*category);
            }
        }
    }
    // The table is filled after the rules are loaded, so Ask() already sees them.
    for (int n = 0; n < kTable; ++n) small_[n] = Ask(n);
}

PluralRules::~PluralRules() = default;

TPluralCategory PluralRules::Ask(double n) const {
    // NaN and infinities are Other, as is any keyword ParsePluralCategory does not know.
    if (!engine_->rules || !std::isfinite(n)) return TPluralCategory::Other;
    const auto category = FromIcu(engine_->rules->select(n));
    return category.value_or(TPluralCategory::Other);
}

}  // namespace parvox
