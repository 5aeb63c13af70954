#include "PluralTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace parvox::detail {

namespace {

using C = TPluralCategory;
using O = TPluralOperands;

constexpr std::uint64_t kExact = 1'000'000'000'000'000;  // 10^15: every double below is exact

bool Is(const O& o, std::uint64_t value) {
    return o.v == 0 && o.i == value;
}
bool InRange(std::uint64_t value, std::uint64_t low, std::uint64_t high) {
    return value >= low && value <= high;
}
// CLDR's "many" of round millions in French, Spanish, Italian, Portuguese and Catalan.
bool Millions(const O& o) {
    return o.v == 0 && o.i != 0 && o.iLow == 0;
}

C English(const O& o) {  // one: i = 1 and v = 0
    return Is(o, 1) ? C::One : C::Other;
}
C French(const O& o) {  // one: i = 0,1; many: round millions
    if (o.i <= 1) return C::One;
    return Millions(o) ? C::Many : C::Other;
}
C Portuguese(const O& o) {  // one: i = 0..1; many: round millions
    return French(o);
}
C Spanish(const O& o) {  // one: n = 1; many: round millions
    if (Is(o, 1)) return C::One;
    return Millions(o) ? C::Many : C::Other;
}
C Italian(const O& o) {  // one: i = 1 and v = 0; many: round millions
    if (Is(o, 1)) return C::One;
    return Millions(o) ? C::Many : C::Other;
}
C Polish(const O& o) {
    if (o.v != 0) return C::Other;
    if (o.i == 1) return C::One;
    const std::uint64_t d = o.iLow % 10, dd = o.iLow % 100;
    if (InRange(d, 2, 4) && !InRange(dd, 12, 14)) return C::Few;
    return C::Many;
}
C Russian(const O& o) {  // also Ukrainian
    if (o.v != 0) return C::Other;
    const std::uint64_t d = o.iLow % 10, dd = o.iLow % 100;
    if (d == 1 && dd != 11) return C::One;
    if (InRange(d, 2, 4) && !InRange(dd, 12, 14)) return C::Few;
    return C::Many;
}
C Czech(const O& o) {  // also Slovak
    if (o.v != 0) return C::Many;
    if (o.i == 1) return C::One;
    if (InRange(o.i, 2, 4)) return C::Few;
    return C::Other;
}
C Arabic(const O& o) {
    if (o.v != 0) return C::Other;
    if (o.i == 0) return C::Zero;
    if (o.i == 1) return C::One;
    if (o.i == 2) return C::Two;
    const std::uint64_t dd = o.iLow % 100;
    if (InRange(dd, 3, 10)) return C::Few;
    if (InRange(dd, 11, 99)) return C::Many;
    return C::Other;
}
C Irish(const O& o) {
    if (o.v != 0) return C::Other;
    if (o.i == 1) return C::One;
    if (o.i == 2) return C::Two;
    if (InRange(o.i, 3, 6)) return C::Few;
    if (InRange(o.i, 7, 10)) return C::Many;
    return C::Other;
}
C OneForm(const O&) {
    return C::Other;
}

constexpr TPluralCategories Bits(std::initializer_list<C> categories) {
    TPluralCategories bits = 0;
    for (C c : categories) bits |= PluralBit(c);
    return bits;
}

constexpr TPluralCategories kOneOther = Bits({C::One, C::Other});
constexpr TPluralCategories kOneManyOther = Bits({C::One, C::Many, C::Other});
constexpr TPluralCategories kSlavic = Bits({C::One, C::Few, C::Many, C::Other});

// Sorted by language, for a binary search.
constexpr TPluralTableEntry kTable[] = {
    {"ar", Bits({C::Zero, C::One, C::Two, C::Few, C::Many, C::Other}), Arabic},
    {"ca", kOneManyOther, Italian},
    {"cs", kSlavic, Czech},
    {"de", kOneOther, English},
    {"en", kOneOther, English},
    {"es", kOneManyOther, Spanish},
    {"et", kOneOther, English},
    {"fi", kOneOther, English},
    {"fr", kOneManyOther, French},
    {"ga", Bits({C::One, C::Two, C::Few, C::Many, C::Other}), Irish},
    {"it", kOneManyOther, Italian},
    {"ja", Bits({C::Other}), OneForm},
    {"ko", Bits({C::Other}), OneForm},
    {"nl", kOneOther, English},
    {"pl", kSlavic, Polish},
    {"pt", kOneManyOther, Portuguese},
    {"ru", kSlavic, Russian},
    {"sk", kSlavic, Czech},
    {"sv", kOneOther, English},
    {"uk", kSlavic, Russian},
    {"zh", Bits({C::Other}), OneForm},
};

}  // namespace

TPluralOperands OperandsOf(std::uint64_t magnitude) {
    TPluralOperands o;
    o.i = magnitude < kExact ? magnitude : TPluralOperands::kHuge;
    o.iLow = magnitude % 1'000'000;
    return o;
}

TPluralOperands OperandsOf(double magnitude) {
    // The shortest decimal form that reads back as the same double, as CLDR's operands of a
    // double are taken: its digits and the power of ten of the first one.
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    TPluralOperands o;
    if (error != std::errc()) return o;
    std::string_view form(text, static_cast<std::size_t>(end - text));
    const std::size_t e = form.find('e');
    if (e == std::string_view::npos) return o;
    std::string digits;
    for (char c : form.substr(0, e)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::from_chars(form.data() + e + 1 + (form[e + 1] == '+'), form.data() + form.size(),
                    exponent);
    // Digits before the decimal point: exponent + 1 of them, the missing ones zeros.
    const long whole = static_cast<long>(exponent) + 1;
    std::uint64_t low = 0, value = 0;
    bool huge = false;
    for (long k = 0; k < whole; ++k) {
        const unsigned d = k < static_cast<long>(digits.size())
                               ? static_cast<unsigned>(digits[static_cast<std::size_t>(k)] - '0')
                               : 0u;
        low = (low * 10 + d) % 1'000'000;
        if (!huge) {
            value = value * 10 + d;
            huge = value >= kExact;
        }
    }
    o.i = huge ? TPluralOperands::kHuge : value;
    o.iLow = low;
    // The shortest form has no trailing zeros: every digit after the point is shown.
    const long fraction =
        static_cast<long>(digits.size()) - std::max(whole, 0L) + (whole < 0 ? -whole : 0);
    o.v = digits == "0" ? 0 : static_cast<int>(std::max(fraction, 0L));
    return o;
}

const TPluralTableEntry* FindPluralTableEntry(std::string_view language) {
    const auto* it = std::lower_bound(
        std::begin(kTable), std::end(kTable), language,
        [](const TPluralTableEntry& e, std::string_view l) { return e.language < l; });
    return it != std::end(kTable) && it->language == language ? it : nullptr;
}

const TPluralTableEntry* PluralTableBegin() {
    return std::begin(kTable);
}
const TPluralTableEntry* PluralTableEnd() {
    return std::end(kTable);
}

}  // namespace parvox::detail
