// Text from files, made safe to print on a terminal: the one escaping rule of every command's
// human-readable output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "parvox/SysUtils.h"

namespace parvox::tool {

// Printable(): `text` as UTF-8 on one line, with everything that could move the cursor,
// send a terminal command or reorder what is shown spelled out: CR, LF and tab as \r, \n and
// \t; the other C0 controls, DEL, the C1 controls U+0080..U+009F, the bidirectional marks,
// embeddings, overrides and isolates (U+061C, U+200E, U+200F, U+202A..U+202E,
// U+2066..U+2069), the line and paragraph separators U+2028 and U+2029, U+FEFF and every
// lone surrogate as \uXXXX. Everything else, the backslash included, stays as it is.
std::string Printable(StringView text);
// Printable(): the same for UTF-8 text such as an exception's message (malformed bytes become
// U+FFFD).
std::string PrintableUtf8(std::string_view utf8);

// PrintableLines(): UTF-8 text of many lines made safe for a terminal: each line, without its
// LF, as PrintableUtf8() gives it, the LFs kept.
std::string PrintableLines(std::string_view utf8);

// QuoteText(): Printable(text) in single quotes.
std::string QuoteText(StringView text);

// Excerpt(): a text quoted for a report as QuoteText() does, cut after kExcerptLength code
// units (one less where that would split a surrogate pair) with "..." after the quote when
// cut, so that a report line stays readable whatever the text.
inline constexpr size_t kExcerptLength = 80;
std::string Excerpt(StringView text);
// ExcerptUtf8(): the same for UTF-8 text (malformed bytes become U+FFFD).
std::string ExcerptUtf8(std::string_view utf8);

}  // namespace parvox::tool
