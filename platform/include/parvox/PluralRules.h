// Plural categories: which forms a language's texts take for a count, as CLDR names them and
// ICU decides them. No language's rules are written here; they all come from ICU's data, except
// on Windows, which has no ICU here: there a table written out from CLDR for a few languages
// (platform/src/PluralTable.*) decides, and any other language has Other alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "parvox/SysUtils.h"

namespace parvox {

// CLDR's categories, in CLDR's order. Every language has Other.
enum class TPluralCategory : std::uint8_t { Zero, One, Two, Few, Many, Other };
inline constexpr int kPluralCategoryCount = 6;

// A set of categories, one bit per category (bit i for the category of ordinal i).
using TPluralCategories = std::uint8_t;
constexpr TPluralCategories PluralBit(TPluralCategory category) {
    return static_cast<TPluralCategories>(1u << static_cast<unsigned>(category));
}

// PluralCategoryName(): CLDR's keyword, "zero" ... "other".
StringView PluralCategoryName(TPluralCategory category);
// ParsePluralCategory(): the category whose keyword is `name` exactly; nullopt otherwise.
std::optional<TPluralCategory> ParsePluralCategory(StringView name);

// The plural rules of one language. Built once per language (ICU's rules are costly to build
// and cheap to ask); asking is thread-safe.
class PluralRules {
public:
    // The rules of the language `languageId` (an ISO 639 code such as "pl"); a code ICU (or
    // the Windows table) does not know gets the root rules, which have Other alone.
    explicit PluralRules(StringView languageId);
    ~PluralRules();
    PluralRules(const PluralRules&) = delete;
    PluralRules& operator=(const PluralRules&) = delete;

    // For(): the rules of `languageId` from a process-wide cache, built at the first call for
    // the ID and kept until the process ends; safe to call from any thread.
    static const PluralRules& For(StringView languageId);

    // Categories(): the categories the language uses.
    TPluralCategories Categories() const { return categories_; }
    // Select(): the category of the count `n`. A negative count takes the category of its
    // magnitude, as CLDR's operands do; any value is answered.
    TPluralCategory Select(std::int64_t n) const;
    // Select(): the category of a number with a fraction, e.g. 1.5; a value that is not finite
    // is Other.
    TPluralCategory Select(double n) const;

private:
    struct Engine;
    TPluralCategory Ask(double n) const;

    std::unique_ptr<Engine> engine_;
    TPluralCategories categories_ = PluralBit(TPluralCategory::Other);
    // The categories of 0 .. kTable - 1, asked once, so that counts as programs show them cost
    // a table read; larger counts ask the engine.
    static constexpr int kTable = 1000;
    std::array<TPluralCategory, kTable> small_{};
};

}  // namespace parvox
