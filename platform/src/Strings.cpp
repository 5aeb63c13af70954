/*
 * Implements list behaviour in TStrings (appending, replacing, searching, line text, delimited
 * text and copying) only through the virtual Count, Get, Insert, Delete, Clear and CompareStrings.
 * TStringList stores the lines in a vector and bounds-checks every index. Bulk changes are
 * bracketed by BeginUpdate and EndUpdate, a nesting count that calls SetUpdateState(false) only
 * when the outermost bracket closes. DelimitedText quotes exactly the lines that SetDelimitedText
 * would otherwise split or drop, so the two round-trip.
 */
#include "parvox/Strings.h"

namespace parvox {

PARVOX_CLASS_INFO(TStrings, TPersistent)
PARVOX_CLASS_INFO(TStringList, TStrings)

int TStrings::Add(const String& text) {
    int index = Count();
    // Appending is an insert at Count, and the returned index is where the new line now sits.
    Insert(index, text);
    return index;
}

void TStrings::Put(int index, const String& text) {
    // Replacing as delete plus insert inside one update bracket means observers see a single
    // change.
    BeginUpdate();
    Delete(index);
    Insert(index, text);
    EndUpdate();
}

int TStrings::IndexOf(const String& text) const {
    for (int i = 0; i < Count(); ++i) {
        // The first match wins; the base comparison ignores ASCII case.
        if (CompareStrings(Get(i), text)) return i;
    }
    return -1;
}

bool TStrings::CompareStrings(const String& a, const String& b) const {
    return SameTextAscii(a, b);
}

String TStrings::Text() const {
    String out;
    for (int i = 0; i < Count(); ++i) {
        out += Get(i);
        // Every line, including the last, gets CRLF: "a","b" gives "a\r\nb\r\n", and SetText reads
        // that back as two lines, not three.
        out += u"\r\n";
    }
    return out;
}

void TStrings::SetText(const String& text) {
    BeginUpdate();
    Clear();
    size_t start = 0;
    while (start < text.size()) {
        // CR, LF and CRLF each end one line. For example, "a\r\n\nb" gives "a", "" and "b",
        // because the LF right after a CR is skipped while a lone LF ends an empty line.
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == String::npos) {
            Add(text.substr(start));
            break;
        }
        Add(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n') ++start;
    }
    EndUpdate();
}

void TStrings::EndUpdate() {
    // An unmatched EndUpdate is ignored because the count never goes below zero.
    if (updateCount_ > 0 && --updateCount_ == 0) SetUpdateState(false);
}

String TStrings::DelimitedText() const {
    String out;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) out += delimiter_;
        String line = Get(i);
        // Quote what the splitter would otherwise cut or drop; an empty line too.
        bool quote = line.empty();
        for (char16_t c : line) {
            // With the strict mode off, the splitter treats any code unit up to U+0020 as a
            // separator. With ',' and '"', the line `say "hi"` becomes `"say ""hi"""`.
            if (c == delimiter_ || c == quoteChar_ || (!strictDelimiter_ && c <= u' '))
                quote = true;
        }
        if (!quote) {
            out += line;
            continue;
        }
        out += quoteChar_;
        for (char16_t c : line) {
            out += c;
            if (c == quoteChar_) out += c;
        }
        out += quoteChar_;
    }
    return out;
}

namespace {

bool IsSkippable(char16_t c) {
    // U+0000 is excluded because SetDelimitedText ends the text there instead of skipping it.
    return c >= 0x0001 && c <= 0x0020;
}

}  // namespace

// Splits `text` into parts. Without StrictDelimiter, blanks (U+0001..U+0020) separate parts
// as the delimiter does, which is why a file name with a blank only survives when quoted.
// A part that starts with QuoteChar runs to the next undoubled quote (a doubled quote is
// one quote character), or to the end. A delimiter that is the text's last character adds
// an empty part. U+0000 ends the text.
void TStrings::SetDelimitedText(const String& text) {
    BeginUpdate();
    Clear();
    // Only the part before the first U+0000 is parsed.
    const size_t n = text.find(u'\0') == String::npos ? text.size() : text.find(u'\0');
    size_t p = 0;
    auto skipBlanks = [&] {
        if (!strictDelimiter_) {
            while (p < n && IsSkippable(text[p])) ++p;
        }
    };
    skipBlanks();
    while (p < n) {
        String part;
        if (text[p] == quoteChar_) {
            ++p;
            while (p < n) {
                if (text[p] == quoteChar_) {
                    if (p + 1 < n && text[p + 1] == quoteChar_) {
                        part += quoteChar_;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                part += text[p++];
            }
        } else {
            size_t start = p;
            while (p < n && text[p] != delimiter_ && (strictDelimiter_ || text[p] > u' ')) ++p;
            part.assign(text, start, p - start);
        }
        Add(part);
        skipBlanks();
        // A part needs no delimiter after it. Non-strict "a b" gives "a" and "b", and `"x"y` gives
        // "x" and "y".
        if (p < n && text[p] == delimiter_) {
            if (p + 1 == n) Add(String());
            ++p;
            skipBlanks();
        }
    }
    EndUpdate();
}

void TStrings::Assign(const TPersistent& source) {
    if (const auto* other = dynamic_cast<const TStrings*>(&source)) {
        // Without this guard, Clear would empty the source before it is copied.
        if (other == this) return;
        BeginUpdate();
        Clear();
        for (int i = 0; i < other->Count(); ++i) Add(other->Get(i));
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

String TStringList::Get(int index) const {
    if (index < 0 || index >= Count()) detail::ThrowListIndex(index, Count());
    return lines_[static_cast<size_t>(index)];
}

void TStringList::Put(int index, const String& text) {
    if (index < 0 || index >= Count()) detail::ThrowListIndex(index, Count());
    lines_[static_cast<size_t>(index)] = text;
}

void TStringList::Insert(int index, const String& text) {
    // index == Count is allowed, which is how Add appends.
    if (index < 0 || index > Count()) detail::ThrowListIndex(index, Count());
    lines_.insert(lines_.begin() + index, text);
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count()) detail::ThrowListIndex(index, Count());
    lines_.erase(lines_.begin() + index);
}

bool TStringList::CompareStrings(const String& a, const String& b) const {
    // Overrides the base comparison so IndexOf honours caseSensitive_.
    return caseSensitive_ ? a == b : SameTextAscii(a, b);
}

}  // namespace parvox
