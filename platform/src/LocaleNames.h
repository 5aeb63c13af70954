// Locale names as environments and hosts give them, checked before any host service reads
// them.
#pragma once

#include <cstddef>
#include <string_view>

namespace parvox::detail {

// The longest plain locale name.
inline constexpr std::size_t kMaxLocale = 32;

// A plain locale name: a language of two or three letters, then up to three subtags of one
// to eight letters or digits (script, territory, variant), joined by "_" or "-". Nothing else
// reaches the host's locale data (ICU, or Windows), so an outside value can steer neither its
// keywords nor any data lookup by path.
inline bool IsPlainLocale(std::string_view s) {
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto alnum = [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); };
    if (s.empty() || s.size() > kMaxLocale) return false;
    std::size_t i = 0;
    while (i < s.size() && alpha(s[i])) ++i;
    if (i < 2 || i > 3) return false;
    int subtags = 0;
    while (i < s.size()) {
        if (s[i] != '_' && s[i] != '-') return false;
        std::size_t start = ++i;
        while (i < s.size() && alnum(s[i])) ++i;
        if (i == start || i - start > 8 || ++subtags > 3) return false;
    }
    return true;
}

}  // namespace parvox::detail
