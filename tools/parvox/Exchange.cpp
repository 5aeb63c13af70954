#include "Exchange.h"

#include <initializer_list>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

#include "Printable.h"
#include "ProjectEdit.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

namespace {

constexpr std::string_view kContextPrefix = "parvox #";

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

// Excerpt(): the text quoted for a report, cut after 80 code units.
std::string Excerpt(StringView text) {
    constexpr size_t kLength = 80;
    if (text.size() <= kLength) return QuoteText(text);
    size_t cut = kLength;
    if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;  // keep pairs whole
    return QuoteText(text.substr(0, cut)) + "...";
}

// Why the project file would not give `text` back as it is, or nothing: values are written
// with CR and LF as "\r" and "\n", and read with every backslash before "r" or "n" as a line
// break; U+0000 ends a line's content.
const char* NotStorable(StringView text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\0') return "U+0000 cannot be stored";
        if (text[i] == u'\\' && i + 1 < text.size() && (text[i + 1] == u'r' || text[i + 1] == u'n'))
            return "a backslash before 'r' or 'n' reads back as a line break";
    }
    return nullptr;
}

// The text with CR LF and CR as LF and blanks (U+0000..U+0020) cut at both ends: what tools
// on the way may have changed about a source text.
String Normalized(StringView text) {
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
    auto occurrence =
        std::make_unique<TOccurence>(FromUtf8(from.file), from.line, FromUtf8(from.component));
    const String form = occurrence->GetString();
    if (NotStorable(form) != nullptr || form.find(u"\r\n") != String::npos) return nullptr;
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

class Importer {
public:
    Importer(TProject& project, TLanguage& language, const ImportOptions& options)
        : project_(project), language_(language), options_(options) {
        for (TEntry* entry : *project.Entries()) byText_[entry->Name()].entries.push_back(entry);
    }

    // Run(): applies the units in order; with `spent`, each unit's texts are freed once it is
    // applied, so that they and the entries made of them are not both whole in memory.
    ImportReport Run(const ExchangeCatalogue& catalogue, ExchangeCatalogue* spent = nullptr) {
        report_.ignored = catalogue.ignored;
        report_.notice = catalogue.notice;
        // Entries that a unit with a duplicate context names are that unit's alone.
        std::unordered_set<const TEntry*> named;
        for (const ExchangeUnit& unit : catalogue.units) {
            if (unit.plural || unit.markup || !unit.context) continue;
            const std::optional<int> ordinal = DuplicateOrdinal(*unit.context);
            if (!ordinal) continue;
            auto it = byText_.find(FromUtf8(unit.source));
            if (it != byText_.end() && *ordinal <= static_cast<int>(it->second.entries.size())) {
                named.insert(it->second.entries[static_cast<size_t>(*ordinal - 1)]);
            }
        }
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
            if (spent != nullptr) spent->units[u] = ExchangeUnit();
        }
        return std::move(report_);
    }

private:
    // The entries with one source text, and those of them that no unit's duplicate context
    // names: what a unit without a context may stand for.
    struct SameText {
        std::vector<TEntry*> entries;
        TEntry* unnamed = nullptr;  // the first of them
        size_t unnamedCount = 0;

        void Unnamed(TEntry* entry) {
            if (unnamedCount++ == 0) unnamed = entry;
        }
    };

    // The language becomes the project's when the first translation is set in it.
    // AddLanguage(): makes sure the project lists the import's language, once per import: a
    // project may list its languages again and again, so neither that search nor the distinct
    // languages that new entries take are repeated per unit.
    void AddLanguage() {
        if (!languages_.empty()) return;
        if (project_.Languages()->IndexOf(&language_) < 0) {
            project_.AddLanguage(&language_);
            report_.languageAdded = true;
        }
        languages_ = project_.DistinctLanguages();
    }

    void Report(UnitIssue kind, const ExchangeUnit& unit, StringView source,
                std::string detail = {}) {
        ImportReport::Issue& issue = report_.issues[static_cast<size_t>(kind)];
        ++issue.count;
        if (issue.shown.size() < ImportReport::kShown) {
            issue.shown.push_back({unit.line, Excerpt(source), std::move(detail)});
        }
    }

    void Apply(const ExchangeUnit& unit) {
        const String source = FromUtf8(unit.source);
        if (unit.plural) return Report(UnitIssue::Plural, unit, source);
        if (unit.markup) return Report(UnitIssue::Markup, unit, source);
        std::optional<int> ordinal;
        if (unit.context) {
            ordinal = DuplicateOrdinal(*unit.context);
            if (!ordinal) {
                return Report(UnitIssue::ForeignContext, unit, source,
                              "context " + QuoteText(FromUtf8(*unit.context)));
            }
        }
        const String target = FromUtf8(unit.target);
        const bool review = unit.state == UnitState::NeedsReview || unit.state == UnitState::Draft;
        const bool take = unit.state == UnitState::Translated || (review && options_.needsReview);

        // The entry the unit names, of `candidates`: one for a duplicate context, those no
        // context names otherwise.
        const auto it = byText_.find(source);
        TEntry* entry = nullptr;
        size_t candidates = 0;
        if (it != byText_.end()) {
            const SameText& same = it->second;
            if (!ordinal) {
                entry = same.unnamed;
                candidates = same.unnamedCount;
            } else if (*ordinal <= static_cast<int>(same.entries.size())) {
                entry = same.entries[static_cast<size_t>(*ordinal - 1)];
                candidates = 1;
            }
        }
        if (it == byText_.end() || (ordinal && candidates == 0)) {
            return Missing(unit, source, take ? target : String());
        }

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
        if (const char* why = NotStorable(target)) {
            return Report(UnitIssue::NotStorable, unit, source, why);
        }
        if (!setBy_.insert(entry).second) return Report(UnitIssue::Conflict, unit, source);
        AddLanguage();
        if (unit.padded) Report(UnitIssue::Padded, unit, source);
        TTranslation* translation = TranslationIn(*entry, &language_);
        if (translation->Translation() == target) {
            ++report_.unchanged;
        } else {
            translation->SetTranslation(target);
            ++report_.set;
        }
    }

    // A unit whose text no entry has: a changed source, a new text, or one to add.
    void Missing(const ExchangeUnit& unit, const String& source, const String& target) {
        if (!options_.add) {
            if (normalized_.empty()) {
                for (TEntry* entry : *project_.Entries()) {
                    normalized_.try_emplace(Normalized(entry->Name()), entry);
                }
            }
            if (auto it = normalized_.find(Normalized(source)); it != normalized_.end()) {
                return Report(UnitIssue::SourceDiffers, unit, source,
                              "the project has " + Excerpt(it->second->Name()));
            }
            return Report(UnitIssue::NotInProject, unit, source);
        }
        for (const String* text : {&source, &target}) {
            if (const char* why = NotStorable(*text)) {
                return Report(UnitIssue::NotStorable, unit, source, why);
            }
        }
        AddLanguage();
        TEntry* entry = AddEntry(project_, source, languages_);
        TranslationIn(*entry, &language_)->SetTranslation(target);
        for (const ExchangeOccurrence& from : unit.occurrences) {
            if (auto occurrence = StorableOccurrence(from)) {
                entry->Occurences()->Add(std::move(occurrence));
            }
        }
        SameText& same = byText_[entry->Name()];
        same.entries.push_back(entry);
        same.Unnamed(entry);
        setBy_.insert(entry);
        ++report_.added;
        if (unit.state == UnitState::Untranslated) ++report_.untranslated;
    }

    TProject& project_;
    TLanguage& language_;
    std::vector<TLanguage*> languages_;  // the project's distinct languages, once listed
    const ImportOptions& options_;
    ImportReport report_;
    std::unordered_map<StringView, SameText> byText_;  // keys: the entries' own names
    std::unordered_map<String, TEntry*> normalized_;   // built when first needed
    std::unordered_set<const TEntry*> setBy_;          // by a unit of this import
};

std::string_view IssueMessage(UnitIssue kind) {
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
    return "skipped";
}

}  // namespace

std::string DuplicateContext(int ordinal) {
    return std::string(kContextPrefix) + std::to_string(ordinal);
}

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

TLanguage* CatalogueLanguage(std::string_view id) {
    if (id.size() != 2 || LanguageList == nullptr) return nullptr;
    return LanguageList->FindLanguage(FromUtf8(id));
}

bool SameLanguage(std::string_view tag, StringView id) {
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
    std::unordered_map<StringView, int> seen;
    int number = 0;
    for (const TEntry* entry : *project.Entries()) {
        ++number;
        ExchangeUnit unit;
        const int ordinal = ++seen[entry->Name()];
        if (ordinal > 1 || entry->Name().empty()) unit.context = DuplicateContext(ordinal);
        String target;
        for (const TTranslation* translation : *entry->Translations()) {
            if (translation->Language() == &language) {
                target = translation->Translation();
                break;
            }
        }
        for (const String* text : std::initializer_list<const String*>{&entry->Name(), &target}) {
            if (HasLoneSurrogate(*text)) {
                throw Exception(std::string_view(
                    "entry " + std::to_string(number) + " " + Excerpt(entry->Name()) +
                    (text == &target ? ": its translation" : ":") +
                    " holds a lone surrogate, which UTF-8 cannot carry"));
            }
        }
        unit.source = ToUtf8(entry->Name());
        unit.target = ToUtf8(target);
        unit.state = target.empty() ? UnitState::Untranslated : UnitState::Translated;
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
    return Importer(project, language, options).Run(catalogue, &catalogue);
}

void CheckExchangeSize(std::string_view bytes, const std::string& file) {
    if (bytes.size() <= kMaxExchangeFileBytes) return;
    throw Exception(std::string_view(
        file + ": " + std::to_string(bytes.size()) + " bytes, more than the " +
        std::to_string(kMaxExchangeFileBytes >> 20) + " MiB that an exchange file may have"));
}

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

std::string FileLine(const std::string& file, std::int64_t line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

void PrintReport(const ImportReport& report, const std::string& file, std::ostream& out) {
    if (!report.notice.empty()) out << file << ": " << report.notice << "\n";
    for (size_t k = 0; k < kUnitIssueCount; ++k) {
        const ImportReport::Issue& issue = report.issues[k];
        const std::string_view message = IssueMessage(static_cast<UnitIssue>(k));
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
