/*
 * Runs check's text checks and turns their findings into report lines. CheckSelection starts with
 * every check on, and each --no-check name clears one bit. ReportTextChecks walks every entry, and
 * for each entry every non-primary translation and plural form. It compares each form's TextShape
 * with the shape of the entry's source text, or of both source texts for a plural entry. It prints
 * one line per finding and locates the line through TranslationLines by entry and translation
 * index.
 */
#include "TextCheckReport.h"

#include <algorithm>
#include <vector>

#include "Printable.h"

namespace parvox::tool {

namespace {

// "entry 'SOURCE'", with " in context 'CONTEXT'" when it has one.
std::string EntryName(const TEntry& entry) {
    std::string out = "entry " + Excerpt(entry.Name());
    if (!entry.Context().empty()) out += " in context " + Excerpt(entry.Context());
    return out;
}

}  // namespace

bool CheckSelection::TakeOption(const std::string& arg, std::string& error) {
    // Returns false for any other argument. It returns true both on success and with `error` set,
    // so the caller can tell an unknown option from a bad one.
    if (arg.compare(0, kOption.size(), kOption) != 0) return false;
    const std::string_view list = std::string_view(arg).substr(kOption.size());
    size_t start = 0;
    for (;;) {
        // With no comma left, the name runs to the end of the list. An empty name, as in
        // "--no-check=" or "a,,b", matches no check and is an error.
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view name = list.substr(start, comma - start);
        size_t c = 0;
        while (c < kTextCheckCount && TextCheckName(static_cast<TextCheck>(c)) != name) ++c;
        if (c == kTextCheckCount) {
            error =
                "--no-check: '" + std::string(name) + "' is no check; the checks are " + Names();
            return true;
        }
        // Names given twice simply clear the same bit again. For example,
        // "--no-check=tags,markers" clears two bits.
        enabled_ &= ~TextCheckBit(static_cast<TextCheck>(c));
        if (comma == list.size()) return true;
        start = comma + 1;
    }
}

std::string CheckSelection::Names() {
    std::string out;
    for (size_t c = 0; c < kTextCheckCount; ++c) {
        if (!out.empty()) out += ", ";
        out += TextCheckName(static_cast<TextCheck>(c));
    }
    return out;
}

void ReportTextChecks(const TProject& project, const TranslationLines& lines,
                      const std::string& file, TextChecks enabled, std::ostream& out,
                      int& findings) {
    // Untranslated is never reported here; blank translations are reported elsewhere.
    enabled &= ~TextCheckBit(TextCheck::Untranslated);
    if (enabled == 0) return;
    const TLanguage* primary = project.PrimaryLanguage();
    const StringView primaryId = primary->ID();
    int e = 0;
    for (const TEntry* entry : *project.Entries()) {
        // Indices count every entry and translation, the primary's included, because
        // TranslationLines finds lines by position.
        const int entryIndex = e++;
        const TextShape singular = Shape(entry->Name(), primaryId);
        TextShape plural;
        if (entry->IsPlural()) plural = Shape(entry->PluralSource(), primaryId);
        int t = 0;
        for (const TTranslation* translation : *entry->Translations()) {
            const int translationIndex = t++;
            if (translation->Language() == primary) continue;
            const StringView id = translation->Language()->ID();
            // The translation line (the form for Other) first, then the forms, as written.
            const int forms = entry->IsPlural() ? kPluralCategoryCount : 1;
            for (int f = 0; f < forms; ++f) {
                const auto category =
                    f == 0 ? TPluralCategory::Other : static_cast<TPluralCategory>(f - 1);
                const bool other = category == TPluralCategory::Other;
                const String& text = translation->PluralForm(category);
                if (IsBlank(text)) continue;
                // A form follows either source: "one" mostly the singular, the others the
                // plural.
                std::vector<const TextShape*> sources{&singular};
                // CompareShapes reports a check only when every source differs, and then with the
                // first source's message. So "one" is measured first against the singular, and the
                // other forms against the plural.
                if (entry->IsPlural()) {
                    if (category == TPluralCategory::One) {
                        sources.push_back(&plural);
                    } else {
                        sources.insert(sources.begin(), &plural);
                    }
                }
                const std::vector<TextFinding> found =
                    CompareShapes(sources, Shape(text, id), enabled);
                if (found.empty()) continue;
                // A line of 0 means no line was found, and the report then leaves out ":LINE".
                const std::int64_t line = other
                                              ? lines.Line(entryIndex, translationIndex)
                                              : lines.FormLine(entryIndex, translationIndex,
                                                               *translation->Language(), category);
                const std::string where =
                    EntryName(*entry) + ", " + Printable(id) +
                    (other ? std::string(" translation ")
                           : " form for " + ToUtf8(PluralCategoryName(category)) + " ") +
                    Excerpt(text);
                for (const TextFinding& finding : found) {
                    out << file;
                    if (line != 0) out << ":" << line;
                    out << ": " << TextCheckName(finding.check) << ": " << where << ": "
                        << finding.message << "\n";
                    ++findings;
                }
            }
        }
    }
}

}  // namespace parvox::tool
