// The text conversions on Windows: UTF-8 and the ANSI code page through the system's
// converters, wide strings as they are (UTF-16 here).
#include <windows.h>

#include <string>

#include "WideText.h"
#include "parvox/SysUtils.h"

namespace parvox {

namespace {

// The system takes and gives int counts; longer texts are refused rather than cut.
int CountOf(std::size_t size) {
    if (size > 0x7fffffff) throw EConvertError("Text too long to convert");
    return static_cast<int>(size);
}

// To code page `page` from UTF-16. Ill-formed UTF-16 becomes U+FFFD for UTF-8 (flags 0),
// as ICU's conversion does; `strict` refuses characters the page lacks.
std::string FromUtf16(unsigned page, StringView text, bool strict) {
    if (text.empty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int count = CountOf(text.size());
    const bool utf8 = page == CP_UTF8;
    const DWORD flags = strict && !utf8 ? WC_NO_BEST_FIT_CHARS : 0;
    BOOL defaulted = FALSE;
    BOOL* usedDefault = strict && !utf8 ? &defaulted : nullptr;
    const int needed =
        WideCharToMultiByte(page, flags, wide, count, nullptr, 0, nullptr, usedDefault);
    if (needed <= 0 || defaulted) {
        throw EConvertError("Text does not convert to the host's 8-bit code page");
    }
    std::string out(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(page, flags, wide, count, out.data(), needed, nullptr, usedDefault);
    if (defaulted) throw EConvertError("Text does not convert to the host's 8-bit code page");
    return out;
}

String ToUtf16(unsigned page, std::string_view text, bool strict) {
    if (text.empty()) return {};
    const int count = CountOf(text.size());
    const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
    const int needed = MultiByteToWideChar(page, flags, text.data(), count, nullptr, 0);
    if (needed <= 0) {
        throw EConvertError("8-bit text does not convert from the host's code page");
    }
    std::wstring out(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(page, flags, text.data(), count, out.data(), needed);
    return detail::FromSystemWide(out);
}

}  // namespace

std::string ToUtf8(StringView text) {
    return FromUtf16(CP_UTF8, text, false);
}

String FromUtf8(std::string_view text) {
    return ToUtf16(CP_UTF8, text, false);
}

std::string To8Bit(StringView text) {
    return FromUtf16(GetACP(), text, true);
}

String From8Bit(std::string_view text) {
    return ToUtf16(GetACP(), text, true);
}

std::wstring ToWide(StringView text) {
    static_assert(sizeof(wchar_t) == 2, "wide strings are UTF-16 on this host");
    return detail::ToSystemWide(text);
}

String FromWide(std::wstring_view text) {
    return detail::FromSystemWide(text);
}

}  // namespace parvox
