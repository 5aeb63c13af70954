// What PO and XLIFF share: a project's entries as the units of one target language, and the
// units of a translator's file applied back to a project. The formats only convert units to
// and from their own text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Errors.h"
#include "parvox/EnumTexts.h"
#include "parvox/Project.h"

namespace parvox::tool {

// Exchange files come from outside: larger ones are refused before any parsing, which bounds
// the memory a parser takes (about 20 bytes per byte of a PO file of tiny messages).
constexpr std::size_t kMaxExchangeFileBytes = std::size_t{32} << 20;
// CheckExchangeSize(): raises Exception naming `file` when `bytes` are more than
// kMaxExchangeFileBytes.
void CheckExchangeSize(std::string_view bytes, const std::string& file);

// A source text that is empty, or that an earlier entry already has, is told apart by a
// context naming its place among the entries with that text: "parvox #2" for the second. PO
// writes it as msgctxt (two messages may not share a msgid), XLIFF as the unit's resname.
std::string DuplicateContext(int ordinal);
// DuplicateOrdinal(): N of "parvox #N" (1 or more, no leading zero); nothing for any other
// context.
std::optional<int> DuplicateOrdinal(std::string_view context);

enum class UnitState {
    Untranslated,  // no translation yet
    Translated,
    NeedsReview,  // PO fuzzy, XLIFF needs-review-* and the like: skipped unless asked for
    Draft,        // a translation that its file marks untranslated: taken as NeedsReview is
};

struct ExchangeOccurrence {
    std::string file;
    std::uint32_t line = 0;
    std::string component;  // empty: none
};

// One message of an exchange file; texts in UTF-8.
struct ExchangeUnit {
    std::int64_t line = 0;               // where it starts in its file; 0 when not known
    std::optional<std::string> context;  // PO msgctxt, XLIFF resname
    std::string source;
    std::string target;
    UnitState state = UnitState::Untranslated;
    bool plural = false;       // has plural forms, which a project cannot hold
    std::string pluralSource;  // a plural message's plural source text (PO msgid_plural)
    bool markup = false;       // XLIFF inline elements in its source or target
    bool padded = false;       // blanks that a tool added around the target were dropped (XLIFF)
    std::vector<ExchangeOccurrence> occurrences;
};

struct ExchangeCatalogue {
    std::string projectName;
    std::string sourceLanguage;  // when reading: empty when the file does not say
    std::string targetLanguage;
    std::int64_t languageLine = 0;  // where the file names its languages; 0 when not known
    std::vector<ExchangeUnit> units;
    std::int64_t ignored = 0;  // units read but not for translating (PO obsolete messages)
    std::string notice;        // what the reader says of the file as a whole; empty: nothing
};

// ExportCatalogue(): one unit per entry, in order: the source text, the entry's first
// translation in `language` (empty when it has none, or `language` is not one of the
// project's), its occurrences, and a duplicate context where one is needed. Raises Exception
// naming the entry when a text holds a lone surrogate, which UTF-8 cannot carry.
ExchangeCatalogue ExportCatalogue(const TProject& project, const TLanguage& language);

struct ImportOptions {
    bool add = false;          // texts the project lacks become new entries
    bool needsReview = false;  // take fuzzy and needs-review units too
};

// Why a unit was not taken, or was taken with a remark. The order is the report's.
enum class UnitIssue {
    NotInProject,    // no entry has its source text (with --add: added, not an issue)
    SourceDiffers,   // an entry's text differs only in line breaks or blanks at the ends
    NeedsReview,     // fuzzy or needs review, skipped
    Draft,           // a translation marked untranslated, skipped
    Plural,          // refused: a project has one translation per language
    ForeignContext,  // a context other than a duplicate's, which a project cannot hold
    Markup,          // inline XLIFF elements
    NotStorable,     // a text that the project format would read back differently
    Conflict,        // another unit of the file already set the same entry
    Ambiguous,       // no context, and several entries have its source text
    Padded,          // taken, without the blanks a tool added around the translation
};
// UnitIssueText(): how the report words `kind`; empty for a value that is no issue.
constexpr std::string_view UnitIssueText(UnitIssue kind) {
    switch (kind) {
        case UnitIssue::NotInProject:
            return "not in the project (--add adds it)";
        case UnitIssue::SourceDiffers:
            return "the source differs from the project's";
        case UnitIssue::NeedsReview:
            return "fuzzy or needs review, skipped (--fuzzy takes it)";
        case UnitIssue::Draft:
            return "a translation marked untranslated, skipped (--fuzzy takes it)";
        case UnitIssue::Plural:
            return "plural message refused: a project holds one translation per language";
        case UnitIssue::ForeignContext:
            return "refused: a project has no message contexts";
        case UnitIssue::Markup:
            return "inline markup refused: a project holds plain text";
        case UnitIssue::NotStorable:
            return "refused: the project file would not give it back as it is";
        case UnitIssue::Conflict:
            return "skipped: an earlier unit of the file sets the same entry";
        case UnitIssue::Ambiguous:
            return "skipped: it has no context, and several entries have its text";
        case UnitIssue::Padded:
            return "taken without the blanks around the translation that the source lacks";
    }
    return {};
}

// The number of issues, for tables indexed by one.
inline constexpr std::size_t kUnitIssueCount = CountOfTexts<UnitIssue>(UnitIssueText);

// Taken(): whether a unit reported with `kind` was taken all the same (a remark).
constexpr bool Taken(UnitIssue kind) {
    return kind == UnitIssue::Padded;
}

// What an import did, and what it left with the first units of each kind.
struct ImportReport {
    static constexpr std::size_t kShown = 10;  // units shown per issue; the rest are counted

    struct Shown {
        std::int64_t line;  // 0 when the format does not tell
        std::string text;   // quoted, printable: the unit's source text, cut
        std::string detail;
    };
    struct Issue {
        std::int64_t count = 0;
        std::vector<Shown> shown;
    };

    std::int64_t set = 0;           // translations changed
    std::int64_t unchanged = 0;     // translations that already had the text
    std::int64_t untranslated = 0;  // units without a translation: nothing to take
    std::int64_t added = 0;         // entries added (--add)
    std::int64_t ignored = 0;       // the catalogue's ignored units
    bool languageAdded = false;     // the language was not yet the project's
    std::string notice;             // the catalogue's
    Issue issues[kUnitIssueCount];

    bool Changed() const { return set > 0 || added > 0 || languageAdded; }
};

// ApplyCatalogue(): sets `language`'s translation of every entry that a unit of `catalogue`
// names, as ImportOptions allow, adding `language` to the project when it lacks it and a
// translation is set (or an entry added). Only translations in `language` change, and
// entries are only ever added. A unit with a duplicate context names that entry; one without
// a context names the one entry with its source text that no unit with a duplicate context
// names, and none when there are several (reported once as Ambiguous). Texts are valid UTF-8
// (the readers check). Time linear in the entries and units.
ImportReport ApplyCatalogue(TProject& project, TLanguage& language,
                            const ExchangeCatalogue& catalogue, const ImportOptions& options);

// Blanks that a tool adds around a translation: space, tab, CR and LF at an end of
// `translation` (UTF-8) where `source` has none there. WithoutAddedBlanks() gives the
// translation without them (unchanged when there are none).
std::string_view WithoutAddedBlanks(std::string_view source, std::string_view translation);

// PrintReport(): the catalogue's notice, the report's issues, ten of each kind with their place in
// `file`, then a line of counts ("not taken" counts the issues of units that were not taken).
void PrintReport(const ImportReport& report, const std::string& file, std::ostream& out);

// CatalogueLanguage(): the host catalogue's language with the two-character ID `id` (ASCII
// case ignored); nullptr when there is none.
TLanguage* CatalogueLanguage(std::string_view id);

// SameLanguage(): whether a file's language tag ("de", "de_DE", "de-AT", "de_DE@euro")
// names the language `id`, by its first subtag, ASCII case ignored.
bool SameLanguage(std::string_view tag, StringView id);

}  // namespace parvox::tool
