/*
 * Builds UTF-16LE project texts for the hostile-input benchmark, along with UTF-8 C++ sources for
 * extraction. Most builders start a ProjectBytes with Header and the language lines, append
 * entries until ProjectBytes::Size reaches the byte target, and fill a Shape with the bytes, the
 * entry count and the number of listed catalogue languages. Because size is tested before each
 * entry, those texts end at the target or a little past it. The class-group shapes also record
 * 4,096 lookups spread over their entries.
 */
#include "HostileShapes.h"

#include <cstdio>
#include <functional>

namespace parvox::bench {
namespace {

std::string Digits(std::int64_t i, int width) {
    char buffer[24];
    // %0*lld pads to width digits with zeros, so Digits(42, 7) is "0000042"; the 24-byte buffer
    // holds any long long at the widths used here.
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(i));
    return buffer;
}

void Header(ProjectBytes& text) {
    text.Line("[settings]");
    text.Line("version=1");
    text.Line("name=Benchmark");
    text.Line("primarylanguage=en");
    text.Line("");
    text.Line("[languages]");
}

// EnglishGermanHeader(): the header of a project in English and German, up to its entries.
void EnglishGermanHeader(ProjectBytes& text) {
    Header(text);
    text.Line("id=en");
    text.Line("id=de");
    text.Line("");
    text.Line("[entries]");
}

// OrdinaryEntries(): entries translated into English and German until the text has `size`
// bytes; how many.
std::int64_t OrdinaryEntries(ProjectBytes& text, std::size_t size) {
    // Each entry is four lines; the check runs before each entry, so the text may pass size by up
    // to one entry, and n ends as the number written.
    std::int64_t n = 0;
    for (; text.Size() < size; ++n) {
        const std::string number = Digits(n, 7);
        text.Line("text_id=Ordinary entry " + number + " of the application");
        text.Line("text_en=");
        text.Line("text_de=Gewoehnlicher Eintrag " + number + " der Anwendung");
        text.Line("");
    }
    return n;
}

// Half of the text: "id=en" lines of 7 characters, 14 bytes each.
void RepeatEnglish(ProjectBytes& text, std::size_t size) {
    // Each "id=en" line is 5 characters plus CR LF, 7 UTF-16 units or 14 bytes, so size / 2 / 14
    // lines fill about half of size; for size 1048576 that is 37449 lines.
    for (std::size_t i = 0; i < size / 2 / 14; ++i) text.Line("id=en");
}

}  // namespace

void ProjectBytes::Line(std::string_view ascii) {
    for (char c : ascii) {
        // Each ASCII byte followed by a zero byte is its UTF-16LE code unit, which is why the
        // input must be ASCII.
        bytes_.push_back(c);
        bytes_.push_back('\0');
    }
    // CR and LF in UTF-16LE; the explicit length of 4 keeps the embedded zero bytes that a
    // C-string append would stop at.
    bytes_.append("\r\0\n\0", 4);
}

// The rest of a project whose languages so far are English: German, then ordinary entries up
// to `size` bytes.
static Shape GermanAndOrdinaryEntries(ProjectBytes& text, std::size_t size) {
    text.Line("id=de");
    text.Line("");
    text.Line("[entries]");
    Shape shape;
    shape.entries = OrdinaryEntries(text, size);
    shape.languages = 2;
    // Take moves the buffer out, so the ProjectBytes is spent once a builder has taken it.
    shape.bytes = text.Take();
    return shape;
}

Shape Ordinary(std::size_t size) {
    ProjectBytes text;
    Header(text);
    text.Line("id=en");
    return GermanAndOrdinaryEntries(text, size);
}

Shape RepeatedEnglish(std::size_t size) {
    ProjectBytes text;
    Header(text);
    RepeatEnglish(text, size);
    return GermanAndOrdinaryEntries(text, size);
}

Shape RepeatedEnglishGermanLines(std::size_t size) {
    ProjectBytes text;
    Header(text);
    RepeatEnglish(text, size);
    text.Line("");
    text.Line("[entries]");
    Shape shape;
    // shape.entries doubles as the loop counter, so it ends as the number of entries written.
    for (; text.Size() < size; ++shape.entries) {
        const std::string number = Digits(shape.entries, 7);
        text.Line("text_id=Entry " + number + " of the application");
        text.Line("text_de=Eintrag " + number + " der Anwendung");
    }
    // Only English is listed, so languages is 1 and the German lines add no pairs.
    shape.languages = 1;
    shape.bytes = text.Take();
    return shape;
}

Shape EveryLanguage(std::size_t size, const std::vector<std::string>& ids) {
    ProjectBytes text;
    Header(text);
    for (const std::string& id : ids) text.Line("id=" + id);
    text.Line("");
    text.Line("[entries]");
    Shape shape;
    for (; text.Size() < size; ++shape.entries) {
        const std::string number = Digits(shape.entries, 7);
        text.Line("text_id=Small entry " + number);
        text.Line("text_en=Small entry " + number);
    }
    shape.languages = static_cast<std::int64_t>(ids.size());
    shape.bytes = text.Take();
    return shape;
}

Shape UnknownLanguages(std::size_t size) {
    ProjectBytes text;
    Header(text);
    text.Line("id=en");
    text.Line("id=de");
    for (std::int64_t i = 0; text.Size() < size / 4 * 3; ++i) text.Line("id=x" + Digits(i, 7));
    text.Line("");
    text.Line("[entries]");
    Shape shape;
    shape.entries = OrdinaryEntries(text, size);
    shape.languages = 2;
    shape.bytes = text.Take();
    return shape;
}

std::string CollidingText(std::uint32_t i) {
    std::string text;
    // Bits 16 down to 0 of i choose "ba" for 1 and "aq" for 0, so CollidingText(5) is fourteen
    // "aq" followed by "ba", "aq", "ba".
    for (int bit = 16; bit >= 0; --bit) text += (i >> bit & 1) != 0 ? "ba" : "aq";
    return text;
}

std::string PlainText(std::uint32_t i) {
    // 14 + 7 + 13 characters give the same 34 as CollidingText.
    return "Plain message " + Digits(i, 7) + " of this app.";
}

Shape TextEntries(std::int64_t entries, std::string (*text)(std::uint32_t)) {
    ProjectBytes bytes;
    Header(bytes);
    bytes.Line("id=en");
    bytes.Line("id=de");
    bytes.Line("");
    bytes.Line("[entries]");
    for (std::int64_t i = 0; i < entries; ++i) {
        // The source text varies with text(i), while each German translation differs only by its
        // seven-digit number.
        bytes.Line("text_id=" + text(static_cast<std::uint32_t>(i)));
        bytes.Line("text_en=");
        bytes.Line("text_de=Uebersetzung " + Digits(i, 7));
    }
    Shape shape;
    shape.entries = entries;
    shape.languages = 2;
    shape.bytes = bytes.Take();
    return shape;
}

Shape OneTextManyOccurrences(std::size_t size) {
    ProjectBytes text;
    EnglishGermanHeader(text);
    text.Line("text_id=Open");
    // One entry keeps growing: every occurrence line names the next line number of the same file,
    // so that entry's occurrences take up nearly all of the text.
    for (std::int64_t line = 1; text.Size() < size; ++line) {
        text.Line("occurence=src/MainWindow.cpp:" + std::to_string(line));
    }
    // The translations come after all the occurrences, at the end of the one entry.
    text.Line("text_en=");
    text.Line("text_de=Oeffnen");
    Shape shape;
    shape.bytes = text.Take();
    shape.entries = 1;
    shape.languages = 2;
    return shape;
}

Shape ManyPluralLines(std::size_t size) {
    static const char* const kCategories[] = {"zero", "one", "two", "few", "many"};
    ProjectBytes text;
    EnglishGermanHeader(text);
    Shape shape;
    // Full plural entries fill the first half, 15 lines each: three text lines, the plural line,
    // five categories in two languages, and a blank.
    for (; text.Size() < size / 2; ++shape.entries) {
        const std::string number = Digits(shape.entries, 7);
        text.Line("text_id=%n file " + number);
        text.Line("text_en=%n files " + number);
        text.Line("text_de=%n Dateien " + number);
        text.Line("plural=%n files " + number);
        for (const char* category : kCategories) {
            text.Line(std::string("plural_en_") + category + "=%n file " + number);
            text.Line(std::string("plural_de_") + category + "=%n Datei " + number);
        }
        text.Line("");
    }
    // The final entry has no text_en and no plural= line, and it is counted here by hand because
    // the loop below adds lines, not entries.
    text.Line("text_id=%n item");
    text.Line("text_de=%n Dinge");
    ++shape.entries;
    for (std::int64_t i = 0; text.Size() < size; ++i) {
        const std::string number = Digits(i, 7);
        // Categories cycle by i % 5, so every fifth line sets the same category again, and each
        // plural_en_one line names English, which this entry has no text_en line for.
        text.Line(std::string("plural_de_") + kCategories[i % 5] + "=%n Ding " + number);
        text.Line("plural_en_one=%n item " + number);  // no English translation line
    }
    shape.languages = 2;
    shape.bytes = text.Take();
    return shape;
}

Shape HugeContexts(std::size_t size) {
    // 64 << 10 is 65536 'c' characters.
    const std::string context(std::size_t{64} << 10, 'c');
    ProjectBytes text;
    EnglishGermanHeader(text);
    Shape shape;
    for (; text.Size() < size; ++shape.entries) {
        const std::string number = Digits(shape.entries, 7);
        text.Line("text_id=Open " + number);
        text.Line("text_de=Offen " + number);
        // Each entry writes its context twice, the second time with the entry number in front, so
        // an entry adds about 256 KiB of UTF-16.
        text.Line("context=" + context);
        text.Line("context=" + number + context);
    }
    shape.languages = 2;
    shape.bytes = text.Take();
    return shape;
}

// The lookups of a group shape: 4,096 of `group(k)` and `source`, k drawn evenly from 0 to
// `entries` - 1.
template <class Group>
static std::vector<std::pair<std::string, std::string>> GroupLookups(std::int64_t entries,
                                                                     Group group,
                                                                     const std::string& source) {
    std::vector<std::pair<std::string, std::string>> lookups;
    // k * entries / 4096 spreads the lookups evenly: with entries 1 every k maps to group(0), and
    // with 8192 entries lookup k falls on entry 2k.
    for (std::int64_t k = 0; k < 4096; ++k) lookups.emplace_back(group(k * entries / 4096), source);
    return lookups;
}

Shape OneClassGroup(std::size_t size) {
    ProjectBytes text;
    EnglishGermanHeader(text);
    Shape shape;
    // The group's one German translation comes in its last entry, when the text is about full.
    for (bool last = false; !last; ++shape.entries) {
        // An entry here takes 132 bytes, so with the 128-byte margin the entry marked last, the
        // only one translated, ends close to size.
        last = text.Size() + 128 >= size;
        text.Line("text_id=Open");
        text.Line("text_en=");
        text.Line(last ? "text_de=Oeffnen" : "text_de=");
        text.Line("context=Dialog|d" + Digits(shape.entries, 7));
    }
    shape.languages = 2;
    shape.bytes = text.Take();
    shape.groupLookups = GroupLookups(
        1, [](std::int64_t) { return std::string("Dialog|"); }, "Open");
    return shape;
}

Shape ManyClassGroups(std::size_t size) {
    std::string bars;
    // 2048 "~|" pairs make 4,096 characters of escaped bars.
    for (int i = 0; i < 2048; ++i) bars += "~|";
    ProjectBytes text;
    EnglishGermanHeader(text);
    Shape shape;
    for (; text.Size() < size; ++shape.entries) {
        const std::string number = Digits(shape.entries, 7);
        text.Line("text_id=Open");
        text.Line("text_en=");
        text.Line("text_de=Offen " + number);
        // Every eighth entry (entries % 8 == 7) puts the bar run between its class number and the
        // final "|verb".
        text.Line("context=Class" + number + (shape.entries % 8 == 7 ? bars : "") + "|verb");
    }
    shape.languages = 2;
    shape.bytes = text.Take();
    shape.groupLookups = GroupLookups(
        shape.entries,
        [&](std::int64_t k) { return "Class" + Digits(k, 7) + (k % 8 == 7 ? bars : "") + "|"; },
        "Open");
    return shape;
}

Shape TextsAgainstEveryCheck(std::size_t size) {
    auto repeat = [](std::string_view piece) {
        std::string out;
        while (out.size() < (std::size_t{64} << 10)) out += piece;
        return out;
    };
    const std::string source = repeat("<a title=\"x>&#%-+#0'5.{a&b<br");
    const std::string translation = repeat("<b '%%{x &amp%1$%L</p\\n");
    ProjectBytes text;
    EnglishGermanHeader(text);
    Shape shape;
    for (; text.Size() < size; ++shape.entries) {
        const std::string number = Digits(shape.entries, 7);
        // The number leads both texts, so each entry's source and translation differ from every
        // other entry's.
        text.Line("text_id=" + number + source);
        text.Line("text_de=" + number + translation);
    }
    shape.languages = 2;
    shape.bytes = text.Take();
    return shape;
}

namespace {

// Lines "void fN() { CALL }" up to `size` bytes, N counting from 0.
std::string Source(std::size_t size, const std::function<std::string(std::int64_t)>& call) {
    std::string text;
    for (std::int64_t n = 0; text.size() < size; ++n) {
        // The check runs before each line, so the last line takes the text to size or past it.
        text += "void f" + std::to_string(n) + "() { " + call(n) + " }\n";
    }
    return text;
}

}  // namespace

std::string OrdinarySource(std::size_t size) {
    return Source(size, [](std::int64_t n) {
        return "TranslateString(u\"Ordinary text " + Digits(n, 7) + "\");";
    });
}

std::string SourceOfOneText(std::size_t size) {
    return Source(size, [](std::int64_t) { return std::string("TranslateString(u\"Open\");"); });
}

std::string SourceOfWarnings(std::size_t size) {
    // The empty string literal gives each call an empty text.
    return Source(size, [](std::int64_t) { return std::string("TranslateString(u\"\");"); });
}

}  // namespace parvox::bench
