// StrToInt on any UTF-16 text, against a plain model of its rules: optional blanks, a sign,
// then decimal digits within 32 signed bits, or up to 32 bits of hex after "$", "x" or "0x".
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "parvox/SysUtils.h"

using namespace parvox;

namespace {

// Gives nullopt wherever StrToInt must raise EConvertError; trailing blanks or any other character
// after the digits also fail.
std::optional<std::int32_t> Model(StringView t) {
    size_t i = 0;
    while (i < t.size() && t[i] == u' ') ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    int base = 10;
    if (i < t.size() && (t[i] == u'$' || t[i] == u'x' || t[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Nothing left after blanks, sign or prefix fails: "", "-" and "0x" all give nullopt.
    if (i == t.size()) return std::nullopt;
    unsigned long long value = 0;
    for (; i < t.size(); ++i) {
        int d = -1;
        const char16_t c = t[i];
        if (c >= u'0' && c <= u'9') d = c - u'0';
        if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        if (d < 0) return std::nullopt;
        value = value * base + static_cast<unsigned>(d);
        // Checked after every digit, so value never overflows; hex takes all 32 bits, so
        // "$FFFFFFFF" ends as -1 below.
        if (base == 16 && value > 0xFFFFFFFFull) return std::nullopt;
        // A negative decimal may reach 2147483648, so "-2147483648" gives the lowest int32.
        if (base == 10 && value > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    // Negation is done on unsigned 32 bits: "-$FF" gives 0xFFFFFF01, which is -255.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    String text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    std::optional<std::int32_t> got;
    try {
        got = StrToInt(text);
    } catch (const EConvertError&) {
    }
    if (got != Model(text)) std::abort();
    // Any accepted value must read back from its decimal text.
    if (got && StrToInt(IntToStr(*got)) != *got) std::abort();
    return 0;
}
