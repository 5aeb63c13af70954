// Where in a project file each translation of a project read from it stands: the line of its
// "text_XX=" line, and of each "plural_XX_CATEGORY=" line, so that a report on a translation
// sends the reader to the line to edit. The project keeps no line numbers; the text is walked
// again, as the reader walks it, while the check still holds it.
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "parvox/LanguageObjects.h"

namespace parvox::tool {

class TranslationLines {
public:
    // Walks `text` (the project text, UTF-16LE as the reader reads it) after `project` was read
    // from it. Linear in the text; holds one number per translation line.
    TranslationLines(TCustomMemoryStream& text, const TProject& project);

    // Line(): the line of translation `translation` (its index in the entry's Translations())
    // of entry `entry` (its index in the project's Entries()); the entry's "text_id=" line for
    // a translation the reader added empty, and 0 when the walk lost track of the entry.
    std::int64_t Line(int entry, int translation) const;
    // FormLine(): the line that set the form for `category` of entry `entry`'s translation in
    // `language`; Line() of that translation when no line did.
    std::int64_t FormLine(int entry, int translation, const TLanguage& language,
                          TPluralCategory category) const;

private:
    struct Form {
        std::uint32_t entry;
        std::uint64_t language;  // syntax::LanguageKey
        std::uint32_t category;
        std::int64_t line;
        auto Key() const { return std::tuple(entry, language, category); }
    };

    std::vector<std::int64_t> entryLines_;  // per entry, its "text_id=" line
    std::vector<std::uint32_t> firstLine_;  // per entry, its first item in lines_; one more
    std::vector<std::int64_t> lines_;       // the translation lines, entry after entry
    std::vector<Form> forms_;               // sorted by Key()
};

}  // namespace parvox::tool
