// What every engine of plural rules shares: CLDR's category names, the process-wide cache of
// rules, and the table of small counts in front of the engine's Ask().
#include <cmath>
#include <map>
#include <mutex>

#include "parvox/PluralRules.h"

namespace parvox {

namespace {

constexpr StringView kNames[kPluralCategoryCount] = {u"zero", u"one",  u"two",
                                                     u"few",  u"many", u"other"};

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
