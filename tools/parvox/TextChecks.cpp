#include "TextChecks.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "Printable.h"

namespace parvox::tool {

namespace {

bool IsBlankUnit(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiAlnum(char16_t c) {
    return IsAsciiDigit(c) || IsAsciiLetter(c);
}

// The tags that make a text rich text: HTML's and Qt's own <qt>. A text with only other words
// in angle brackets ("Usage: app <file>") is plain text.
constexpr std::u16string_view kHtmlTags[] = {
    u"a",       u"abbr",   u"address", u"b",       u"big",     u"blockquote", u"body",  u"br",
    u"caption", u"center", u"cite",    u"code",    u"col",     u"colgroup",   u"dd",    u"del",
    u"dfn",     u"div",    u"dl",      u"dt",      u"em",      u"font",       u"h1",    u"h2",
    u"h3",      u"h4",     u"h5",      u"h6",      u"head",    u"hr",         u"html",  u"i",
    u"img",     u"ins",    u"kbd",     u"li",      u"link",    u"meta",       u"nobr",  u"ol",
    u"p",       u"pre",    u"q",       u"qt",      u"s",       u"samp",       u"small", u"span",
    u"strike",  u"strong", u"style",   u"sub",     u"sup",     u"table",      u"tbody", u"td",
    u"tfoot",   u"th",     u"thead",   u"title",   u"tr",      u"tt",         u"u",     u"ul",
    u"var",     u"wbr",    u"mark",    u"section", u"article", u"label",      u"input", u"area",
};

// Tags that never take a closing tag.
constexpr std::u16string_view kVoidTags[] = {
    u"br", u"hr", u"img", u"meta", u"input", u"col", u"area", u"base", u"link", u"wbr", u"param",
};

bool Among(StringView name, const auto& list) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

struct Tag {
    String name;  // lower case
    bool closing = false;
    bool selfClosing = false;
};

// ReadTag(): the tag that starts at text[i] ('<'), its end (one past '>') in `end`; nullopt
// when no tag starts there. Quoted attribute values may hold '>' but not '<': a scan stops at
// the next '<', so that a text full of '<' and quotes costs linear time.
std::optional<Tag> ReadTag(StringView text, size_t i, size_t& end) {
    size_t j = i + 1;
    Tag tag;
    if (j < text.size() && text[j] == u'/') {
        tag.closing = true;
        ++j;
    }
    if (j >= text.size() || !IsAsciiLetter(text[j])) return std::nullopt;
    const size_t nameStart = j;
    while (j < text.size() && IsAsciiAlnum(text[j])) ++j;
    tag.name = LowerCaseAscii(text.substr(nameStart, j - nameStart));
    if (j < text.size() && text[j] != u'>' && text[j] != u'/' && !IsBlankUnit(text[j])) {
        return std::nullopt;
    }
    char16_t quote = 0;
    for (; j < text.size(); ++j) {
        const char16_t c = text[j];
        if (c == u'<') return std::nullopt;
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            tag.selfClosing = text[j - 1] == u'/';
            end = j + 1;
            return tag;
        }
    }
    return std::nullopt;
}

// The tags of a text, in order.
std::vector<Tag> Tags(StringView text) {
    std::vector<Tag> tags;
    for (size_t i = text.find(u'<'); i != StringView::npos; i = text.find(u'<', i)) {
        size_t end = i + 1;
        if (std::optional<Tag> tag = ReadTag(text, i, end)) {
            tags.push_back(std::move(*tag));
            i = end;
        } else {
            ++i;
        }
    }
    return tags;
}

bool Balanced(const std::vector<Tag>& tags) {
    std::vector<StringView> open;
    for (const Tag& tag : tags) {
        if (tag.selfClosing || Among(tag.name, kVoidTags)) continue;
        if (!tag.closing) {
            open.push_back(tag.name);
        } else if (open.empty() || open.back() != StringView(tag.name)) {
            return false;
        } else {
            open.pop_back();
        }
    }
    return open.empty();
}

// An HTML character reference ("&amp;", "&#38;") at text[i], which in rich text is no
// mnemonic; its length, or 0.
size_t EntityLength(StringView text, size_t i) {
    size_t j = i + 1;
    if (j < text.size() && text[j] == u'#') ++j;
    const size_t name = j;
    while (j < text.size() && IsAsciiAlnum(text[j])) ++j;
    return j > name && j < text.size() && text[j] == u';' ? j + 1 - i : 0;
}

// Qt shows the letter after a single '&' underlined; "&&" is a literal '&', and an '&' before
// a blank or punctuation ("Tom & Jerry") marks no letter.
int Accelerators(StringView text, bool richText) {
    int count = 0;
    for (size_t i = text.find(u'&'); i != StringView::npos && i + 1 < text.size();
         i = text.find(u'&', i)) {
        const char16_t next = text[i + 1];
        if (next == u'&') {
            i += 2;
            continue;
        }
        if (richText) {
            if (const size_t entity = EntityLength(text, i)) {
                i += entity;
                continue;
            }
        }
        if (next > u'\x7F' || IsAsciiAlnum(next)) ++count;
        ++i;
    }
    return count;
}

// A printf conversion from text[j] on (after '%' and any position "N$"): flags, width,
// precision, length and the conversion letter; its end, or 0 when there is none. A blank is
// no flag here: "100% sure" is a sentence, not "% s".
size_t PrintfEnd(StringView text, size_t j) {
    const size_t n = text.size();
    while (j < n && (text[j] == u'-' || text[j] == u'+' || text[j] == u'#' || text[j] == u'0' ||
                     text[j] == u'\'')) {
        ++j;
    }
    if (j < n && text[j] == u'*') {
        ++j;
    } else {
        while (j < n && IsAsciiDigit(text[j])) ++j;
    }
    if (j < n && text[j] == u'.') {
        ++j;
        if (j < n && text[j] == u'*') {
            ++j;
        } else {
            while (j < n && IsAsciiDigit(text[j])) ++j;
        }
    }
    static constexpr std::u16string_view kLengths[] = {u"hh", u"ll", u"h", u"l", u"L",
                                                       u"q",  u"j",  u"z", u"t", u"I64"};
    for (std::u16string_view length : kLengths) {
        if (text.substr(j, length.size()) == length) {
            j += length.size();
            break;
        }
    }
    static constexpr std::u16string_view kConversions = u"diouxXeEfFgGaAcspCS";
    if (j < n && kConversions.find(text[j]) != std::u16string_view::npos) return j + 1;
    return 0;
}

void GatherMarkers(StringView text, TextShape& shape) {
    const size_t n = text.size();
    int sequence = 0;  // the arguments that conversions without a position take
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u'{') {
            if (i + 1 < n && text[i + 1] == u'{') {  // "{{" is a literal brace
                ++i;
                continue;
            }
            size_t j = i + 1;
            if (j < n && (IsAsciiLetter(text[j]) || text[j] == u'_' || IsAsciiDigit(text[j]))) {
                while (j < n && (IsAsciiAlnum(text[j]) || text[j] == u'_')) ++j;
                if (j < n && text[j] == u'}') {
                    shape.markers.emplace_back(text.substr(i, j + 1 - i));
                    i = j;
                }
            }
            continue;
        }
        if (c != u'%' || i + 1 >= n) continue;
        size_t j = i + 1;
        if (text[j] == u'%') {
            shape.markers.emplace_back(u"%%");
            i = j;
            continue;
        }
        // Qt's localised form %L1 stands for the same argument as %1.
        if (text[j] == u'L' && j + 1 < n && (IsAsciiDigit(text[j + 1]) || text[j + 1] == u'n')) {
            ++j;
        }
        if (text[j] == u'n') {
            shape.markers.emplace_back(u"%n");
            i = j;
            continue;
        }
        if (IsAsciiDigit(text[j]) && text[j] != u'0') {
            size_t k = j;
            while (k < n && IsAsciiDigit(text[k])) ++k;
            if (k < n && text[k] == u'$') {
                if (const size_t end = PrintfEnd(text, k + 1)) {
                    int position = 0;
                    for (size_t d = j; d < k && position < 1000; ++d) {
                        position = position * 10 + (text[d] - u'0');
                    }
                    shape.printfArguments.emplace_back(
                        position, u"%" + String(text.substr(k + 1, end - k - 1)));
                    i = end - 1;
                }
                continue;
            }
            // "%5.2f" and "%5ld" are printf's; otherwise digits are Qt's argument, of one or
            // two digits as QString::arg() reads them.
            const bool printfLike =
                k < n && (text[k] == u'.' || text[k] == u'l' || text[k] == u'h' || text[k] == u'z');
            if (!printfLike) {
                const size_t end = std::min(k, j + 2);
                shape.markers.push_back(u"%" + String(text.substr(j, end - j)));
                i = end - 1;
                continue;
            }
        }
        if (const size_t end = PrintfEnd(text, i + 1)) {
            shape.printfArguments.emplace_back(++sequence, text.substr(i, end - i));
            i = end - 1;
        }
    }
    std::sort(shape.markers.begin(), shape.markers.end());
    std::stable_sort(shape.printfArguments.begin(), shape.printfArguments.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool IsEndBlank(char16_t c) {
    return IsBlankUnit(c) || c == u'\u00A0' || c == u'\u202F' || c == u'\u3000';
}

StringView TrimEndBlanks(StringView text) {
    while (!text.empty() && IsEndBlank(text.back())) text.remove_suffix(1);
    return text;
}

Ending EndingOf(StringView text, bool richText, StringView languageId) {
    text = TrimEndBlanks(text);
    if (richText) {
        // "<b>Note:</b>" ends with a colon.
        while (!text.empty() && text.back() == u'>') {
            const size_t open = text.rfind(u'<');
            if (open == StringView::npos) break;
            text = TrimEndBlanks(text.substr(0, open));
        }
    }
    // CJK texts put the mnemonic after the text: "保存(&S)".
    if (text.size() >= 4 && text.back() == u')' && text[text.size() - 4] == u'(' &&
        text[text.size() - 3] == u'&') {
        text = TrimEndBlanks(text.substr(0, text.size() - 4));
    }
    if (text.empty()) return Ending::None;
    if (text.size() >= 3 && text.substr(text.size() - 3) == u"...") return Ending::Ellipsis;
    switch (text.back()) {
        case u'\u2026':  // …
        case u'\u22EF':  // ⋯
            return Ending::Ellipsis;
        case u':':
        case u'\uFF1A':  // fullwidth colon
            return Ending::Colon;
        case u'.':
        case u'\u3002':  // ideographic full stop
        case u'\uFF0E':  // fullwidth full stop
        case u'\uFF61':  // halfwidth ideographic full stop
        case u'\u0964':  // Devanagari danda
        case u'\u06D4':  // Arabic full stop
        case u'\u0589':  // Armenian full stop
        case u'\u1362':  // Ethiopic full stop
            return Ending::FullStop;
        case u'?':
        case u'\uFF1F':  // fullwidth question mark
        case u'\u061F':  // Arabic question mark
        case u'\u037E':  // Greek question mark
            return Ending::Question;
        case u'!':
        case u'\uFF01':  // fullwidth exclamation mark
            return Ending::Exclamation;
        case u';':
            // Greek writes its question mark as a semicolon.
            return languageId == u"el" ? Ending::Question : Ending::None;
        default:
            return Ending::None;
    }
}

std::string_view EndingName(Ending ending) {
    switch (ending) {
        case Ending::None:
            return "no such mark";
        case Ending::Colon:
            return "a colon";
        case Ending::FullStop:
            return "a full stop";
        case Ending::Question:
            return "a question mark";
        case Ending::Exclamation:
            return "an exclamation mark";
        case Ending::Ellipsis:
            return "an ellipsis";
    }
    return {};
}

std::string Counted(int count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Items a report lists of one kind; a text of thousands of markers gets a line, not a page.
constexpr size_t kListed = 10;

// What `from` holds that `to` lacks, both sorted, as a list for a report.
std::string Lacking(const std::vector<String>& from, const std::vector<String>& to,
                    std::string_view before, std::string_view after) {
    std::vector<String> lacking;
    std::set_difference(from.begin(), from.end(), to.begin(), to.end(),
                        std::back_inserter(lacking));
    std::string out;
    for (size_t i = 0; i < lacking.size() && i < kListed; ++i) {
        if (!out.empty()) out += ", ";
        out += std::string(before) + Printable(lacking[i]) + std::string(after);
    }
    if (lacking.size() > kListed)
        out += " and " + std::to_string(lacking.size() - kListed) + " more";
    return out;
}

std::string Differences(const std::vector<String>& source, const std::vector<String>& translation,
                        std::string_view before = "", std::string_view after = "") {
    const std::string missing = Lacking(source, translation, before, after);
    const std::string extra = Lacking(translation, source, before, after);
    std::string out;
    if (!missing.empty()) out = "missing " + missing;
    if (!extra.empty()) out += (out.empty() ? "" : "; ") + ("not in the source " + extra);
    return out;
}

std::string Joined(const std::vector<String>& items) {
    std::string out;
    for (size_t i = 0; i < items.size() && i < kListed; ++i) {
        if (!out.empty()) out += " ";
        out += Printable(items[i]);
    }
    if (items.size() > kListed) out += " ...";
    return out;
}

// One check of a translation against one source: what differs, or nothing.
using Comparison = std::optional<std::string> (*)(const TextShape&, const TextShape&);

std::optional<std::string> CompareAccelerators(const TextShape& s, const TextShape& t) {
    if (s.accelerators == t.accelerators) return std::nullopt;
    return "the source has " + Counted(s.accelerators, "'&' mnemonic", "'&' mnemonics") +
           ", the translation " + std::to_string(t.accelerators);
}

std::vector<String> Conversions(const TextShape& shape) {
    std::vector<String> out;
    for (const auto& argument : shape.printfArguments) out.push_back(argument.second);
    return out;
}

std::optional<std::string> CompareMarkers(const TextShape& s, const TextShape& t) {
    if (s.markers == t.markers && s.printfArguments == t.printfArguments) return std::nullopt;
    std::vector<String> source = s.markers;
    std::vector<String> translation = t.markers;
    const std::vector<String> sourceConversions = Conversions(s);
    const std::vector<String> translationConversions = Conversions(t);
    source.insert(source.end(), sourceConversions.begin(), sourceConversions.end());
    translation.insert(translation.end(), translationConversions.begin(),
                       translationConversions.end());
    std::sort(source.begin(), source.end());
    std::sort(translation.begin(), translation.end());
    if (source == translation) {
        return "printf conversions take the arguments in another order: " +
               Joined(translationConversions) + " where the source has " +
               Joined(sourceConversions);
    }
    return Differences(source, translation);
}

std::optional<std::string> CompareWhitespace(const TextShape& s, const TextShape& t) {
    // Blanks that the translation adds where the source has none are reported on their own
    // (an import's indentation); this finds those it drops or changes.
    std::string out;
    if (!s.leading.empty() && s.leading != t.leading) {
        out = "the source starts with " + QuoteText(s.leading) + ", the translation with " +
              QuoteText(t.leading);
    }
    if (!s.trailing.empty() && s.trailing != t.trailing) {
        if (!out.empty()) out += "; ";
        out += "the source ends with " + QuoteText(s.trailing) + ", the translation with " +
               QuoteText(t.trailing);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::string> ComparePunctuation(const TextShape& s, const TextShape& t) {
    if (s.ending == t.ending) return std::nullopt;
    return "the source ends with " + std::string(EndingName(s.ending)) + ", the translation with " +
           std::string(EndingName(t.ending));
}

std::optional<std::string> CompareLineBreaks(const TextShape& s, const TextShape& t) {
    std::string out;
    if (s.lineFeeds != t.lineFeeds) {
        out = "the source has " + Counted(s.lineFeeds, "line break", "line breaks") +
              ", the translation " + std::to_string(t.lineFeeds);
    }
    if (s.richText && s.breakTags != t.breakTags) {
        if (!out.empty()) out += "; ";
        out += "the source has " + Counted(s.breakTags, "<br> tag", "<br> tags") +
               ", the translation " + std::to_string(t.breakTags);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::string> CompareTags(const TextShape& s, const TextShape& t) {
    // A plain source has no tags to keep; "<" in its translation is the translator's text.
    if (!s.richText) return std::nullopt;
    std::string out;
    if (s.balanced && !t.balanced) out = "its tags are not balanced";
    if (s.tags != t.tags) {
        if (!out.empty()) out += "; ";
        out += "tags " + Differences(s.tags, t.tags, "<", ">");
    }
    if (out.empty()) return std::nullopt;
    return out;
}

struct Comparer {
    TextCheck check;
    Comparison compare;
};

constexpr Comparer kComparers[] = {
    {TextCheck::Accelerators, CompareAccelerators}, {TextCheck::Markers, CompareMarkers},
    {TextCheck::Whitespace, CompareWhitespace},     {TextCheck::Punctuation, ComparePunctuation},
    {TextCheck::LineBreaks, CompareLineBreaks},     {TextCheck::Tags, CompareTags},
};

}  // namespace

TextShape Shape(StringView text, StringView languageId) {
    TextShape shape;
    size_t start = 0;
    while (start < text.size() && IsBlankUnit(text[start])) ++start;
    size_t end = text.size();
    while (end > start && IsBlankUnit(text[end - 1])) --end;
    shape.leading = text.substr(0, start);
    shape.trailing = text.substr(end);

    if (text.find(u'<') != StringView::npos) {
        const std::vector<Tag> tags = Tags(text);
        shape.richText = std::any_of(tags.begin(), tags.end(),
                                     [](const Tag& tag) { return Among(tag.name, kHtmlTags); });
        if (shape.richText) {
            shape.balanced = Balanced(tags);
            for (const Tag& tag : tags) {
                if (tag.closing) continue;
                if (tag.name == u"br") ++shape.breakTags;
                shape.tags.push_back(tag.name);
            }
            std::sort(shape.tags.begin(), shape.tags.end());
        }
    }
    shape.accelerators = Accelerators(text, shape.richText);
    GatherMarkers(text, shape);
    // Line breaks at an end are blanks there, which the whitespace check compares.
    const StringView inner = text.substr(start, end - start);
    shape.lineFeeds = static_cast<int>(std::count(inner.begin(), inner.end(), u'\n'));
    shape.ending = EndingOf(text, shape.richText, languageId);
    return shape;
}

std::vector<TextFinding> CompareShapes(const std::vector<const TextShape*>& sources,
                                       const TextShape& translation, TextChecks enabled) {
    std::vector<TextFinding> findings;
    for (const Comparer& comparer : kComparers) {
        if ((enabled & TextCheckBit(comparer.check)) == 0) continue;
        std::optional<std::string> first;
        bool differs = true;
        for (size_t i = 0; i < sources.size() && differs; ++i) {
            std::optional<std::string> message = comparer.compare(*sources[i], translation);
            differs = message.has_value();
            if (i == 0) first = std::move(message);
        }
        if (differs && first) findings.push_back({comparer.check, std::move(*first)});
    }
    return findings;
}

}  // namespace parvox::tool
