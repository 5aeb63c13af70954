// Line-break escapes of project text, shared by the reader and the writer.
#pragma once

#include "parvox/SysUtils.h"

namespace parvox::detail {

// UnescapeLineBreaks(): "\r" becomes CR, then "\n" becomes LF. One left-to-right pass gives
// the same result as the two replacements one after the other: turning "\r" into CR never
// creates or breaks a "\n".
inline String UnescapeLineBreaks(StringView text) {
    size_t backslash = text.find(u'\\');
    if (backslash == StringView::npos) return String(text);
    String out;
    out.reserve(text.size());
    out.append(text.substr(0, backslash));
    for (size_t i = backslash; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            if (text[i + 1] == u'r') {
                out += u'\r';
                ++i;
                continue;
            }
            if (text[i + 1] == u'n') {
                out += u'\n';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// AppendEscaped(): appends `text` with every CR written as "\r" and every LF as "\n".
inline void AppendEscaped(String& out, StringView text) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        out.append(text.substr(start, i - start));
        out += u'\\';
        out += c == u'\r' ? u'r' : u'n';
        start = i + 1;
    }
    out.append(text.substr(start));
}

}  // namespace parvox::detail
