/*
 * Converts between a project and an exchange catalogue for one language. ExportCatalogue turns
 * each entry into a unit and names repeated context-free texts with "parvox #N" contexts.
 * ApplyCatalogue runs an Importer that maps units back to entries by context and source text. The
 * Importer indexes entries by EntryKey when it is constructed. Run first marks the entries that
 * duplicate-context units claim, then applies the units in order. Apply checks state, plurality
 * and storability before it sets translations. Missing either explains an unmatched unit or, with
 * options.add, creates an entry. Counts and up to kShown examples per issue gather in an
 * ImportReport, which PrintReport prints.
 */
#include "Exchange.h"

#include <array>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

#include "Errors.h"
#include "PluralForms.h"
#include "Printable.h"
#include "ProjectEdit.h"
#include "parvox/ClassContexts.h"
#include "parvox/LanguageObjects.h"
#include "parvox/internal/ProjectSyntax.h"

namespace parvox::tool {

namespace {

// DuplicateContext appends the ordinal to this prefix, and DuplicateOrdinal reads it back.
constexpr std::string_view kContextPrefix = "parvox #";

// A high surrogate followed by a low one is skipped as a pair. Any other surrogate unit is lone.
// For example, D83D DE00 passes, while DE00 alone, or D83D at the end, returns true.
bool HasLoneSurrogate(StringView text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

// Why the project file would not give the text of a source or translation back as it is, or
// nothing.
const char* NotStorable(StringView text) {
    // CrLf and None give no reason. The return after the switch covers any value outside the
    // listed cases.
    switch (syntax::EscapedValueProblem(text)) {
        case syntax::ValueProblem::None:
        case syntax::ValueProblem::CrLf:  // escaped: not a problem of these values
            return nullptr;
        case syntax::ValueProblem::Zero:
            return "U+0000 cannot be stored";
        case syntax::ValueProblem::BackslashBeforeROrN:
            return "a backslash before 'r' or 'n' reads back as a line break";
    }
    return nullptr;
}

// The text with CR LF and CR as LF and blanks (U+0000..U+0020) cut at both ends: what tools
// on the way may have changed about a source text.
String Normalized(StringView text) {
    // Example: u"  a\r\nb\r " becomes "a\nb\n " after the line-ending pass, then "a\nb" after
    // trimming, since LF is itself a blank here.
    String out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out += text[i];
        }
    }
    size_t begin = 0, end = out.size();
    while (begin < end && out[begin] <= u' ') ++begin;
    while (end > begin && out[end - 1] <= u' ') --end;
    return out.substr(begin, end - begin);
}

// An occurrence for a new entry, when its text form reads back as the same occurrence (the
// project file does not quote names).
std::unique_ptr<TOccurence> StorableOccurrence(const ExchangeOccurrence& from) {
    // The occurrence is built, written out with GetString, parsed back and compared field by
    // field. Any difference or parse error drops it.
    auto occurrence =
        std::make_unique<TOccurence>(FromUtf8(from.file), from.line, FromUtf8(from.component));
    const String form = occurrence->GetString();
    // Any problem at all rejects the form here, CrLf included, unlike NotStorable.
    if (syntax::VerbatimValueProblem(form) != syntax::ValueProblem::None) return nullptr;
    try {
        const TOccurence back{StringView(form)};
        if (back.Filename() != occurrence->Filename() || back.Line() != occurrence->Line() ||
            back.Component() != occurrence->Component()) {
            return nullptr;
        }
    } catch (const EConvertError&) {
        return nullptr;
    }
    return occurrence;
}

// The key of the entries with `context` and `source`: contexts and texts hold no U+0004 that
// the project file keeps apart from other text, so the pair is told apart as gettext does.
String EntryKey(StringView context, StringView source) {
    // With an empty context the key is just the source, so context-free entries match units that
    // have no context. For example, "menu" and "Open" give "menu\x04Open".
    if (context.empty()) return String(source);
    String key(context);
    key += u'\x04';
    key += source;
    return key;
}

class Importer {
public:
    // Every entry is appended in project order, duplicates included, so entries[k-1] under a key
    // is the k-th entry with that context and text.
    Importer(TProject& project, TLanguage& language, const ImportOptions& options)
        : project_(project), language_(language), options_(options) {
        for (TEntry* entry : *project.Entries()) {
            byText_[EntryKey(entry->Context(), entry->Name())].entries.push_back(entry);
        }
    }

    // Run(): applies the units in order; with `spent`, each unit's texts are freed once it is
    // applied, so that they and the entries made of them are not both whole in memory.
    ImportReport Run(const ExchangeCatalogue& catalogue, ExchangeCatalogue* spent = nullptr) {
        // This must come before the units, because CategoriesOf reads what it sets.
        FormCategoriesOf(catalogue);
        report_.ignored = catalogue.ignored;
        report_.notice = catalogue.notice;
        // Entries that a unit with a duplicate context names are that unit's alone.
        std::unordered_set<const TEntry*> named;
        // Only "parvox #N" contexts count. The lookup uses an empty context because export gives
        // such contexts only to entries without one. An ordinal beyond the number of entries names
        // nothing.
        for (const ExchangeUnit& unit : catalogue.units) {
            if (unit.markup || !unit.context) continue;
            const std::optional<int> ordinal = DuplicateOrdinal(*unit.context);
            if (!ordinal) continue;
            auto it = byText_.find(EntryKey({}, FromUtf8(unit.source)));
            if (it != byText_.end() && *ordinal <= static_cast<int>(it->second.entries.size())) {
                named.insert(it->second.entries[static_cast<size_t>(*ordinal - 1)]);
            }
        }
        // Entries that no unit named become candidates for context-free units. For example, with
        // three "Open" entries and a unit "parvox #2", entries 1 and 3 are unnamed: `unnamed` is
        // entry 1 and the count is 2.
        for (auto& [text, same] : byText_) {
            for (TEntry* entry : same.entries) {
                if (named.count(entry) == 0) same.Unnamed(entry);
            }
        }
        if (options_.add) {
            // Room for every unit to add an entry (a pointer per unit at most more than
            // needed), rather than up to as much again unused from growing by doubling.
            project_.Entries()->Reserve(project_.Entries()->Count() +
                                        static_cast<int>(catalogue.units.size()));
        }
        for (size_t u = 0; u < catalogue.units.size(); ++u) {
            Apply(catalogue.units[u]);
            // With the rvalue overload, `spent` is the catalogue being read. Unit u is not read
            // again after this, so its strings are released here.
            if (spent != nullptr) spent->units[u] = ExchangeUnit();
        }
        // report_ is moved out, so Run gives a full report only once per Importer.
        return std::move(report_);
    }

private:
    // The entries with one source text, and those of them that no unit's duplicate context
    // names: what a unit without a context may stand for.
    struct SameText {
        std::vector<TEntry*> entries;
        TEntry* unnamed = nullptr;  // the first of them
        // Apply takes `unnamed` only when this is exactly 1. A count above 1 is reported as
        // Ambiguous, and 0 as Conflict.
        size_t unnamedCount = 0;

        void Unnamed(TEntry* entry) {
            // The post-increment makes only the first call set `unnamed`.
            if (unnamedCount++ == 0) unnamed = entry;
        }
    };

    // The language becomes the project's when the first translation is set in it.
    // AddLanguage(): makes sure the project lists the import's language, once per import: a
    // project may list its languages again and again, so neither that search nor the distinct
    // languages that new entries take are repeated per unit.
    void AddLanguage() {
        // A non-empty languages_ marks that this import has already done the check and the
        // listing.
        if (!languages_.empty()) return;
        if (project_.Languages()->IndexOf(&language_) < 0) {
            project_.AddLanguage(&language_);
            report_.languageAdded = true;
        }
        languages_ = project_.DistinctLanguages();
    }

    void Report(UnitIssue kind, const ExchangeUnit& unit, StringView source,
                std::string detail = {}) {
        // count grows on every report, but only the first kShown get details. PrintReport sums up
        // the rest as "and N more".
        ImportReport::Issue& issue = report_.issues[static_cast<size_t>(kind)];
        ++issue.count;
        if (issue.shown.size() < ImportReport::kShown) {
            issue.shown.push_back({unit.line, Excerpt(source), std::move(detail)});
        }
    }

    // The category of each plural form of the catalogue's units: by its Plural-Forms, or the
    // usual one of the language when it has none (then per number of forms).
    void FormCategoriesOf(const ExchangeCatalogue& catalogue) {
        const std::string id = ToUtf8(language_.ID());
        // With no Plural-Forms, both formCategories_ and formsProblem_ stay empty, and
        // CategoriesOf falls back to the language's usual forms. A header that cannot be followed
        // leaves formsProblem_ set, with its line number when one is known.
        if (!catalogue.pluralForms.empty()) {
            formCategories_ = FormCategories(catalogue.pluralForms, id, formsProblem_);
            if (!formCategories_ && catalogue.pluralFormsLine > 0) {
                formsProblem_ += " (line " + std::to_string(catalogue.pluralFormsLine) + ")";
            }
        }
    }

    // The categories of a plural unit's forms, or nothing, reported.
    const std::vector<TPluralCategory>* CategoriesOf(const ExchangeUnit& unit,
                                                     const String& source) {
        const std::vector<TPluralCategory>* categories = nullptr;
        // A non-empty formsProblem_ means the header could not be followed, and no fallback is
        // tried.
        std::string problem = formsProblem_;
        if (formCategories_) {
            categories = &*formCategories_;
        } else if (problem.empty()) {
            // Results are cached per form count, so UsualCategories runs once for each distinct
            // count. The problem text is prepared in advance and used only if no categories are
            // found.
            auto [it, added] = usualByCount_.try_emplace(unit.forms.size());
            if (added) it->second = UsualCategories(ToUtf8(language_.ID()), unit.forms.size());
            if (it->second) categories = &*it->second;
            problem = "no Plural-Forms, and " + std::to_string(unit.forms.size()) +
                      " forms are not the usual number for " + ToUtf8(language_.ID());
        }
        // Example: a header with 3 categories and a unit with 2 forms reports "2 forms, where
        // Plural-Forms has 3".
        if (categories != nullptr && categories->size() != unit.forms.size()) {
            problem = std::to_string(unit.forms.size()) + " forms, where Plural-Forms has " +
                      std::to_string(categories->size());
            categories = nullptr;
        }
        if (categories == nullptr) {
            Report(UnitIssue::PluralForms, unit, source, problem);
            return nullptr;
        }
        // Each category of the language that the file's forms miss, as the language needs it.
        const TPluralCategories needed = PluralRules::For(language_.ID()).Categories();
        TPluralCategories given = 0;
        for (TPluralCategory category : *categories) given |= PluralBit(category);
        // Only categories the language lacks are rejected, and the first such one is reported.
        // Categories the language needs but the file lacks are filled by SetForms.
        if ((given & ~needed) != 0) {
            for (TPluralCategory category : *categories) {
                if ((PluralBit(category) & needed) == 0) {
                    Report(UnitIssue::PluralForms, unit, source,
                           "a form for " + ToUtf8(PluralCategoryName(category)) + ", which " +
                               ToUtf8(language_.ID()) + " does not have");
                    return nullptr;
                }
            }
        }
        return categories;
    }

    // SetForms(): the unit's forms as `translation`'s, each empty category the file lacks with
    // the form for most counts; whether any changed.
    bool SetForms(TTranslation& translation, const ExchangeUnit& unit,
                  const std::vector<TPluralCategory>& categories) {
        // The array is indexed by category. Empty forms in the file stay unset, so they never
        // clear an existing form.
        std::array<std::optional<String>, kPluralCategoryCount> forms;
        for (size_t f = 0; f < categories.size(); ++f) {
            if (!unit.forms[f].empty()) {
                forms[static_cast<size_t>(categories[f])] = FromUtf8(unit.forms[f]);
            }
        }
        // The form for most counts fills the categories the file has no form for, where the
        // translation has none yet (a translator may have written Polish's form for fractions).
        const PluralRules& rules = PluralRules::For(language_.ID());
        // This counts which category rules.Select gives for each n from 0 to 1000. Among the
        // file's categories, the largest count wins, and the earliest wins a tie. With English's
        // one/other, "one" selects only 1, so "other" wins with 1000.
        std::array<int, kPluralCategoryCount> counts{};
        for (std::int64_t n = 0; n <= 1000; ++n) ++counts[static_cast<size_t>(rules.Select(n))];
        size_t most = 0;
        for (size_t f = 1; f < categories.size(); ++f) {
            if (counts[static_cast<size_t>(categories[f])] >
                counts[static_cast<size_t>(categories[most])]) {
                most = f;
            }
        }
        // The fill happens only when that form is non-empty. It covers only categories the
        // language has, that the file gave no form for, and whose form in the translation is
        // empty.
        if (!unit.forms[most].empty()) {
            for (int c = 0; c < kPluralCategoryCount; ++c) {
                const auto category = static_cast<TPluralCategory>(c);
                if ((rules.Categories() & PluralBit(category)) != 0 &&
                    !forms[static_cast<size_t>(c)] && translation.PluralForm(category).empty()) {
                    forms[static_cast<size_t>(c)] = FromUtf8(unit.forms[most]);
                }
            }
        }
        bool changed = false;
        // Only forms that differ are written, and `changed` reports whether any was.
        for (int c = 0; c < kPluralCategoryCount; ++c) {
            const auto category = static_cast<TPluralCategory>(c);
            if (forms[static_cast<size_t>(c)] &&
                translation.PluralForm(category) != *forms[static_cast<size_t>(c)]) {
                translation.SetPluralForm(category, *forms[static_cast<size_t>(c)]);
                changed = true;
            }
        }
        return changed;
    }

    void Apply(const ExchangeUnit& unit) {
        const String source = FromUtf8(unit.source);
        // Markup units are reported and otherwise skipped.
        if (unit.markup) return Report(UnitIssue::Markup, unit, source);
        std::optional<int> ordinal;
        String context;
        // A "parvox #N" context becomes an ordinal and leaves `context` empty. Any other context
        // is matched as text.
        if (unit.context) {
            ordinal = DuplicateOrdinal(*unit.context);
            if (!ordinal) context = FromUtf8(*unit.context);
        }
        const std::vector<TPluralCategory>* categories = nullptr;
        // Plural categories are settled before the entry lookup, so a bad Plural-Forms skips the
        // unit even when no entry matches it.
        if (unit.plural && !unit.forms.empty()) {
            categories = CategoriesOf(unit, source);
            if (categories == nullptr) return;
        }
        String target = FromUtf8(unit.target);
        // For plural units, the last form serves as the target that NotStorable checks.
        if (unit.plural && !unit.forms.empty()) target = FromUtf8(unit.forms.back());
        // Translated units are always taken. Draft and needs-review units are taken only with
        // options_.needsReview.
        const bool review = unit.state == UnitState::NeedsReview || unit.state == UnitState::Draft;
        const bool take = unit.state == UnitState::Translated || (review && options_.needsReview);

        // The entry the unit names, of `candidates`: one for a duplicate context, those no
        // context names otherwise.
        const auto it = byText_.find(EntryKey(context, source));
        TEntry* entry = nullptr;
        size_t candidates = 0;
        if (it != byText_.end()) {
            const SameText& same = it->second;
            // Without an ordinal, the unit takes the first unnamed entry and how many there are.
            // Ordinal N takes the N-th entry with the text, whether or not it is named.
            if (!ordinal) {
                entry = same.unnamed;
                candidates = same.unnamedCount;
            } else if (*ordinal <= static_cast<int>(same.entries.size())) {
                entry = same.entries[static_cast<size_t>(*ordinal - 1)];
                candidates = 1;
            }
        }
        // Without an ordinal and with every entry named, the lookup does not land here. It reaches
        // the Conflict report below after the state checks.
        if (it == byText_.end() || (ordinal && candidates == 0)) {
            return Missing(unit, source, context, categories, take);
        }

        // Untranslated units are counted before the `take` check, so they never show up as issues.
        if (unit.state == UnitState::Untranslated) {
            ++report_.untranslated;
            return;
        }
        if (!take) {
            return Report(
                unit.state == UnitState::Draft ? UnitIssue::Draft : UnitIssue::NeedsReview, unit,
                source);
        }
        if (candidates == 0) {
            return Report(UnitIssue::Conflict, unit, source,
                          "units with a duplicate context name its entries");
        }
        if (candidates > 1) {
            return Report(UnitIssue::Ambiguous, unit, source,
                          std::to_string(candidates) + " entries have this text");
        }
        if (unit.plural != entry->IsPlural()) {
            return Report(UnitIssue::Plural, unit, source,
                          unit.plural ? "the project's entry has no plural forms"
                                      : "the project's entry has plural forms");
        }
        if (const char* why = NotStorable(target)) {
            return Report(UnitIssue::NotStorable, unit, source, why);
        }
        for (const std::string& form : unit.forms) {
            if (const char* why = NotStorable(FromUtf8(form))) {
                return Report(UnitIssue::NotStorable, unit, source, why);
            }
        }
        // A second unit for the same entry, or one for an entry this import added, is a Conflict,
        // and the first unit's value stays.
        if (!setBy_.insert(entry).second) return Report(UnitIssue::Conflict, unit, source);
        // The language is added only once a unit passes every check, so an import that sets
        // nothing leaves the language list alone.
        AddLanguage();
        // A padded unit is reported but still applied.
        if (unit.padded) Report(UnitIssue::Padded, unit, source);
        TTranslation* translation = TranslationIn(*entry, &language_);
        if (categories != nullptr) {
            ++(SetForms(*translation, unit, *categories) ? report_.set : report_.unchanged);
        } else if (translation->Translation() == target) {
            ++report_.unchanged;
        } else {
            translation->SetTranslation(target);
            ++report_.set;
        }
    }

    // A unit whose text no entry has: a changed source, a new text, or one to add.
    void Missing(const ExchangeUnit& unit, const String& source, const String& context,
                 const std::vector<TPluralCategory>* categories, bool take) {
        // Without `add`, the normalized index is built on the first miss. try_emplace keeps the
        // first entry for each normalized key.
        if (!options_.add) {
            if (normalized_.empty()) {
                for (TEntry* entry : *project_.Entries()) {
                    normalized_.try_emplace(EntryKey(entry->Context(), Normalized(entry->Name())),
                                            entry);
                }
            }
            // A match means the texts differ only in line endings or blanks at the ends. For
            // example, a unit "Open " against an entry "Open".
            if (auto it = normalized_.find(EntryKey(context, Normalized(source)));
                it != normalized_.end()) {
                return Report(UnitIssue::SourceDiffers, unit, source,
                              "the project has " + Excerpt(it->second->Name()));
            }
            return Report(UnitIssue::NotInProject, unit, source);
        }
        // Target and forms are checked only when they will be stored, that is, when the unit is
        // taken.
        std::vector<String> texts{source, context, FromUtf8(unit.pluralSource)};
        if (take) {
            texts.push_back(FromUtf8(unit.target));
            for (const std::string& form : unit.forms) texts.push_back(FromUtf8(form));
        }
        for (const String& text : texts) {
            if (const char* why = NotStorable(text)) {
                return Report(UnitIssue::NotStorable, unit, source, why);
            }
        }
        // This must come before AddEntry, which takes languages_ as filled in here.
        AddLanguage();
        TEntry* entry = AddEntry(project_, source, languages_);
        entry->SetContext(context);
        if (unit.plural) entry->SetPluralSource(FromUtf8(unit.pluralSource));
        TTranslation* translation = TranslationIn(*entry, &language_);
        if (take && categories != nullptr) {
            SetForms(*translation, unit, *categories);
        } else if (take) {
            translation->SetTranslation(FromUtf8(unit.target));
        }
        // Occurrences that would not read back the same are dropped without a report.
        for (const ExchangeOccurrence& from : unit.occurrences) {
            if (auto occurrence = StorableOccurrence(from)) {
                entry->Occurences()->Add(std::move(occurrence));
            }
        }
        // Indexing the new entry lets later units with the same text find it. setBy_ makes such a
        // unit a Conflict instead of a second set.
        SameText& same = byText_[EntryKey(context, entry->Name())];
        same.entries.push_back(entry);
        same.Unnamed(entry);
        setBy_.insert(entry);
        ++report_.added;
        // An added entry without a translation counts both as added and as untranslated.
        if (unit.state == UnitState::Untranslated) ++report_.untranslated;
    }

    TProject& project_;
    TLanguage& language_;
    std::vector<TLanguage*> languages_;  // the project's distinct languages, once listed
    const ImportOptions& options_;
    ImportReport report_;
    std::unordered_map<String, SameText> byText_;                 // keys: EntryKey()
    std::optional<std::vector<TPluralCategory>> formCategories_;  // by the file's Plural-Forms
    std::string formsProblem_;  // why the file's Plural-Forms cannot be followed
    // nullopt means the language has no usual categories for that number of forms.
    std::unordered_map<size_t, std::optional<std::vector<TPluralCategory>>> usualByCount_;
    std::unordered_map<String, TEntry*> normalized_;  // built when first needed
    std::unordered_set<const TEntry*> setBy_;         // by a unit of this import
};

}  // namespace

std::string DuplicateContext(int ordinal) {
    return std::string(kContextPrefix) + std::to_string(ordinal);
}

// Only 1 to 999999999 with no leading zero is accepted, which always fits in an int. "parvox #12"
// gives 12, while "parvox #0", "parvox #012" and "parvox #" give nullopt.
std::optional<int> DuplicateOrdinal(std::string_view context) {
    if (context.substr(0, kContextPrefix.size()) != kContextPrefix) return std::nullopt;
    const std::string_view digits = context.substr(kContextPrefix.size());
    if (digits.empty() || digits.size() > 9 || digits[0] == '0') return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string QtContext(std::string_view className, std::string_view disambiguation) {
    return ToUtf8(ClassContext(FromUtf8(className), FromUtf8(disambiguation)));
}

TLanguage* CatalogueLanguage(std::string_view id) {
    // Only two-letter ids are looked up. Without a LanguageList the result is nullptr.
    if (id.size() != 2 || LanguageList == nullptr) return nullptr;
    return LanguageList->FindLanguage(FromUtf8(id));
}

bool SameLanguage(std::string_view tag, StringView id) {
    // Only the part before the first '_', '-', '@' or '.' of the tag is compared, ignoring ASCII
    // case, against the whole id. "pt_BR" matches "PT", but "pt" does not match "pt-BR".
    const std::string_view first = tag.substr(0, tag.find_first_of("_-@."));
    const std::string want = ToUtf8(id);
    if (first.size() != want.size()) return false;
    for (size_t i = 0; i < first.size(); ++i) {
        if (parvox::LowerAscii(first[i]) != parvox::LowerAscii(want[i])) return false;
    }
    return true;
}

ExchangeCatalogue ExportCatalogue(const TProject& project, const TLanguage& language) {
    ExchangeCatalogue catalogue;
    catalogue.projectName = ToUtf8(project.Name());
    catalogue.sourceLanguage = ToUtf8(project.PrimaryLanguage()->ID());
    catalogue.targetLanguage = ToUtf8(language.ID());
    catalogue.units.reserve(static_cast<size_t>(project.Entries()->Count()));
    // The keys view the names inside the project, which outlives this loop. The first context-free
    // entry with a text gets no context, and later ones get "parvox #2", "parvox #3" and so on. An
    // empty name always gets one, even the first time ("parvox #1").
    std::unordered_map<StringView, int> seen;
    int number = 0;
    for (const TEntry* entry : *project.Entries()) {
        ++number;
        const std::string where = "entry " + std::to_string(number) + " " + Excerpt(entry->Name());
        ExchangeUnit unit;
        // Duplicates are counted among the texts without a context; a context tells apart
        // the others.
        if (!entry->Context().empty()) {
            unit.context = ToUtf8(entry->Context());
        } else if (const int ordinal = ++seen[entry->Name()];
                   ordinal > 1 || entry->Name().empty()) {
            unit.context = DuplicateContext(ordinal);
        }
        // Only the first translation in the language is exported.
        const TTranslation* found = nullptr;
        for (const TTranslation* translation : *entry->Translations()) {
            if (translation->Language() == &language) {
                found = translation;
                break;
            }
        }
        const String target = found != nullptr ? found->Translation() : String();
        std::vector<String> forms;
        if (entry->IsPlural()) {
            // The first plural entry fixes the header and categories for the whole catalogue. With
            // no plural entry, pluralForms stays empty.
            if (catalogue.formCategories.empty()) {
                std::optional<PluralForms> usual = UsualPluralForms(catalogue.targetLanguage);
                if (!usual) {
                    Fail(where, "a plural entry, and no usual Plural-Forms is known for " +
                                    catalogue.targetLanguage);
                }
                catalogue.pluralForms = std::move(usual->header);
                catalogue.formCategories = std::move(usual->categories);
            }
            for (TPluralCategory category : catalogue.formCategories) {
                forms.push_back(found != nullptr ? found->PluralForm(category) : String());
            }
        }
        const String pluralSource = entry->PluralSource();
        // `forms` is not changed after this, so the pointers to its elements stay valid through
        // the check.
        std::vector<const String*> texts{&entry->Name(), &target, &entry->Context(), &pluralSource};
        for (const String& form : forms) texts.push_back(&form);
        for (const String* text : texts) {
            if (HasLoneSurrogate(*text)) {
                Fail(where, std::string(text == &entry->Name() ? "holds" : "its texts hold") +
                                " a lone surrogate, which UTF-8 cannot carry");
            }
        }
        unit.source = ToUtf8(entry->Name());
        unit.target = ToUtf8(target);
        // Plural entries replace this state below: they count as translated when any form is
        // non-empty.
        unit.state = target.empty() ? UnitState::Untranslated : UnitState::Translated;
        if (entry->IsPlural()) {
            unit.plural = true;
            unit.pluralSource = ToUtf8(pluralSource);
            bool any = false;
            for (const String& form : forms) {
                unit.forms.push_back(ToUtf8(form));
                any = any || !form.empty();
            }
            unit.state = any ? UnitState::Translated : UnitState::Untranslated;
        }
        for (const TOccurence* occurrence : *entry->Occurences()) {
            unit.occurrences.push_back({ToUtf8(occurrence->Filename()), occurrence->Line(),
                                        ToUtf8(occurrence->Component())});
        }
        catalogue.units.push_back(std::move(unit));
    }
    return catalogue;
}

ImportReport ApplyCatalogue(TProject& project, TLanguage& language,
                            const ExchangeCatalogue& catalogue, const ImportOptions& options) {
    return Importer(project, language, options).Run(catalogue);
}

ImportReport ApplyCatalogue(TProject& project, TLanguage& language, ExchangeCatalogue&& catalogue,
                            const ImportOptions& options) {
    // The rvalue overload lets Run free each unit once it is applied.
    return Importer(project, language, options).Run(catalogue, &catalogue);
}

void CheckExchangeSize(std::string_view bytes, const std::string& file) {
    if (bytes.size() <= kMaxExchangeFileBytes) return;
    // The limit is shown in whole MiB, rounded down by the shift.
    Fail(file, std::to_string(bytes.size()) + " bytes, more than the " +
                   std::to_string(kMaxExchangeFileBytes >> 20) +
                   " MiB that an exchange file may have");
}

// Blanks at an end of the translation are cut only when the source has none at that end. Source
// "Save" with translation " Save it\n" gives "Save it". The result views the translation's own
// characters.
std::string_view WithoutAddedBlanks(std::string_view source, std::string_view translation) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    if (source.empty() || !blank(source.front())) {
        while (!translation.empty() && blank(translation.front())) translation.remove_prefix(1);
    }
    if (source.empty() || !blank(source.back())) {
        while (!translation.empty() && blank(translation.back())) translation.remove_suffix(1);
    }
    return translation;
}

void PrintReport(const ImportReport& report, const std::string& file, std::ostream& out) {
    if (!report.notice.empty()) out << file << ": " << report.notice << "\n";
    // Issue kinds are printed in enum order: the shown examples first, then one line counting the
    // rest.
    for (size_t k = 0; k < kUnitIssueCount; ++k) {
        const ImportReport::Issue& issue = report.issues[k];
        const std::string_view message = UnitIssueText(static_cast<UnitIssue>(k));
        for (const ImportReport::Shown& shown : issue.shown) {
            out << FileLine(file, shown.line) << ": " << message << ": " << shown.text;
            if (!shown.detail.empty()) out << " (" << shown.detail << ")";
            out << "\n";
        }
        if (issue.count > static_cast<std::int64_t>(issue.shown.size())) {
            out << file << ": and " << issue.count - static_cast<std::int64_t>(issue.shown.size())
                << " more: " << message << "\n";
        }
    }
    std::int64_t skipped = 0;
    // Units whose issue kind is not Taken() add up to "not taken". Padded units are reported, yet
    // their translations are still set.
    for (size_t k = 0; k < kUnitIssueCount; ++k) {
        if (!Taken(static_cast<UnitIssue>(k))) skipped += report.issues[k].count;
    }
    out << file << ": " << report.set << " set, " << report.unchanged << " unchanged, "
        << report.untranslated << " untranslated, " << skipped << " not taken";
    if (report.added > 0) out << ", " << report.added << " entries added";
    if (report.ignored > 0) out << ", " << report.ignored << " obsolete ignored";
    if (report.languageAdded) out << "; the language was added to the project";
    out << "\n";
}

}  // namespace parvox::tool
