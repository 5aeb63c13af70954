#include "Printable.h"

#include <algorithm>
#include <cstdio>

namespace parvox::tool {

namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Characters that a terminal acts on or that change how the rest of the line is ordered or
// broken; surrogates are decided by their neighbours.
bool MustEscape(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

void AppendCode(String& out, char16_t c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
    for (const char* p = buffer; *p != '\0'; ++p) out += static_cast<char16_t>(*p);
}

}  // namespace

std::string Printable(StringView text) {
    String out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            out += c;
            out += text[++i];
        } else if (c == u'\r') {
            out += u"\\r";
        } else if (c == u'\n') {
            out += u"\\n";
        } else if (c == u'\t') {
            out += u"\\t";
        } else if (MustEscape(c) || IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendCode(out, c);
        } else {
            out += c;
        }
    }
    return ToUtf8(out);
}

std::string PrintableUtf8(std::string_view utf8) {
    return Printable(FromUtf8(utf8));
}

std::string PrintableLines(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Using <= gives an empty text, or a text ending in LF, a final empty line, so "a\n" comes
    // back as "a\n".
    for (size_t start = 0; start <= utf8.size();) {
        const size_t end = std::min(utf8.find('\n', start), utf8.size());
        out += PrintableUtf8(utf8.substr(start, end - start));
        if (end == utf8.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

std::string QuoteText(StringView text) {
    return "'" + Printable(text) + "'";
}

std::string Excerpt(StringView text) {
    if (text.size() <= kExcerptLength) return QuoteText(text);
    size_t cut = kExcerptLength;
    if (IsHighSurrogate(text[cut - 1])) --cut;  // keep pairs whole
    return QuoteText(text.substr(0, cut)) + "...";
}

std::string ExcerptUtf8(std::string_view utf8) {
    return Excerpt(FromUtf8(utf8));
}

}  // namespace parvox::tool
