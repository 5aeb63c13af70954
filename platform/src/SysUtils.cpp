#include "parvox/SysUtils.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <limits>
#include <memory>

namespace parvox {

Exception::Exception(String message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

Exception::Exception(std::string_view utf8Message)
    : message_(FromUtf8(utf8Message)), utf8_(utf8Message) {}

Exception::~Exception() = default;

std::string ToUtf8(StringView text) {
    std::string out;
    icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
    return out;
}

String FromUtf8(std::string_view text) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    return String(u.getBuffer(), u.getBuffer() + u.length());
}

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenDefaultConverter() {
    UErrorCode status = U_ZERO_ERROR;
    Converter conv(ucnv_open(nullptr, &status));
    if (U_FAILURE(status)) {
        throw EConvertError("Cannot open the host's 8-bit code page converter");
    }
    return conv;
}

}  // namespace

std::string To8Bit(StringView text) {
    if (text.empty()) return {};
    Converter conv = OpenDefaultConverter();
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = ucnv_fromUChars(conv.get(), nullptr, 0, text.data(),
                                     static_cast<int32_t>(text.size()), &status);
    std::string out(static_cast<size_t>(needed), '\0');
    status = U_ZERO_ERROR;
    ucnv_fromUChars(conv.get(), out.data(), needed + 1, text.data(),
                    static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
        throw EConvertError("Text does not convert to the host's 8-bit code page");
    }
    return out;
}

String From8Bit(std::string_view text) {
    if (text.empty()) return {};
    Converter conv = OpenDefaultConverter();
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = ucnv_toUChars(conv.get(), nullptr, 0, text.data(),
                                   static_cast<int32_t>(text.size()), &status);
    String out(static_cast<size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    ucnv_toUChars(conv.get(), out.data(), needed + 1, text.data(),
                  static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
        throw EConvertError("8-bit text does not convert from the host's code page");
    }
    return out;
}

std::wstring ToWide(StringView text) {
    static_assert(sizeof(wchar_t) == 4, "wide strings are UTF-32 on this host");
    if (text.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    u_strToUTF32WithSub(nullptr, 0, &needed, text.data(), static_cast<int32_t>(text.size()), 0xFFFD,
                        nullptr, &status);
    std::wstring out(static_cast<size_t>(needed), L'\0');
    status = U_ZERO_ERROR;
    u_strToUTF32WithSub(reinterpret_cast<UChar32*>(out.data()), needed + 1, nullptr, text.data(),
                        static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    return out;
}

String FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    const auto* src = reinterpret_cast<const UChar32*>(text.data());
    u_strFromUTF32WithSub(nullptr, 0, &needed, src, static_cast<int32_t>(text.size()), 0xFFFD,
                          nullptr, &status);
    String out(static_cast<size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF32WithSub(out.data(), needed + 1, nullptr, src, static_cast<int32_t>(text.size()),
                          0xFFFD, nullptr, &status);
    return out;
}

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
    if (i == text.size()) ThrowNotInteger(text);

    if (hex) {
        // Hexadecimal values may use all 32 bits: $FFFFFFFF is -1.
        std::uint64_t value = 0;
        for (; i < text.size(); ++i) {
            int d = HexDigit(text[i]);
            if (d < 0) ThrowNotInteger(text);
            value = value * 16 + static_cast<unsigned>(d);
            if (value > 0xFFFFFFFFu) ThrowNotInteger(text);
        }
        auto bits = static_cast<std::uint32_t>(value);
        if (negative) bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }

    std::int64_t value = 0;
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
    return true;
}

}  // namespace parvox
