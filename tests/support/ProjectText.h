// Project text for tests: UTF-8 lines in, UTF-16LE bytes with CR LF after each line out.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "parvox/SysUtils.h"

namespace parvox::testing {

// Utf16Le(): the code units of `text`, two bytes each, low byte first.
inline std::string Utf16Le(StringView text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// ProjectText(): each line (UTF-8) followed by CR LF, as UTF-16LE bytes.
inline std::string ProjectText(std::initializer_list<std::string_view> lines) {
    String text;
    for (std::string_view line : lines) {
        text += FromUtf8(line);
        text += u"\r\n";
    }
    return Utf16Le(text);
}

}  // namespace parvox::testing
