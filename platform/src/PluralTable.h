// Plural rules of a few languages written out from CLDR, for hosts without ICU (Windows). On
// Linux ICU's rules are used, and the tests compare this table with them.
#pragma once

#include <cstdint>
#include <string_view>

#include "parvox/PluralRules.h"

namespace parvox::detail {

// CLDR's operands of a non-negative number as far as the table's rules read them: the integer
// digits (`i`, exact below 10^15, else only its last six digits in `iLow`), the count of
// visible fraction digits (`v`, shortest decimal form, so 1.0 has none).
struct TPluralOperands {
    std::uint64_t i = 0;     // the integer part, or kHuge
    std::uint64_t iLow = 0;  // i % 1000000, also when i is kHuge
    int v = 0;               // fraction digits shown
    static constexpr std::uint64_t kHuge = ~std::uint64_t{0};
};

TPluralOperands OperandsOf(std::uint64_t magnitude);
// OperandsOf(): the operands of a finite non-negative double.
TPluralOperands OperandsOf(double magnitude);

struct TPluralTableEntry {
    std::string_view language;  // ISO 639, lower case
    TPluralCategories categories;
    TPluralCategory (*select)(const TPluralOperands&);
};

// FindPluralTableEntry(): the table's rules for `language` (an ISO 639 code, compared
// exactly); nullptr when the table lacks it, which means one form (Other), as CLDR's root.
const TPluralTableEntry* FindPluralTableEntry(std::string_view language);

// The languages of the table, for tests.
const TPluralTableEntry* PluralTableBegin();
const TPluralTableEntry* PluralTableEnd();

}  // namespace parvox::detail
