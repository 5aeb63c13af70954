/*
 * Maps a loaded project's entries and translations back to line numbers in the file they were read
 * from. The constructor walks the file's lines once, following its section headers and keys, and
 * fills flat arrays. entryLines_ holds each kept entry's text_id line, firstLine_ holds offsets
 * into lines_ for each entry's translation lines, and forms_ holds plural-form lines sorted for
 * search. Line() and FormLine() look these up, falling back from a form to its translation and
 * from a translation to its entry.
 */
#include "TranslationLines.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_set>

#include "parvox/internal/ProjectSyntax.h"

namespace parvox::tool {

using namespace syntax;

TranslationLines::TranslationLines(TCustomMemoryStream& text, const TProject& project) {
    // Only the languages of the project give translations: lines in any other are skipped.
    std::unordered_set<std::uint64_t> languages;
    for (const TLanguage* language : *project.Languages()) {
        languages.insert(LanguageKey(language->ID()));
    }

    const Utf16Units units(text.Memory(), text.Size());

    // The entry being read: its "text_id=" line, and the languages of its translation lines
    // (a form belongs to a translation read before it). An entry without a translation line
    // is dropped, as the reader drops it.
    Section section = Section::None;
    std::int64_t pendingLine = 0;
    size_t pendingStart = 0;
    std::vector<std::uint64_t> pendingLanguages;
    std::vector<Form> pendingForms;
    // firstLine_ starts with 0 so that entry e's translation lines are lines_[firstLine_[e]] up to
    // lines_[firstLine_[e+1]]; each kept entry appends its end offset.
    firstLine_.push_back(0);
    auto finish = [&] {
        // An entry is kept only if it gained a translation line; otherwise the lines it pushed are
        // cut off, which keeps lines_ aligned with firstLine_. A pendingLine of 0 means no entry
        // is open.
        if (pendingLine != 0 && lines_.size() > pendingStart) {
            entryLines_.push_back(pendingLine);
            firstLine_.push_back(static_cast<std::uint32_t>(lines_.size()));
            forms_.insert(forms_.end(), pendingForms.begin(), pendingForms.end());
        } else {
            lines_.resize(pendingStart);
        }
        pendingLine = 0;
        pendingLanguages.clear();
        pendingForms.clear();
    };
    ForEachLine(units.Data(), units.Size(), [&](StringView line, std::int64_t number, bool) {
        // A bracketed line that matches no known header falls through and is read as an ordinary
        // line of the current section.
        if (line.size() >= kShortestHeader && line.front() == u'[' && line.back() == u']') {
            for (const SectionHeader& h : kSectionHeaders) {
                if (IsHeader(line, h)) {
                    section = h.section;
                    return;
                }
            }
        }
        if (section != Section::Entries) return;
        if (HasKey(line, kEntryKey)) {
            finish();
            pendingLine = number;
            pendingStart = lines_.size();
            return;
        }
        // Lines before the first text_id, and occurrence lines, hold no translation.
        if (pendingLine == 0 || HasKey(line, kOccurrenceKey) || HasKey(line, kOccurrenceAltKey)) {
            return;
        }
        if (HasKey(line, kTranslationPrefix)) {
            const std::uint64_t key = LanguageKey(TranslationId(line));
            if (languages.count(key) == 0) return;
            lines_.push_back(number);
            pendingLanguages.push_back(key);
            return;
        }
        if (!HasKey(line, kPluralPrefix)) return;
        const PluralFormLine form = SplitPluralForm(line);
        const std::optional<TPluralCategory> category =
            form.ok ? ParsePluralCategory(form.category) : std::nullopt;
        // Unparsable categories and Other are skipped, so FormLine falls back to the translation's
        // own line for them.
        if (!category || *category == TPluralCategory::Other) return;
        const std::uint64_t key = LanguageKey(form.id);
        // A form line counts only if its language had a translation line earlier in this entry.
        if (std::find(pendingLanguages.begin(), pendingLanguages.end(), key) ==
            pendingLanguages.end()) {
            return;
        }
        // entryLines_.size() is the index this entry gets if finish() keeps it; a dropped entry
        // drops its pending forms with it.
        const Form made{static_cast<std::uint32_t>(entryLines_.size()), key,
                        static_cast<std::uint32_t>(*category), number};
        // A later line for the same form replaces the earlier one.
        auto same = std::find_if(pendingForms.begin(), pendingForms.end(),
                                 [&](const Form& f) { return f.Key() == made.Key(); });
        if (same != pendingForms.end()) {
            *same = made;
        } else {
            pendingForms.push_back(made);
        }
    });
    finish();
    // Sorted by Key() so that FormLine can binary search.
    std::sort(forms_.begin(), forms_.end(),
              [](const Form& a, const Form& b) { return a.Key() < b.Key(); });

    // A walk that disagrees with the reader points nowhere rather than at wrong lines.
    bool agrees = entryLines_.size() == static_cast<size_t>(project.Entries()->Count());
    // An entry may not have more translation lines than the project loaded translations for it;
    // for example, 3 lines against 2 translations means the walk went astray.
    for (size_t e = 0; agrees && e < entryLines_.size(); ++e) {
        agrees = firstLine_[e + 1] - firstLine_[e] <=
                 static_cast<std::uint32_t>(
                     project.Entries()->Items(static_cast<int>(e))->Translations()->Count());
    }
    if (!agrees) {
        entryLines_.clear();
        firstLine_.assign(1, 0);
        lines_.clear();
        forms_.clear();
    }
}

std::int64_t TranslationLines::Line(int entry, int translation) const {
    if (entry < 0 || static_cast<size_t>(entry) >= entryLines_.size()) return 0;
    const std::uint32_t first = firstLine_[static_cast<size_t>(entry)];
    const std::uint32_t count = firstLine_[static_cast<size_t>(entry) + 1] - first;
    // With firstLine_ {0, 2, 3}, entry 1 translation 0 gives lines_[2]; translation 5 is past its
    // count of 1 and gives the entry's text_id line instead.
    if (translation >= 0 && static_cast<std::uint32_t>(translation) < count) {
        return lines_[first + static_cast<std::uint32_t>(translation)];
    }
    return entryLines_[static_cast<size_t>(entry)];
}

std::int64_t TranslationLines::FormLine(int entry, int translation, const TLanguage& language,
                                        TPluralCategory category) const {
    // The key's line is 0, and comparisons use Key() alone, so lower_bound finds a stored form
    // whose Key() equals this one, if one exists.
    const Form key{static_cast<std::uint32_t>(entry), LanguageKey(language.ID()),
                   static_cast<std::uint32_t>(category), 0};
    auto it = std::lower_bound(forms_.begin(), forms_.end(), key,
                               [](const Form& a, const Form& b) { return a.Key() < b.Key(); });
    if (it != forms_.end() && it->Key() == key.Key()) return it->line;
    return Line(entry, translation);
}

}  // namespace parvox::tool
