// Project texts for the hostile-input benchmark: the shapes that once cost time or memory
// growing with the square of the input, and an ordinary project to compare each with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parvox::bench {

// Project text as UTF-16LE bytes, built from ASCII lines each followed by CR LF.
class ProjectBytes {
public:
    void Line(std::string_view ascii);
    std::size_t Size() const { return bytes_.size(); }
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// A generated project and what the reader keeps of it.
struct Shape {
    std::string bytes;
    std::int64_t entries = 0;
    std::int64_t languages = 0;  // distinct catalogue languages the project lists
    std::int64_t Pairs() const { return entries * languages; }
    // Lookups of the shape's Qt class groups, each (group, source): the first entry of the
    // group and source translated into German answers.
    std::vector<std::pair<std::string, std::string>> groupLookups;
};

// TranslatedProject(): a project in English and German of `entries` entries, entry i of
// source(i) and German target(i).
template <class Source, class Target>
Shape TranslatedProject(std::int64_t entries, Source source, Target target) {
    ProjectBytes text;
    for (const char* line : {"[settings]", "version=1", "name=Benchmark", "primarylanguage=en", "",
                             "[languages]", "id=en", "id=de", "", "[entries]"}) {
        text.Line(line);
    }
    for (std::int64_t i = 0; i < entries; ++i) {
        text.Line("text_id=" + source(i));
        text.Line("text_en=");
        text.Line("text_de=" + target(i));
        text.Line("");
    }
    return {text.Take(), entries, 2, {}};
}

// Ordinary(): two languages, every entry translated, about `size` bytes.
Shape Ordinary(std::size_t size);

// RepeatedEnglish(): "id=en" listed again and again in half of the text, then "id=de" and
// ordinary entries.
Shape RepeatedEnglish(std::size_t size);

// RepeatedEnglishGermanLines(): "id=en" listed again and again in half of the text, then
// entries whose only translation is a "text_de=" line, a language the project does not list.
Shape RepeatedEnglishGermanLines(std::size_t size);

// EveryLanguage(): each of `ids` listed once, then small entries with an English text only.
Shape EveryLanguage(std::size_t size, const std::vector<std::string>& ids);

// UnknownLanguages(): three quarters of the text list language IDs that no catalogue has,
// each once; then ordinary entries.
Shape UnknownLanguages(std::size_t size);

// OneTextManyOccurrences(): English and German, and one entry whose occurrences, each at
// another line of one file, fill the text to `size` bytes.
Shape OneTextManyOccurrences(std::size_t size);

// ManyPluralLines(): English and German; in the first half of the text plural entries with a
// form for every category in both languages, in the second half one entry whose form lines,
// each replacing the one before or naming a language the entry lacks, fill the text.
Shape ManyPluralLines(std::size_t size);

// HugeContexts(): English and German, entries whose context is 64 Ki characters long, each
// written twice (the second replaces the first), until the text has `size` bytes.
Shape HugeContexts(std::size_t size);

// OneClassGroup(): English and German, entries of one source whose contexts are all of the
// class group "Dialog|" ("Dialog|d0000000", ...), until the text has `size` bytes; only the
// last is translated into German, so the group's answer is the last entry's. Looked up by
// its group.
Shape OneClassGroup(std::size_t size);

// ManyClassGroups(): English and German, entries of one source each in a group of its own
// ("Class0000000|verb", ...), every eighth group named by a 4 Ki character run of escaped
// bars ("~|~|...|") before its own bar; until the text has `size` bytes. Looked up by groups
// drawn over the whole file.
Shape ManyClassGroups(std::size_t size);

// TextsAgainstEveryCheck(): English and German, entries whose source and translation are
// each 64 Ki characters of what the checks of a text parse: '<' opening tags and quotes that
// never close, '%' with every printf flag and no conversion, "{" without "}", '&' and "&#",
// the two texts different, until the text has `size` bytes.
Shape TextsAgainstEveryCheck(std::size_t size);

// C++ sources for extract (UTF-8), about `size` bytes of one call per line:
// OrdinarySource() a new text in every call, SourceOfOneText() "Open" in every call, and
// SourceOfWarnings() the empty text, on which xgettext warns (three lines each).
std::string OrdinarySource(std::size_t size);
std::string SourceOfOneText(std::size_t size);
std::string SourceOfWarnings(std::size_t size);

// Texts of 34 characters that all have the same TextHash: sequences of 17 two-character
// blocks, each "aq" or "ba". In any state of the hash the two blocks lead to the same state
// ((h << 4 + c1) << 4 + c2 adds 16 * c1 + c2 = 1665 for both, and the folding of the top bits
// sees the same carries), so the 2^17 texts all collide. CollidingText(i) for i < 2^17.
std::string CollidingText(std::uint32_t i);
// PlainText(): a text of the same length as CollidingText(), different for every i.
std::string PlainText(std::uint32_t i);
// Catalogue entries take the indices from 0 up, lookups that miss the last kMissTexts.
constexpr std::uint32_t kTextIndices = 1u << 17;
constexpr std::uint32_t kMissTexts = 4096;

// TextEntries(): `entries` entries whose source texts are text(0), text(1), ...; two
// languages, each entry translated into German.
Shape TextEntries(std::int64_t entries, std::string (*text)(std::uint32_t));

}  // namespace parvox::bench
