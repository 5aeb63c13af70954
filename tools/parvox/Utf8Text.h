// UTF-8 as every part of the tool decodes it: by ICU's decoder (U8_NEXT), for which a sequence
// is well-formed when it has no stray continuation byte, no overlong form, no surrogate, nothing
// above U+10FFFF, and is not cut short. One decoder, so that the readers and writers never
// disagree on which bytes are text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <unicode/utf8.h>

namespace parvox::tool {

// NextChar(): the character of `text` that starts at byte `i` (below text.size()), with `i`
// moved past it. A sequence that is not well-formed gives a negative value, and `i` moves past
// its longest well-formed beginning (at least one byte), so that a walk goes on after it.
inline UChar32 NextChar(std::string_view text, std::size_t& i) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t length = text.size();
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    return c;
}

// Utf8Prefix(): the bytes of `text` before its first sequence that is not well-formed UTF-8
// (all of them when there is none).
inline std::size_t Utf8Prefix(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        if (NextChar(text, i) < 0) return start;
    }
    return text.size();
}

// IsUtf8(): whether all of `text` is well-formed UTF-8.
inline bool IsUtf8(std::string_view text) {
    return Utf8Prefix(text) == text.size();
}

}  // namespace parvox::tool
