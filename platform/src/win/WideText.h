// UTF-16 as Windows takes it: the library's String and the system's wchar_t strings hold the
// same code units, so converting is copying.
#pragma once

#include <string>
#include <string_view>

#include "parvox/SysUtils.h"

namespace parvox::detail {

inline std::wstring ToSystemWide(StringView text) {
    return std::wstring(text.begin(), text.end());
}

inline String FromSystemWide(std::wstring_view text) {
    return String(text.begin(), text.end());
}

// A UTF-8 path (as the library's file functions take it) as Windows opens it, so that names
// outside the ANSI code page (a user's directory with any letters) are found.
inline std::wstring SystemPath(const std::string& utf8) {
    return ToSystemWide(FromUtf8(utf8));
}

}  // namespace parvox::detail
