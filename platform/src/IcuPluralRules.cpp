#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "parvox/PluralRules.h"

namespace parvox {

namespace {

constexpr StringView kNames[kPluralCategoryCount] = {u"zero", u"one",  u"two",
                                                     u"few",  u"many", u"other"};

std::optional<TPluralCategory> FromIcu(const icu::UnicodeString& keyword) {
    return ParsePluralCategory(StringView(reinterpret_cast<const char16_t*>(keyword.getBuffer()),
                                          static_cast<size_t>(keyword.length())));
}

}  // namespace

StringView PluralCategoryName(TPluralCategory category) {
    return kNames[static_cast<int>(category)];
}

std::optional<TPluralCategory> ParsePluralCategory(StringView name) {
    for (int i = 0; i < kPluralCategoryCount; ++i) {
        if (name == kNames[i]) return static_cast<TPluralCategory>(i);
    }
    return std::nullopt;
}

struct PluralRules::Icu {
    std::unique_ptr<icu::PluralRules> rules;
};

PluralRules::PluralRules(StringView languageId) : icu_(std::make_unique<Icu>()) {
    std::string id;
    for (char16_t c : languageId) {
        // A locale ID is ASCII; anything else names no language ICU knows.
        id += c < 0x80 ? static_cast<char>(c) : '?';
    }
    UErrorCode status = U_ZERO_ERROR;
    icu_->rules.reset(icu::PluralRules::forLocale(icu::Locale(id.c_str()), status));
    if (U_FAILURE(status)) icu_->rules.reset();
    if (icu_->rules) {
        status = U_ZERO_ERROR;
        std::unique_ptr<icu::StringEnumeration> keywords(icu_->rules->getKeywords(status));
        if (U_SUCCESS(status) && keywords) {
            while (const icu::UnicodeString* keyword = keywords->snext(status)) {
                if (U_FAILURE(status)) break;
                if (auto category = FromIcu(*keyword)) categories_ |= PluralBit(*category);
            }
        }
    }
    for (int n = 0; n < kTable; ++n) small_[n] = Ask(n);
}

PluralRules::~PluralRules() = default;

const PluralRules& PluralRules::For(StringView languageId) {
    // Never freed: the manager may ask while the process's statics are destroyed.
    static std::mutex mutex;
    static auto* cache = new std::map<String, std::unique_ptr<PluralRules>, std::less<>>();
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache->find(languageId);
    if (it == cache->end()) {
        it = cache->emplace(String(languageId), std::make_unique<PluralRules>(languageId)).first;
    }
    return *it->second;
}

TPluralCategory PluralRules::Ask(double n) const {
    if (!icu_->rules || !std::isfinite(n)) return TPluralCategory::Other;
    const auto category = FromIcu(icu_->rules->select(n));
    return category.value_or(TPluralCategory::Other);
}

TPluralCategory PluralRules::Select(std::int64_t n) const {
    // The magnitude, without overflow for the most negative count.
    const std::uint64_t magnitude =
        n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    if (magnitude < kTable) return small_[magnitude];
    return Ask(static_cast<double>(magnitude));
}

TPluralCategory PluralRules::Select(double n) const {
    return Ask(std::fabs(n));
}

}  // namespace parvox
