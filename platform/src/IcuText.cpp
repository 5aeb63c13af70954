// The text conversions on ICU: UTF-8, the host's 8-bit code page (the converter of the
// process's locale), and wide strings (UTF-32 here).
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <memory>

#include "parvox/SysUtils.h"

namespace parvox {

std::string ToUtf8(StringView text) {
    std::string out;
    // The read-only aliasing constructor wraps the input without copying it; false says it is not
    // zero-terminated.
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
    // A null name opens ICU's default converter, the process's default code page.
    Converter conv(ucnv_open(nullptr, &status));
    if (U_FAILURE(status)) {
        throw EConvertError("Cannot open the host's 8-bit code page converter");
    }
    return conv;
}

}  // namespace

std::string To8Bit(StringView text) {
    // Empty input returns at once, before a converter is opened.
    if (text.empty()) return {};
    Converter conv = OpenDefaultConverter();
    UErrorCode status = U_ZERO_ERROR;
    // A call with no buffer only measures: needed is the output length, and status comes back as a
    // buffer overflow, hence the reset below.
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
    // Sized to the UTF-16 length that the measuring call reported.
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
    // The output buffer is reinterpreted as UChar32 below, which needs a 32-bit wchar_t.
    static_assert(sizeof(wchar_t) == 4, "wide strings are UTF-32 on this host");
    if (text.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    // Each unpaired surrogate becomes U+FFFD, and no substitution count is asked for.
    u_strToUTF32WithSub(nullptr, 0, &needed, text.data(), static_cast<int32_t>(text.size()), 0xFFFD,
                        nullptr, &status);
    std::wstring out(static_cast<size_t>(needed), L'\0');
    status = U_ZERO_ERROR;
    u_strToUTF32WithSub(reinterpret_cast<UChar32*>(out.data()), needed + 1, nullptr, text.data(),
                        static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    // Status is not checked; with substitution a lone surrogate does not fail the conversion.
    return out;
}

String FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    const auto* src = reinterpret_cast<const UChar32*>(text.data());
    // A code point above U+FFFF needs two UTF-16 units, so needed can exceed text.size(): U+1F600
    // gives 2; values that are not code points become U+FFFD.
    u_strFromUTF32WithSub(nullptr, 0, &needed, src, static_cast<int32_t>(text.size()), 0xFFFD,
                          nullptr, &status);
    String out(static_cast<size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF32WithSub(out.data(), needed + 1, nullptr, src, static_cast<int32_t>(text.size()),
                          0xFFFD, nullptr, &status);
    return out;
}

}  // namespace parvox
