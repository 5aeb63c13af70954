// The checks that `parvox check` makes on each translated text against its source text: what a
// translator easily breaks without noticing (a mnemonic, a place marker, a tag, a line break,
// the blanks or the punctuation at an end). Each compares a few features of the two texts, which
// TextShape gathers in one pass over a text, so that a source's are gathered once for all of its
// translations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parvox/EnumTexts.h"
#include "parvox/SysUtils.h"

namespace parvox::tool {

// The checks, each with the name that reports print and that --no-check takes.
enum class TextCheck {
    Untranslated,  // blank, or equal to the source text (the model's rule)
    Accelerators,  // the count of '&' mnemonics
    Markers,       // %1, %n, printf conversions, {name}
    Whitespace,    // blanks at the start and at the end
    Punctuation,   // the punctuation that ends the text
    LineBreaks,    // LF, and <br> in rich text
    Tags,          // rich-text tags
};

constexpr std::string_view TextCheckName(TextCheck check) {
    switch (check) {
        case TextCheck::Untranslated:
            return "untranslated";
        case TextCheck::Accelerators:
            return "accelerators";
        case TextCheck::Markers:
            return "markers";
        case TextCheck::Whitespace:
            return "whitespace";
        case TextCheck::Punctuation:
            return "punctuation";
        case TextCheck::LineBreaks:
            return "linebreaks";
        case TextCheck::Tags:
            return "tags";
    }
    return {};
}

inline constexpr std::size_t kTextCheckCount = CountOfTexts<TextCheck>(TextCheckName);

// A set of checks, one bit each.
using TextChecks = std::uint32_t;
constexpr TextChecks TextCheckBit(TextCheck check) {
    return TextChecks{1} << static_cast<unsigned>(check);
}
inline constexpr TextChecks kAllTextChecks = (TextChecks{1} << kTextCheckCount) - 1;

// How a text ends, as the punctuation check compares it.
enum class Ending { None, Colon, FullStop, Question, Exclamation, Ellipsis };

// The features of one text that the checks compare.
struct TextShape {
    int accelerators = 0;
    // Markers that may stand in any order (Qt's %1 and %n, "%%", {name}), sorted; and the
    // printf conversions by the number of the argument each takes: in their order, or as
    // their position says ("%2$s" takes the second), without the position.
    std::vector<String> markers;
    std::vector<std::pair<int, String>> printfArguments;
    StringView leading, trailing;  // the blanks (space, tab, CR, LF) at each end
    Ending ending = Ending::None;
    int lineFeeds = 0;
    int breakTags = 0;  // <br>, in rich text only
    bool richText = false;
    bool balanced = true;      // every tag that needs closing is closed, in order
    std::vector<String> tags;  // the names of the opening tags, lower case, sorted
};

// Shape(): the features of `text`; `languageId` says which punctuation ends a sentence in it
// (Greek's question mark is ';'). The shape refers to `text`, which must outlive it.
TextShape Shape(StringView text, StringView languageId);

// A check's finding: which check, and what differs (lower case, no text quoted).
struct TextFinding {
    TextCheck check;
    std::string message;
};

// CompareShapes(): the findings of the checks in `enabled` (Untranslated is not among these)
// on a translation of shape `translation` against its source, of shape `sources[0]`. A plural
// form may follow either of a plural entry's two source texts: with two shapes given, a check
// finds something only when the form differs from both, and says how it differs from the
// first.
std::vector<TextFinding> CompareShapes(const std::vector<const TextShape*>& sources,
                                       const TextShape& translation, TextChecks enabled);

}  // namespace parvox::tool
