// The syntax of project text, in one place: how the text splits into lines, the section
// headers, the keys and where each value starts, how language IDs are written, and the
// line-break escapes. The reader, the writer and the parvox tool all take it from here; the
// header is internal to the build and never installed.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "parvox/SysUtils.h"

namespace parvox::syntax {

// ---- Lines ----------------------------------------------------------------------------------

// Every line ends with CR LF; a line's content ends at its first U+0000.
inline constexpr StringView kLineEnd = u"\r\n";
// One byte-order mark at the very start of the text is skipped; anywhere else U+FEFF is a
// character.
inline constexpr char16_t kByteOrderMark = u'\uFEFF';

// The code units of project text held as UTF-16LE bytes (a lone last byte of odd-length
// content is no unit): read in place when they are aligned little-endian UTF-16, as memory
// streams hold them; anything else is first copied into a string of code units.
class Utf16Units {
public:
    Utf16Units(const std::byte* bytes, std::int64_t size) {
        size_ = bytes == nullptr || size <= 0 ? 0 : static_cast<size_t>(size / 2);
        if (size_ == 0) return;
        if (std::endian::native == std::endian::little &&
            reinterpret_cast<std::uintptr_t>(bytes) % alignof(char16_t) == 0) {
            data_ = reinterpret_cast<const char16_t*>(bytes);
            return;
        }
        copy_.resize(size_);
        for (size_t i = 0; i < size_; ++i) {
            copy_[i] = static_cast<char16_t>(std::to_integer<unsigned>(bytes[2 * i]) |
                                             std::to_integer<unsigned>(bytes[2 * i + 1]) << 8);
        }
        data_ = copy_.data();
    }
    Utf16Units(const Utf16Units&) = delete;
    Utf16Units& operator=(const Utf16Units&) = delete;

    const char16_t* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    const char16_t* data_ = nullptr;
    size_t size_ = 0;
    String copy_;
};

// ForEachLine(): walks the lines of UTF-16 text: each runs to the next CR LF, and its content
// ends at its first U+0000. A last line without CR LF is read too. `onLine` gets each
// non-empty line, its number (every CR LF ends one) and whether a U+0000 cut it; the result
// is the number of the line that holds the end of the text.
template <class OnLine>
std::int64_t ForEachLine(const char16_t* text, size_t n, OnLine onLine) {
    size_t start = 0;
    std::int64_t number = 1;
    if (n > 0 && text[0] == kByteOrderMark) start = 1;
    while (start < n) {
        size_t end = start;
        size_t content = StringView::npos;
        bool pair = false;
        for (; end < n; ++end) {
            const char16_t c = text[end];
            if (c > u'\r') continue;
            if (c == u'\r' && end + 1 < n && text[end + 1] == u'\n') {
                pair = true;
                break;
            }
            if (c == u'\0' && content == StringView::npos) content = end;
        }
        if (end > start) {
            const bool cut = content != StringView::npos;
            onLine(StringView(text + start, (cut ? content : end) - start), number, cut);
        }
        if (!pair) break;
        start = end + 2;
        ++number;
    }
    return number;
}

// ---- Sections -------------------------------------------------------------------------------

enum class Section { None, Settings, Options, IgnoreStrings, IgnoreFiles, Languages, Entries };

// A header is the whole line, ASCII letter case ignored; the writer writes it as here.
struct SectionHeader {
    StringView text;
    Section section;
};
inline constexpr SectionHeader kSettings{u"[settings]", Section::Settings};
inline constexpr SectionHeader kOptions{u"[options]", Section::Options};
inline constexpr SectionHeader kIgnoreStrings{u"[ignorestrings]", Section::IgnoreStrings};
inline constexpr SectionHeader kIgnoreFiles{u"[ignorefiles]", Section::IgnoreFiles};
inline constexpr SectionHeader kLanguages{u"[languages]", Section::Languages};
inline constexpr SectionHeader kEntries{u"[entries]", Section::Entries};
inline constexpr SectionHeader kSectionHeaders[] = {kSettings,    kOptions,   kIgnoreStrings,
                                                    kIgnoreFiles, kLanguages, kEntries};

// The shortest header: a shorter line is no header, whatever it holds.
inline constexpr size_t kShortestHeader = [] {
    size_t shortest = StringView::npos;
    for (const SectionHeader& h : kSectionHeaders) shortest = std::min(shortest, h.text.size());
    return shortest;
}();

// ---- Keys -----------------------------------------------------------------------------------

// Keys, lower case, with their "=": a line holds the key when it starts with it, ASCII letter
// case ignored, and its value is everything after it, exactly as written.
inline constexpr StringView kVersionKey = u"version=";                  // [settings]
inline constexpr StringView kNameKey = u"name=";                        // [settings], ignore lists
inline constexpr StringView kPrimaryLanguageKey = u"primarylanguage=";  // [settings]
inline constexpr StringView kImportDirKey = u"importdir=";              // [options]
inline constexpr StringView kImportOptsKey = u"importopts=";            // [options]
inline constexpr StringView kLanguageKey = u"id=";                      // [languages]
inline constexpr StringView kEntryKey = u"text_id=";                    // [entries]: a new entry
inline constexpr StringView kOccurrenceKey = u"occurence=";             // [entries]
inline constexpr StringView kOccurrenceAltKey = u"occurance=";          // the same, read only
// A translation line: kTranslationPrefix, the language ID, one more character ("=" when
// written, not checked when read), then the value. "text_id=" is always an entry, so the
// language "id" has no translation line.
inline constexpr StringView kTranslationPrefix = u"text_";
inline constexpr char16_t kValueSeparator = u'=';

// Lines that extend an entry with a context and plural forms. A reader that knows only the
// keys above ignores them, as it ignores any line that matches no key, and so reads a file
// that has them exactly as one without: none of them may begin with a key above. The writer
// writes them after the entry's translations, and only for an entry that has them, so a
// project without contexts or plurals is written as it always was.
inline constexpr StringView kContextKey = u"context=";      // the entry's context, escaped
inline constexpr StringView kPluralSourceKey = u"plural=";  // its plural source text, escaped
// A plural form: kPluralPrefix, the language ID, kCategorySeparator, CLDR's keyword of the
// category (lower case, exact), "=", then the form, escaped: "plural_pl_few=Pliki". The form
// for "other" is the language's translation line, which is what an older reader shows.
inline constexpr StringView kPluralPrefix = u"plural_";
inline constexpr char16_t kCategorySeparator = u'_';

constexpr bool StartsWith(StringView text, StringView prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
static_assert(!StartsWith(kContextKey, kTranslationPrefix) &&
              !StartsWith(kPluralSourceKey, kTranslationPrefix) &&
              !StartsWith(kPluralPrefix, kTranslationPrefix));
static_assert(!StartsWith(kContextKey, u"occur") && !StartsWith(kPluralPrefix, u"occur"));
// The version the writer writes; the reader accepts any "version=" line.
inline constexpr StringView kVersion = u"1";

// HasKey(): whether `line` begins with `key` (lower case) when its ASCII letters are lowered.
constexpr bool HasKey(StringView line, StringView key) {
    if (line.size() < key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        if (LowerAscii(line[i]) != key[i]) return false;
    }
    return true;
}

// IsHeader(): whether the whole `line` is `header`, ASCII letter case ignored.
constexpr bool IsHeader(StringView line, const SectionHeader& header) {
    return line.size() == header.text.size() && HasKey(line, header.text);
}

// ValueAfter(): the value of a line that HasKey(line, key).
constexpr StringView ValueAfter(StringView line, StringView key) {
    return line.substr(key.size());
}

// ---- Language IDs ---------------------------------------------------------------------------

// Language IDs are two characters wherever they are written: after "id=", "primarylanguage="
// and the translation prefix.
inline constexpr size_t kLanguageIdLength = 2;

// PrimaryLanguageId(): the ID of a "primarylanguage=" line: its first two characters, the
// rest ignored.
constexpr StringView PrimaryLanguageId(StringView line) {
    return ValueAfter(line, kPrimaryLanguageKey).substr(0, kLanguageIdLength);
}

// TranslationId(): the ID of a translation line, the two characters after the prefix (fewer
// when the line ends sooner).
constexpr StringView TranslationId(StringView line) {
    return line.substr(kTranslationPrefix.size(), kLanguageIdLength);
}

// TranslationValue(): the value of a translation line, after the character that follows the
// ID; empty when the line ends before it.
constexpr StringView TranslationValue(StringView line) {
    constexpr size_t start = kTranslationPrefix.size() + kLanguageIdLength + 1;
    return line.size() > start ? line.substr(start) : StringView();
}

// A plural form line taken apart; `ok` false when it does not have the shape above.
struct PluralFormLine {
    bool ok = false;
    StringView id;
    StringView category;  // the keyword as written
    StringView value;
};

constexpr PluralFormLine SplitPluralForm(StringView line) {
    PluralFormLine out;
    const StringView rest = ValueAfter(line, kPluralPrefix);
    const size_t equals = rest.find(kValueSeparator);
    if (equals == StringView::npos || rest.size() < kLanguageIdLength + 1 ||
        rest[kLanguageIdLength] != kCategorySeparator || equals < kLanguageIdLength + 1) {
        return out;
    }
    out.id = rest.substr(0, kLanguageIdLength);
    out.category = rest.substr(kLanguageIdLength + 1, equals - kLanguageIdLength - 1);
    out.value = rest.substr(equals + 1);
    out.ok = true;
    return out;
}

// ImportOptsDigit(): the import options of an "importopts=" line: only the first character
// counts ("12" reads as 1, "-1" as 0).
constexpr std::int32_t ImportOptsDigit(StringView line) {
    const StringView value = ValueAfter(line, kImportOptsKey);
    const char16_t c = value.empty() ? u'\0' : value.front();
    return c >= u'0' && c <= u'9' ? c - u'0' : 0;
}

// An ID and its length packed into one number, for finding languages by ID without building
// strings; a longer ID gets none (kNoLanguageKey) and names no language.
inline constexpr std::uint64_t kNoLanguageKey = ~std::uint64_t{0};

constexpr std::uint64_t LanguageKey(StringView id) {
    if (id.size() > kLanguageIdLength) return kNoLanguageKey;
    std::uint64_t key = std::uint64_t{id.size()} << 32;
    if (!id.empty()) key |= std::uint64_t{id[0]} << 16;
    if (id.size() == 2) key |= id[1];
    return key;
}

// ---- Values ---------------------------------------------------------------------------------

// Source texts, translations and ignored texts carry CR and LF escaped as "\r" and "\n"; the
// other values are written as they are.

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

// ---- Values that survive a save --------------------------------------------------------------

// What keeps a value from reading back as it was written, if anything.
enum class ValueProblem {
    None,
    Zero,                 // U+0000, which ends a line's content
    CrLf,                 // CR LF in a value written as it is, which ends its line
    BackslashBeforeROrN,  // in an escaped value, read back as CR or LF
};

// EscapedValueProblem(): the first problem of a value written with its line breaks escaped
// (source texts, translations, ignored texts): AppendEscaped() writes a backslash as it is, and
// UnescapeLineBreaks() reads every backslash before "r" or "n" as a line break, whatever wrote
// it. A lone CR or LF, and a backslash before one, come back as they were.
constexpr ValueProblem EscapedValueProblem(StringView value) {
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == u'\0') return ValueProblem::Zero;
        if (value[i] == u'\\' && i + 1 < value.size() &&
            (value[i + 1] == u'r' || value[i + 1] == u'n')) {
            return ValueProblem::BackslashBeforeROrN;
        }
    }
    return ValueProblem::None;
}

// VerbatimValueProblem(): the problem of a value written as it is (names, directories, file
// names, occurrences, language IDs): CR LF first, then U+0000. A lone CR or LF is kept.
constexpr ValueProblem VerbatimValueProblem(StringView value) {
    if (value.find(kLineEnd) != StringView::npos) return ValueProblem::CrLf;
    if (value.find(u'\0') != StringView::npos) return ValueProblem::Zero;
    return ValueProblem::None;
}

}  // namespace parvox::syntax
