// Text, exceptions and conversions shared by every layer.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace parvox {

// Text is UTF-16; an empty string and a missing string are the same value.
using String = std::u16string;
using StringView = std::u16string_view;

// The general exception class: an English message, readable as UTF-16 or UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(String message);
    explicit Exception(std::string_view utf8Message);
    ~Exception() override;

    const String& Message() const noexcept { return message_; }
    // what(): the message as UTF-8.
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    String message_;
    std::string utf8_;
};

// A text did not convert to the requested value.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Access to a list by an index outside 0..Count-1.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// UTF-8 <-> UTF-16, through ICU (the system's converter on Windows). Ill-formed input becomes
// U+FFFD; nothing throws.
std::string ToUtf8(StringView text);
String FromUtf8(std::string_view text);

// The host's default 8-bit code page (ICU's default converter; on Windows the ANSI code page,
// where a character the page lacks raises EConvertError) <-> UTF-16.
std::string To8Bit(StringView text);
String From8Bit(std::string_view text);

// Wide strings (wchar_t: UTF-32 on Linux, UTF-16 on Windows) <-> UTF-16.
std::wstring ToWide(StringView text);
String FromWide(std::wstring_view text);

// StrToInt(): optional leading blanks, an optional sign, then decimal digits that fit a
// signed 32-bit integer, or up to eight hexadecimal digits after "$", "x" or "0x" (either
// case of x) that may use all 32 bits. Anything else raises EConvertError.
std::int32_t StrToInt(StringView text);
String IntToStr(std::int64_t value);
String UIntToStr(std::uint64_t value);

// LowerAscii(): the one ASCII case rule of the library, for a UTF-16 code unit or a byte:
// A-Z become a-z; everything else stays.
template <class Char>
constexpr Char LowerAscii(Char c) {
    return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c + ('a' - 'A')) : c;
}

// ASCII letters A-Z become a-z; every other code unit stays.
String LowerCaseAscii(StringView text);
bool SameTextAscii(StringView a, StringView b);
// Removes code units U+0000..U+0020 from both ends.
String TrimControl(StringView text);
// Blank: empty once trimmed as TrimControl does.
bool IsBlank(StringView text);

}  // namespace parvox
