/*
 * Builds, reads and prints source-text occurrences, each a filename, a line and a component. The
 * two names live in a reference-counted Names block, so copies and clones of an occurrence share
 * one block and the last holder frees it. A TOccurrenceNames cache hands the same block to
 * occurrences whose names match the block in their slot. The text form is "filename:line" with an
 * optional ":component": Parse reads it and GetString writes it. Occurrence lists can test for
 * filenames and join their occurrences as text lines.
 */
#include <array>

#include "parvox/Project.h"

namespace parvox {

PARVOX_CLASS_INFO(TOccurence, TObject)

namespace {

// Code units 1 to 32 count as blanks; 0 never reaches this test, because Parse stops at the first
// NUL.
bool IsBlankUnit(char16_t c) {
    return c >= 0x0001 && c <= 0x0020;
}

// The three values of an occurrence's text form.
struct Parts {
    String filename;
    std::uint32_t line = 0;
    String component;
};

// Splits the text form the way a string list with ":" as delimiter splits its delimited text
// (blanks separate parts too, double quotes protect them), without building a string list
// for every occurrence line the reader meets. Only the count and the first three parts
// matter.
Parts Parse(StringView text) {
    // Only the units before the first NUL are read: "a:1\0b" is parsed as "a:1".
    const size_t zero = text.find(u'\0');
    const size_t n = zero == StringView::npos ? text.size() : zero;
    std::array<String, 3> parts;
    int count = 0;
    // Every part is counted, but only the first three are kept. A fourth part makes the count 4,
    // and Parse then returns the empty result.
    auto add = [&](String part) {
        if (count < 3) parts[static_cast<size_t>(count)] = std::move(part);
        ++count;
    };

    size_t p = 0;
    auto skipBlanks = [&] {
        while (p < n && IsBlankUnit(text[p])) ++p;
    };
    skipBlanks();
    while (p < n) {
        // In a quoted part, a doubled quote gives one quote and a single quote closes the part. A
        // quote that is never closed takes the rest of the text.
        if (text[p] == u'"') {
            String part;
            ++p;
            while (p < n) {
                if (text[p] == u'"') {
                    if (p + 1 < n && text[p + 1] == u'"') {
                        part += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                part += text[p++];
            }
            add(std::move(part));
        } else {
            // An unquoted part ends at a colon or at any unit up to space. Two colons in a row
            // therefore give an empty part: "a::b" has the parts "a", "", "b".
            const size_t start = p;
            while (p < n && text[p] != u':' && text[p] > u' ') ++p;
            add(String(text.substr(start, p - start)));
        }
        skipBlanks();
        // A colon that is the last unit adds an empty part, so "f:3:" counts three parts and has
        // an empty component. Any other colon leaves the next loop pass to add the part that
        // follows it.
        if (p < n && text[p] == u':') {
            if (p + 1 == n) add(String());
            ++p;
            skipBlanks();
        }
    }

    Parts result;
    if (count != 2 && count != 3) return result;
    // The line is read as a signed number and kept as its 32 bits: "-1" is 4294967295.
    result.line = static_cast<std::uint32_t>(StrToInt(parts[1]));
    result.filename = std::move(parts[0]);
    if (count == 3) result.component = std::move(parts[2]);
    return result;
}

}  // namespace

// The unique_ptr frees the block if a move throws. After release, the block's life is governed
// only by its reference count.
TOccurence::Names* TOccurence::NewNames(String filename, String component) {
    auto names = std::make_unique<Names>();
    names->filename = std::move(filename);
    names->component = std::move(component);
    return names.release();
}

TOccurence::TOccurence(String filename, std::uint32_t line, String component)
    : TOccurence(NewNames(std::move(filename), std::move(component)), line) {}

// Both constructors that parse assign FNames before FLine, once Parse has succeeded.
TOccurence::TOccurence(StringView text) : FNames(nullptr) {
    Parts parts = Parse(text);
    FNames = NewNames(std::move(parts.filename), std::move(parts.component));
    FLine = parts.line;
}

TOccurence::TOccurence(StringView filename, std::uint32_t line, StringView component,
                       TOccurrenceNames& names)
    : TOccurence(names.Share(filename, component), line) {}

// The names come from the cache, so occurrences read with one cache and the same names share one
// block.
TOccurence::TOccurence(StringView text, TOccurrenceNames& names) : FNames(nullptr) {
    const Parts parts = Parse(text);
    FNames = names.Share(parts.filename, parts.component);
    FLine = parts.line;
}

TOccurence::~TOccurence() {
    Release(FNames);
}

// A null block (an empty cache slot) is ignored. The acq_rel decrement lets the holder that drops
// the last reference see every earlier holder's writes before it deletes the block.
void TOccurence::Release(Names* names) {
    if (names != nullptr && names->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete names;
    }
}

// The reference is taken before the new object is allocated. If allocation throws, the reference
// is given back, so the count ends where it started.
std::unique_ptr<TOccurence> TOccurence::Clone() const {
    FNames->references.fetch_add(1, std::memory_order_relaxed);
    try {
        return std::unique_ptr<TOccurence>(new TOccurence(FNames, FLine));
    } catch (...) {
        Release(FNames);
        throw;
    }
}

// Only the cache's own references are dropped. Occurrences that still hold a block keep it alive.
TOccurrenceNames::~TOccurrenceNames() {
    for (TOccurence::Names* names : slots_) TOccurence::Release(names);
}

// The cache is direct-mapped with kSlots slots. A slot holding different names is replaced: the
// cache lets go of the old block, but its occurrences keep it. Two name pairs that share a slot
// and come in turn get a new block every time.
TOccurence::Names* TOccurrenceNames::Share(StringView filename, StringView component) {
    const std::hash<StringView> hash;
    TOccurence::Names*& slot = slots_[(hash(filename) * 31 + hash(component)) % kSlots];
    if (slot == nullptr || slot->filename != filename || slot->component != component) {
        // The new block is made before the old one is released, so a failed allocation leaves the
        // slot as it was. The extra reference belongs to the caller.
        TOccurence::Names* made = TOccurence::NewNames(String(filename), String(component));
        TOccurence::Release(slot);
        slot = made;
    }
    slot->references.fetch_add(1, std::memory_order_relaxed);
    return slot;
}

// The component and its colon are written only when the component is not empty. The line is
// written as an unsigned number.
String TOccurence::GetString() const {
    String text = Filename();
    text += u':';
    text += UIntToStr(FLine);
    if (!Component().empty()) {
        text += u':';
        text += Component();
    }
    return text;
}

// Stops at the first occurrence whose filename SameTextAscii matches.
bool TOccurenceList::ContainsFile(StringView filename) const {
    for (const TOccurence* occurrence : *this) {
        if (SameTextAscii(occurrence->Filename(), filename)) return true;
    }
    return false;
}

bool TOccurenceList::ContainsFileFrom(const TStringList& files) const {
    for (int i = 0; i < files.Count(); ++i) {
        if (ContainsFile(files.Strings(i))) return true;
    }
    return false;
}

// Each occurrence becomes one line ending in CR LF, and the joined text is then passed through
// TrimControl.
String TOccurenceList::GetText() const {
    String text;
    for (const TOccurence* occurrence : *this) {
        text += occurrence->GetString();
        text += u"\r\n";
    }
    return TrimControl(text);
}

}  // namespace parvox
