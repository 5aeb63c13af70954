#include "parvox/PseudoTranslation.h"

#include <algorithm>
#include <cmath>

namespace parvox {

namespace {

// Each ASCII letter with an accent or stroke; all in the Basic Multilingual Plane.
constexpr char16_t kUpper[] = u"ÅƁÇÐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ";
constexpr char16_t kLower[] = u"åƀçðéƒĝĥîĵķļṁñöþǫŕšţûṽŵẋýž";
static_assert(std::size(kUpper) == 27 && std::size(kLower) == 27);

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

char16_t Accented(char16_t c) {
    if (c >= u'a' && c <= u'z') return kLower[c - u'a'];
    if (c >= u'A' && c <= u'Z') return kUpper[c - u'A'];
    return c;
}

// MarkerLength(): the length of the marker that starts at `at` (a '%', '&', '{' or '<'), which
// stays as it is; 0 when none starts there.
std::size_t MarkerLength(StringView text, std::size_t at) {
    const std::size_t n = text.size();
    auto end = [&](std::size_t i) { return i - at; };
    switch (text[at]) {
        case u'%': {
            std::size_t i = at + 1;
            if (i >= n) return 0;
            if (text[i] == u'%' || text[i] == u'n') return 2;
            // printf first, %[argument$][flags][width][.precision][length]conversion: the
            // longer reading keeps "%5.2f" whole, and keeping a letter too many costs nothing.
            while (i < n && IsDigit(text[i])) ++i;
            if (i < n && text[i] == u'$') {
                ++i;
            } else {
                i = at + 1;
            }
            while (i < n && (text[i] == u'-' || text[i] == u'+' || text[i] == u' ' ||
                             text[i] == u'#' || text[i] == u'0' || text[i] == u'\'')) {
                ++i;
            }
            while (i < n && (IsDigit(text[i]) || text[i] == u'*')) ++i;
            if (i < n && text[i] == u'.') {
                ++i;
                while (i < n && (IsDigit(text[i]) || text[i] == u'*')) ++i;
            }
            while (i < n && StringView(u"hlLqjzt").find(text[i]) != StringView::npos) ++i;
            if (i < n && StringView(u"diouxXeEfFgGaAcspn").find(text[i]) != StringView::npos) {
                return end(i + 1);
            }
            // Qt's %1 .. %99 and %L1.
            const std::size_t q = at + 1 + (text[at + 1] == u'L' ? 1 : 0);
            std::size_t d = q;
            while (d < n && d < q + 2 && IsDigit(text[d])) ++d;
            return d > q ? end(d) : 0;
        }
        case u'&': {
            std::size_t i = at + 1;
            if (i >= n) return 1;
            if (text[i] == u'&') return 2;
            // An entity: &amp; &#233; &#x41;
            std::size_t e = i;
            while (e < n && e < i + 10 &&
                   (IsAsciiLetter(text[e]) || IsDigit(text[e]) || text[e] == u'#')) {
                ++e;
            }
            if (e > i && e < n && text[e] == u';') return end(e + 1);
            // A mnemonic: the letter after '&' stays, so that the shortcut does.
            return 2;
        }
        case u'{': {
            std::size_t i = at + 1;
            while (i < n && (IsAsciiLetter(text[i]) || IsDigit(text[i]) || text[i] == u'_')) ++i;
            return i < n && text[i] == u'}' ? end(i + 1) : 0;
        }
        case u'<': {
            std::size_t i = at + 1;
            if (i >= n || !(IsAsciiLetter(text[i]) || text[i] == u'/' || text[i] == u'!')) {
                return 0;
            }
            const std::size_t close = text.find(u'>', i);
            return close == StringView::npos ? 0 : end(close + 1);
        }
        default:
            return 0;
    }
}

// Padding(): how many characters to add to a text of `letters` visible characters: about 40%
// up to 20 of them, falling to 15% at 120 and more.
std::size_t Padding(std::size_t letters) {
    if (letters == 0) return 0;
    const double share =
        letters <= 20 ? 0.4 : std::max(0.15, 0.4 - 0.0025 * static_cast<double>(letters - 20));
    return std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(share * static_cast<double>(letters))));
}

// Tags(): the length of the run of tags (and blanks between them) at the start of `text`.
std::size_t LeadingTags(StringView text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == u' ' || text[at] == u'\n') {
            ++at;
            continue;
        }
        if (text[at] != u'<') break;
        const std::size_t length = MarkerLength(text, at);
        if (length == 0) break;
        at += length;
    }
    return at;
}

// TrailingTags(): where the run of tags at the end of `text` starts (text.size() when none).
std::size_t TrailingTags(StringView text, std::size_t from) {
    std::size_t start = text.size();
    std::size_t at = text.size();
    while (at > from) {
        const char16_t c = text[at - 1];
        if (c == u' ' || c == u'\n') {
            --at;
            continue;
        }
        if (c != u'>') break;
        const std::size_t open = text.rfind(u'<', at - 1);
        if (open == StringView::npos || open < from || MarkerLength(text, open) != at - open) break;
        at = open;
        start = at;
    }
    return start;
}

}  // namespace

String PseudoTranslate(StringView source) {
    if (source.empty()) return String();
    const bool rich = source.front() == u'<' && MarkerLength(source, 0) > 0;
    const std::size_t bodyStart = rich ? LeadingTags(source) : 0;
    const std::size_t bodyEnd = rich ? TrailingTags(source, bodyStart) : source.size();

    String out;
    out.reserve(source.size() * 2 + 4);
    out.append(source.substr(0, bodyStart));
    out += u'[';
    std::size_t letters = 0;
    for (std::size_t at = bodyStart; at < bodyEnd;) {
        const std::size_t marker = MarkerLength(source, at);
        if (marker > 0) {
            const std::size_t length = std::min(marker, bodyEnd - at);
            out.append(source.substr(at, length));
            // A mnemonic's letter is shown: it counts.
            if (source[at] == u'&' && length == 2 && source[at + 1] != u'&') ++letters;
            at += length;
            continue;
        }
        const char16_t c = source[at++];
        out += Accented(c);
        if (c != u'\n' && c != u'\r' && c != u'\t') ++letters;
    }
    out.append(Padding(letters), u'~');
    out += u']';
    out.append(source.substr(bodyEnd));
    return out;
}

}  // namespace parvox
