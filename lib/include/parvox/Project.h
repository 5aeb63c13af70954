// Translation projects in memory: entries, translations, occurrences, and the project text
// reader and writer.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "parvox/Classes.h"
#include "parvox/EnumTexts.h"
#include "parvox/LanguageCatalogue.h"
#include "parvox/Lists.h"
#include "parvox/PluralRules.h"
#include "parvox/Streams.h"
#include "parvox/Strings.h"
#include "parvox/SysUtils.h"
#include "parvox/TypInfo.h"

namespace parvox {

class TProject;
class TEntry;

// TextHash(): the ELF (PJW) hash over the text's UTF-16 code units, each added whole;
// always below 2^28, and 0 for the empty text.
std::uint32_t TextHash(StringView text);

// Kinds of file a project came from. Set when a project is created, never read.
enum TFileTypes { ftProject, ftExe, ftRes, ftUnknown };

// One translation of an entry into one catalogue language (the language is not owned).
class TTranslation : public TObject {
    PARVOX_DECLARE_CLASS()

    TTranslation(TLanguage* language, String translation)
        : FLanguage(language), FTranslation(std::move(translation)) {}

    TLanguage* Language() const { return FLanguage; }
    // Translation(): the translated text; empty means not translated yet. In a plural entry
    // it is the form for Other, which every language has and which reads best for any count,
    // so that a reader that knows no plural forms shows it.
    const String& Translation() const { return FTranslation; }
    void SetTranslation(String value) { FTranslation = std::move(value); }

    // PluralForm(): the form for `category`; Other is Translation(). Empty: none.
    const String& PluralForm(TPluralCategory category) const;
    // SetPluralForm(): stores the form for `category` (Other: SetTranslation).
    void SetPluralForm(TPluralCategory category, String value);
    // HasPluralForms(): whether some form other than Other is not empty.
    bool HasPluralForms() const;

private:
    TLanguage* FLanguage;
    String FTranslation;
    // The forms for Zero .. Many; allocated by the first one set, as most texts have none.
    std::unique_ptr<std::array<String, kPluralCategoryCount - 1>> FPluralForms;
};

class TOccurrenceNames;

// A place in an application's sources where an entry's text occurs.
//
// The file name and component are held in a record that occurrences share: a file's many
// occurrences made through one TOccurrenceNames, and an occurrence and its clones, hold one
// copy of the names between them instead of one each.
class TOccurence : public TObject {
    PARVOX_DECLARE_CLASS()

    TOccurence(String filename, std::uint32_t line, String component);
    // Parses the text form: parts split at ":" and blanks, double quotes protecting both.
    // Two parts give file and line, three also the component; any other count an empty
    // occurrence. Raises EConvertError when the line part is no 32-bit integer.
    explicit TOccurence(StringView line);
    // The same two, with the file name and component shared through `names`.
    TOccurence(StringView filename, std::uint32_t line, StringView component,
               TOccurrenceNames& names);
    TOccurence(StringView line, TOccurrenceNames& names);
    ~TOccurence() override;

    const String& Filename() const { return FNames->filename; }
    std::uint32_t Line() const { return FLine; }
    const String& Component() const { return FNames->component; }

    // Clone(): a new occurrence with the same three values.
    std::unique_ptr<TOccurence> Clone() const;
    // GetString(): "file:line", plus ":component" when the component is not empty; no quoting.
    String GetString() const;

private:
    friend class TOccurrenceNames;
    // The names of one or more occurrences; freed with the last of them.
    struct Names {
        std::atomic<std::uint32_t> references{1};
        String filename;
        String component;
    };
    static Names* NewNames(String filename, String component);
    static void Release(Names* names);
    // Takes over one reference to `names`.
    TOccurence(Names* names, std::uint32_t line) : FNames(names), FLine(line) {}

    Names* FNames;
    std::uint32_t FLine = 0;
};

// Hands out the names of occurrences so that occurrences of one file (and component) share
// them: what a step that makes many occurrences passes to their constructor. It remembers the
// names last handed out in a fixed number of slots, so its memory stays bounded however many
// distinct names it meets; a name that lost its slot is copied again when it comes back.
class TOccurrenceNames {
public:
    TOccurrenceNames() = default;
    TOccurrenceNames(const TOccurrenceNames&) = delete;
    TOccurrenceNames& operator=(const TOccurrenceNames&) = delete;
    ~TOccurrenceNames();

private:
    friend class TOccurence;
    static constexpr std::size_t kSlots = 256;
    // Share(): the names record for (filename, component), with one reference for the caller.
    TOccurence::Names* Share(StringView filename, StringView component);

    std::array<TOccurence::Names*, kSlots> slots_{};
};

// The entries of a project, in order; the list owns them.
class TEntryList : public TObjectListOf<TEntry> {
public:
    using TObjectListOf::Add;
    // Add(): takes over an entry passed as a raw pointer.
    [[deprecated("pass a std::unique_ptr")]] int Add(TEntry* entry) {
        return Add(std::unique_ptr<TEntry>(entry));
    }
};

// The translations of an entry, in order; the list owns them.
class TTranslationList : public TObjectListOf<TTranslation> {
public:
    using TObjectListOf::Add;
    // Add(): takes over a translation passed as a raw pointer.
    [[deprecated("pass a std::unique_ptr")]] int Add(TTranslation* translation) {
        return Add(std::unique_ptr<TTranslation>(translation));
    }
};

// The occurrences of an entry, in order; the list owns them.
class TOccurenceList : public TObjectListOf<TOccurence> {
public:
    using TObjectListOf::Add;
    // Add(): takes over an occurrence passed as a raw pointer.
    [[deprecated("pass a std::unique_ptr")]] int Add(TOccurence* occurrence) {
        return Add(std::unique_ptr<TOccurence>(occurrence));
    }

    // ContainsFile(): whether some occurrence's file name equals `filename`, ASCII case
    // ignored.
    bool ContainsFile(StringView filename) const;
    // ContainsFileFrom(): whether some item of `files` equals some occurrence's file name,
    // ASCII case ignored; false when either is empty.
    bool ContainsFileFrom(const TStringList& files) const;
    // GetText(): the text forms each followed by CR LF, trimmed of U+0000..U+0020 at both ends.
    String GetText() const;
};

// Whether a translation translates its entry, and if not, why.
enum class TMissing {
    No,            // it holds a translation
    Blank,         // empty or blank: the source text shows
    SameAsSource,  // exactly the entry's source text
};

// One source text with its hash, its translations and where it occurs.
class TEntry : public TObject {
    PARVOX_DECLARE_CLASS()

    // An empty entry for `name` in `project` (not added to its entries; may be nullptr).
    TEntry(String name, TProject* project);
    // A deep copy of `from` into `project`: its occurrences and translations are copied, the
    // languages shared; Hash is that of from's current Name.
    TEntry(const TEntry& from, TProject* project);
    // A copy of from's name and occurrences, with one empty translation per language of
    // `languages` (nullptr: none).
    TEntry(const TEntry& from, const TLanguageList* languages, TProject* project);
    // An empty entry for `name` with one empty translation per language of `languages`, e.g.
    // its project's DistinctLanguages(), as the reader gives every entry it reads.
    TEntry(String name, const std::vector<TLanguage*>& languages, TProject* project);
    // An entry with one occurrence parsed from `occurrenceLine`; raises EConvertError as
    // TOccurence does, and then no entry exists.
    TEntry(String name, StringView occurrenceLine, TProject* project);
    ~TEntry() override;

    TProject* Project() const { return FProject; }
    TOccurenceList* Occurences() { return &FOccurences; }
    const TOccurenceList* Occurences() const { return &FOccurences; }
    // Hash(): TextHash of the name given at creation; writing Name does not change it.
    std::uint32_t Hash() const { return FHash; }
    const String& Name() const { return FName; }
    void SetName(String value) { FName = std::move(value); }
    TTranslationList* Translations() { return &FTranslations; }
    const TTranslationList* Translations() const { return &FTranslations; }

    // Context(): what tells this text from the same source text meaning something else ("verb"
    // beside "state of a door" for "Open"); empty for none. A lookup with a context finds this
    // entry before a context-free one of the same source.
    const String& Context() const;
    void SetContext(String value);
    // IsPlural(): whether the entry is a text with a count: Name is its singular source text,
    // PluralSource its plural one (which may repeat Name), and each translation holds one form
    // per plural category of its language.
    bool IsPlural() const { return FTextKind != nullptr && FTextKind->isPlural; }
    const String& PluralSource() const;
    // SetPluralSource(): makes the entry plural with `value` as its plural source text.
    void SetPluralSource(String value);
    // ClearPlural(): makes the entry a text without a count again; its translations keep any
    // forms they hold.
    void ClearPlural();

    // Missing(): the one rule for a missing translation: one of this entry's translations
    // is missing when it is blank or equals Name exactly. Its language is not considered;
    // the primary language's translation is never needed, and callers skip it.
    TMissing Missing(const TTranslation& translation) const;
    // MissingPluralForms(): for a plural entry, the categories that the language of
    // `translation` uses (CLDR's, from ICU) whose form is blank; none for other entries.
    TPluralCategories MissingPluralForms(const TTranslation& translation) const;
    // IsFullyTranslated(): false without a project, or when some translation that is not in
    // the primary language is Missing; true otherwise.
    bool IsFullyTranslated() const;

    // UpdateFrom(): takes entry's Name and occurrences; translations and Hash stay.
    void UpdateFrom(const TEntry& entry);
    // SetOccurences(): replaces the occurrences by copies of from's; from == this keeps them.
    void SetOccurences(const TEntry& from);

private:
    // CopyTextKind(): takes from's context and plural source.
    void CopyTextKind(const TEntry& from);

    TProject* FProject;
    TOccurenceList FOccurences;
    std::uint32_t FHash;
    String FName;
    TTranslationList FTranslations;
    // The context and plural source, which few entries have: allocated by the first one set,
    // so that the many plain entries of a large project do not each carry two empty strings.
    struct TextKind {
        String context;
        String pluralSource;
        bool isPlural = false;
    };
    std::unique_ptr<TextKind> FTextKind;
};

// Why the reader left a line of project text out, or part of it.
enum class TSkipReason {
    OutsideSection,    // a line before the first section header
    UnknownKey,        // a line that matches no key of its section ("txt_de=Ja")
    BlankValue,        // an ignore-list "name=" line with nothing but blanks after the key
    BadLanguageId,     // a language ID that is not two characters ("id=de ", "text_d=x")
    UnknownLanguage,   // an ID the catalogue lacks: "id=", translation or "primarylanguage="
    Overridden,        // a setting, option, context, plural source or form a later line sets
    BeforeFirstEntry,  // an entry's line before the first "text_id=" line
    BadOccurrence,     // an occurrence whose line number does not parse
    BadPluralForm,     // a plural form line of another shape, for "other" or no CLDR category
    // A plural form in a language the entry has no translation line in before it: a form
    // belongs to the translation read before it.
    FormWithoutTranslation,
    EntryDropped,  // a "text_id=" line whose entry got no translation line
    CutAtZero,     // a line holding U+0000: the rest of the line from it on is not read
    OddLastByte,   // a lone last byte, which is no UTF-16 code unit
};

// SkipReasonText(): what the reader does with a line skipped for `reason`, and why, in the
// words of every report of it (`parvox check` prints it after "FILE:LINE: "); empty for a value
// that is no reason.
constexpr std::string_view SkipReasonText(TSkipReason reason) {
    switch (reason) {
        case TSkipReason::OutsideSection:
            return "ignored: outside any section";
        case TSkipReason::UnknownKey:
            return "ignored: no key of its section";
        case TSkipReason::BlankValue:
            return "ignored: nothing after the key";
        case TSkipReason::BadLanguageId:
            return "ignored: the language ID is not two characters";
        case TSkipReason::UnknownLanguage:
            return "ignored: a language the host's catalogue lacks";
        case TSkipReason::Overridden:
            return "ignored: a later line sets the same value";
        case TSkipReason::BeforeFirstEntry:
            return "ignored: before the first entry";
        case TSkipReason::BadOccurrence:
            return "ignored: the occurrence does not parse";
        case TSkipReason::BadPluralForm:
            return "ignored: no plural form of a CLDR category but 'other'";
        case TSkipReason::FormWithoutTranslation:
            return "ignored: a plural form before its language's translation line";
        case TSkipReason::EntryDropped:
            return "entry dropped: no translation line";
        case TSkipReason::CutAtZero:
            return "the rest of the line from U+0000 on is ignored";
        case TSkipReason::OddLastByte:
            return "ignored: a lone last byte";
    }
    return {};
}

// The number of reasons, for tables indexed by one.
inline constexpr std::size_t kSkipReasonCount = CountOfTexts<TSkipReason>(SkipReasonText);

// One report of the reader. `line` counts from 1, every CR LF ending a line, empty lines
// included. `text` is the line as the reader saw it (up to its first U+0000; empty for
// OddLastByte) and `languageId` the ID that UnknownLanguage, BadLanguageId and
// FormWithoutTranslation name; both stay valid only during the call.
struct TSkippedLine {
    TSkipReason reason;
    std::int64_t line;
    StringView text;
    StringView languageId;
};

// Told by the reader about every line, or part of a line, that it skips or drops, so that a
// tool (parvox check) shows what the reader does silently. Reports come in reading order:
// a dropped entry is reported when the next "text_id=" line or the end of the text drops it,
// and an overridden value when the line replacing it is read. Empty lines, section headers
// and "version=" lines carry nothing and are not reported.
class IProjectReadObserver {
public:
    virtual void Skipped(const TSkippedLine& line) = 0;
    // LanguageListedAgain(): an "id=" line (`line`, `text`) names a language that line
    // `firstLine` listed already. The reader keeps the listing (Languages() holds the language
    // again), but it adds nothing: every entry has one translation per language all the same.
    virtual void LanguageListedAgain(std::int64_t line, StringView text, std::int64_t firstLine) {
        (void)line, (void)text, (void)firstLine;
    }

protected:
    ~IProjectReadObserver() = default;
};

// A translation project: languages, primary language, entries and options.
class TProject : public TObject {
    PARVOX_DECLARE_CLASS()

    // A new, empty project named `name` whose languages are copies of the references in
    // `languages` (nullptr: none). FileType is ftUnknown.
    TProject(String name, const TLanguageList* languages);
    // Reads project text from the whole content of `stream`, whatever its position; the
    // stream stays the caller's. Languages resolve against `catalogue`: the project's
    // languages are its objects, and a language it lacks is skipped. Raises Exception
    // "No primary language could be found" when the text names no primary language among its
    // languages; a failed read frees everything it built. `observer`, when given, hears of
    // every line the reader skips or drops (before the exception, when reading fails); it
    // changes nothing about the project read.
    TProject(TCustomMemoryStream& stream, const TLanguageList& catalogue,
             IProjectReadObserver* observer = nullptr);
    // The same against the process-wide catalogue, LanguageList (none when it is nullptr).
    explicit TProject(TCustomMemoryStream& stream, IProjectReadObserver* observer = nullptr);
    ~TProject() override;

    const String& Name() const { return FName; }
    void SetName(String value) { FName = std::move(value); }
    TFileTypes FileType() const { return FFileType; }
    void SetFileType(TFileTypes value) { FFileType = value; }
    // Languages(): the project's languages, which it refers to and never frees. The reader
    // keeps a language that the text lists twice twice; it counts once everywhere else.
    TLanguageList* Languages() { return &FLanguages; }
    const TLanguageList* Languages() const { return &FLanguages; }
    // DistinctLanguages(): Languages() with each language once, in the order first listed;
    // linear in the listings.
    std::vector<TLanguage*> DistinctLanguages() const;
    TLanguage* PrimaryLanguage() const { return FPrimaryLanguage; }
    void SetPrimaryLanguage(TLanguage* value) { FPrimaryLanguage = value; }
    // Entries(): the entries, owned by the project.
    TEntryList* Entries() { return &FEntries; }
    const TEntryList* Entries() const { return &FEntries; }
    const String& Filename() const { return FFilename; }
    void SetFilename(String value) { FFilename = std::move(value); }
    bool Changed() const { return FChanged; }
    // SetChanged(): stores `value` (true or false) and then calls OnChanged when assigned.
    void SetChanged(bool value);
    TStringList* IgnoreStrings() { return &FIgnoreStrings; }
    const TStringList* IgnoreStrings() const { return &FIgnoreStrings; }
    TStringList* IgnoreFiles() { return &FIgnoreFiles; }
    const TStringList* IgnoreFiles() const { return &FIgnoreFiles; }
    const String& ImportDir() const { return FImportDir; }
    void SetImportDir(String value) { FImportDir = std::move(value); }
    std::int32_t ImportOpts() const { return FImportOpts; }
    void SetImportOpts(std::int32_t value) { FImportOpts = value; }
    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent handler) { FOnChanged = std::move(handler); }

    // AddLanguage(): when `lang` is not yet listed, appends it and an empty translation of it
    // to every entry. Sets the Changed flag without calling OnChanged. nullptr adds nothing.
    void AddLanguage(TLanguage* lang);
    // RemoveLanguage(): frees each entry's first translation in `lang` and removes the first
    // listing of `lang`; PrimaryLanguage stays. Sets the Changed flag without calling
    // OnChanged.
    void RemoveLanguage(TLanguage* lang);

    // Save(): writes the project text from the stream's position (SaveMeta also writes the
    // options, ignore lists and occurrences) and clears the Changed flag. Raises Exception,
    // writing nothing and leaving Changed alone, when the text would not read back as this
    // project: no primary language among the languages, a language ID that is not two
    // characters or is "id", ImportOpts outside 0..9 (SaveMeta), CR LF in a value written
    // verbatim, or U+0000 in any written value. The text is written in pieces, so a stream
    // that fails may have taken part of it; its failures pass through.
    void Save(TStream& stream, bool saveMeta);

private:
    struct ReadTag {};
    explicit TProject(ReadTag);
    void Read(TCustomMemoryStream& stream, const TLanguageList* catalogue,
              IProjectReadObserver* observer);
    void CheckSavable(bool saveMeta) const;

    String FName;
    TFileTypes FFileType;
    TLanguageList FLanguages{false};
    TLanguage* FPrimaryLanguage = nullptr;
    TEntryList FEntries;
    String FFilename;
    bool FChanged = false;
    TStringList FIgnoreStrings;
    TStringList FIgnoreFiles;
    String FImportDir;
    std::int32_t FImportOpts = 0;
    TNotifyEvent FOnChanged;
};

}  // namespace parvox
