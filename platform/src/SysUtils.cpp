/*
 * Provides exceptions that carry both a UTF-16 message and its UTF-8 form, made from either at
 * construction, together with helpers that parse and format integers and compare, lower-case and
 * trim UTF-16 text.
 */
#include "parvox/SysUtils.h"

#include <limits>
#include <memory>

namespace parvox {

// utf8_ is converted from message_ after the move, which depends on message_ being declared before
// utf8_.
Exception::Exception(String message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

Exception::Exception(std::string_view utf8Message)
    : message_(FromUtf8(utf8Message)), utf8_(utf8Message) {}

Exception::~Exception() = default;

namespace {

[[noreturn]] void ThrowNotInteger(StringView text) {
    throw EConvertError(u"'" + String(text) + u"' is not a valid integer value");
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

std::int32_t StrToInt(StringView text) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' &&
               (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // A sign or hex prefix with no digits, such as "-" or "$", throws.
    if (i == text.size()) ThrowNotInteger(text);

    if (hex) {
        // Hexadecimal values may use all 32 bits: $FFFFFFFF is -1.
        std::uint64_t value = 0;
        for (; i < text.size(); ++i) {
            int d = HexDigit(text[i]);
            if (d < 0) ThrowNotInteger(text);
            value = value * 16 + static_cast<unsigned>(d);
            // Checking after each digit caps the value at 32 bits, so the 64-bit accumulator never
            // overflows. For example, "$80000000" gives -2147483648, and "-$1" negates to
            // 0xFFFFFFFF, which is -1.
            if (value > 0xFFFFFFFFu) ThrowNotInteger(text);
        }
        auto bits = static_cast<std::uint32_t>(value);
        if (negative) bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }

    std::int64_t value = 0;
    // A negative value may reach 2147483648, so "-2147483648" parses while "2147483648" throws.
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                 : std::numeric_limits<std::int32_t>::max();
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c < u'0' || c > u'9') ThrowNotInteger(text);
        value = value * 10 + (c - u'0');
        if (value > limit) ThrowNotInteger(text);
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

String IntToStr(std::int64_t value) {
    std::string s = std::to_string(value);
    // to_string yields only ASCII digits and '-', so widening each char to char16_t is exact.
    return String(s.begin(), s.end());
}

String UIntToStr(std::uint64_t value) {
    std::string s = std::to_string(value);
    return String(s.begin(), s.end());
}

String LowerCaseAscii(StringView text) {
    String out(text);
    for (char16_t& c : out) c = LowerAscii(c);
    return out;
}

bool SameTextAscii(StringView a, StringView b) {
    // Texts of different lengths never match; otherwise each code unit is compared after
    // LowerAscii.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

String TrimControl(StringView text) {
    size_t begin = 0, end = text.size();
    while (begin < end && text[begin] <= u' ') ++begin;
    while (end > begin && text[end - 1] <= u' ') --end;
    return String(text.substr(begin, end - begin));
}

bool IsBlank(StringView text) {
    for (char16_t c : text) {
        if (c > u' ') return false;
    }
    // Empty text counts as blank.
    return true;
}

}  // namespace parvox
