// The reader of project text: UTF-16LE lines in sections, parsed straight from the stream's
// bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "parvox/Project.h"
#include "parvox/internal/ProjectSyntax.h"

namespace parvox {

namespace {

using namespace syntax;

// A line the reader may still report about after reading on: its number and content (which
// stays valid while the read runs, as the text does).
struct SeenLine {
    std::int64_t number = 0;  // 0: none
    StringView text;
};

// The reader's state lives as long as one read: the current section, the current entry, the
// primary language's ID and the languages met so far.
//
// A hostile text may list one language a hundred thousand times, or every catalogue language
// before many small entries, so nothing here walks a language list per line or per listing:
// languages are found by ID through maps, the project's languages are also kept once each
// (numbered in the order they were first listed), and each entry is filled in one pass from
// a mark of the languages it already has.
//
// Every line that changes nothing is told to the observer, if there is one, with its reason;
// these rules are the only place that decides what a line means.
class Reader {
public:
    Reader(TProject& project, const TLanguageList* catalogue, IProjectReadObserver* observer)
        : project_(project), catalogue_(catalogue), observer_(observer) {}

    void ReadLine(StringView line, std::int64_t number);
    void Finish();
    void Skip(TSkipReason reason, std::int64_t number, StringView text, StringView id = {}) {
        if (observer_ != nullptr) observer_->Skipped(TSkippedLine{reason, number, text, id});
    }

private:
    bool ReadHeader(StringView line);
    void ReadEntryLine(StringView line);
    void DropCurrentIfEmpty();
    // Set(): `line` now holds a single value; the line that held it before is overridden.
    void Set(SeenLine& holder, StringView line);
    void SkipLanguage(std::int64_t number, StringView line, StringView id);
    TLanguage* CatalogueLanguage(std::uint64_t key);
    // ProjectLanguage(): the project's language with the ID `key`, and its number in `number`
    // when given; nullptr if none.
    TLanguage* ProjectLanguage(std::uint64_t key, std::uint32_t* number = nullptr) const;
    // AddLanguage(): appends `language`, which `line` names, to the project's languages; the
    // observer hears of a language listed again.
    void AddLanguage(std::uint64_t key, TLanguage* language, StringView line);
    void FillEntries();
    // ReadEntryExtension(): a context, plural source or plural form line; false when `line`
    // is none of them.
    bool ReadEntryExtension(StringView line);
    void ReadPluralForm(StringView line);
    // Lines of the current entry that hold one value each, and whether it holds it: the
    // entry's serial number when they were set.
    struct EntryValueLine {
        std::uint64_t entry = 0;
        SeenLine line;
    };
    void SetEntryValue(EntryValueLine& holder, StringView line);

    TProject& project_;
    const TLanguageList* catalogue_;  // nullptr: no language is known
    IProjectReadObserver* observer_;
    std::int64_t number_ = 0;  // of the line being read
    Section section_ = Section::None;
    TEntry* current_ = nullptr;
    SeenLine currentLine_;  // the "text_id=" line of the current entry
    String primaryId_;
    // The lines that set the single values: name, primary language, import directory, options.
    SeenLine nameLine_, primaryLine_, importDirLine_, importOptsLine_;
    // The occurrences of one file, however many, share its name.
    TOccurrenceNames occurrenceNames_;

    // The catalogue by ID, the first language of each ID as a front-to-back search finds it;
    // built at the first lookup (the catalogue does not change while a read runs).
    std::unordered_map<std::uint64_t, TLanguage*> catalogueById_;
    bool catalogueBuilt_ = false;
    // The project's languages once each: by ID (with their number), and by object to their
    // number, which is their place in `distinct_`.
    struct Known {
        TLanguage* language;
        std::uint32_t number;
    };
    std::unordered_map<std::uint64_t, Known> byId_;
    std::unordered_map<const TLanguage*, std::uint32_t> numberOf_;
    std::vector<TLanguage*> distinct_;
    std::vector<std::int64_t> firstListed_;  // per number: the line that first listed it

    // The current entry's serial number (counting from 1), and per language number its first
    // translation when firstOf_[n].entry is that number: a plural form line finds the
    // translation it belongs to in one step however many languages and lines there are.
    std::uint64_t entrySerial_ = 0;
    struct FirstTranslation {
        std::uint64_t entry = 0;
        TTranslation* translation = nullptr;
    };
    std::vector<FirstTranslation> firstOf_;
    EntryValueLine contextLine_, pluralLine_;
    // The line that set each plural form of the current entry, by language number and category.
    std::unordered_map<std::uint64_t, EntryValueLine> formLines_;
};

TLanguage* Reader::CatalogueLanguage(std::uint64_t key) {
    if (key == kNoLanguageKey || catalogue_ == nullptr) return nullptr;
    if (!catalogueBuilt_) {
        catalogueBuilt_ = true;
        catalogueById_.reserve(static_cast<size_t>(catalogue_->Count()));
        for (TLanguage* language : *catalogue_) {
            const std::uint64_t k = LanguageKey(language->ID());
            if (k != kNoLanguageKey) catalogueById_.try_emplace(k, language);
        }
    }
    auto it = catalogueById_.find(key);
    return it == catalogueById_.end() ? nullptr : it->second;
}

// Every language of the project came from CatalogueLanguage(), so one ID names one object,
// and it is the first listed language with that ID.
TLanguage* Reader::ProjectLanguage(std::uint64_t key, std::uint32_t* number) const {
    auto it = byId_.find(key);
    if (it == byId_.end()) return nullptr;
    if (number != nullptr) *number = it->second.number;
    return it->second.language;
}

void Reader::AddLanguage(std::uint64_t key, TLanguage* language, StringView line) {
    project_.Languages()->Add(language);
    if (byId_.try_emplace(key, Known{language, static_cast<std::uint32_t>(distinct_.size())})
            .second) {
        numberOf_.emplace(language, static_cast<std::uint32_t>(distinct_.size()));
        distinct_.push_back(language);
        firstListed_.push_back(number_);
    } else if (observer_ != nullptr) {
        observer_->LanguageListedAgain(number_, line, firstListed_[numberOf_.at(language)]);
    }
}

void Reader::Set(SeenLine& holder, StringView line) {
    if (holder.number != 0) Skip(TSkipReason::Overridden, holder.number, holder.text);
    holder = SeenLine{number_, line};
}

// A line naming the language `id`, which names no language of the catalogue.
void Reader::SkipLanguage(std::int64_t number, StringView line, StringView id) {
    Skip(id.size() == kLanguageIdLength ? TSkipReason::UnknownLanguage : TSkipReason::BadLanguageId,
         number, line, id);
}

bool Reader::ReadHeader(StringView line) {
    if (line.size() < kShortestHeader || line.front() != u'[' || line.back() != u']') return false;
    for (const SectionHeader& h : kSectionHeaders) {
        if (IsHeader(line, h)) {
            section_ = h.section;
            return true;
        }
    }
    return false;
}

void Reader::ReadLine(StringView line, std::int64_t number) {
    number_ = number;
    // A line whose content is empty (it began with U+0000) carries nothing.
    if (line.empty() || ReadHeader(line)) return;
    switch (section_) {
        case Section::None:
            Skip(TSkipReason::OutsideSection, number_, line);
            return;
        case Section::Settings:
            if (HasKey(line, kNameKey)) {
                Set(nameLine_, line);
                project_.SetName(String(ValueAfter(line, kNameKey)));
            } else if (HasKey(line, kPrimaryLanguageKey)) {
                Set(primaryLine_, line);
                primaryId_ = PrimaryLanguageId(line);
            } else if (!HasKey(line, kVersionKey)) {
                Skip(TSkipReason::UnknownKey, number_, line);
            }
            return;
        case Section::Options:
            if (HasKey(line, kImportDirKey)) {
                Set(importDirLine_, line);
                project_.SetImportDir(String(ValueAfter(line, kImportDirKey)));
            } else if (HasKey(line, kImportOptsKey)) {
                Set(importOptsLine_, line);
                project_.SetImportOpts(ImportOptsDigit(line));
            } else {
                Skip(TSkipReason::UnknownKey, number_, line);
            }
            return;
        case Section::IgnoreStrings:
        case Section::IgnoreFiles:
            if (!HasKey(line, kNameKey)) {
                Skip(TSkipReason::UnknownKey, number_, line);
            } else if (IsBlank(ValueAfter(line, kNameKey))) {
                Skip(TSkipReason::BlankValue, number_, line);
            } else if (section_ == Section::IgnoreStrings) {
                project_.IgnoreStrings()->Add(UnescapeLineBreaks(ValueAfter(line, kNameKey)));
            } else {
                project_.IgnoreFiles()->Add(String(ValueAfter(line, kNameKey)));
            }
            return;
        case Section::Languages:
            if (!HasKey(line, kLanguageKey)) {
                Skip(TSkipReason::UnknownKey, number_, line);
            } else if (const StringView id = ValueAfter(line, kLanguageKey);
                       id.size() != kLanguageIdLength) {
                Skip(TSkipReason::BadLanguageId, number_, line, id);
            } else {
                const std::uint64_t key = LanguageKey(id);
                if (TLanguage* language = CatalogueLanguage(key)) {
                    AddLanguage(key, language, line);
                } else {
                    SkipLanguage(number_, line, id);
                }
            }
            return;
        case Section::Entries:
            ReadEntryLine(line);
            return;
    }
}

void Reader::DropCurrentIfEmpty() {
    if (current_ != nullptr && current_->Translations()->Count() == 0) {
        // The current entry is always the last one: removing it from the back keeps a text
        // of many dropped entries linear.
        TEntryList& entries = *project_.Entries();
        entries.Delete(entries.Count() - 1);
        current_ = nullptr;
        Skip(TSkipReason::EntryDropped, currentLine_.number, currentLine_.text);
    }
}

void Reader::SetEntryValue(EntryValueLine& holder, StringView line) {
    if (holder.entry == entrySerial_) {
        Skip(TSkipReason::Overridden, holder.line.number, holder.line.text);
    }
    holder = EntryValueLine{entrySerial_, SeenLine{number_, line}};
}

bool Reader::ReadEntryExtension(StringView line) {
    const bool context = HasKey(line, kContextKey);
    const bool plural = !context && HasKey(line, kPluralSourceKey);
    if (!context && !plural && !HasKey(line, kPluralPrefix)) return false;
    if (current_ == nullptr) {
        Skip(TSkipReason::BeforeFirstEntry, number_, line);
    } else if (context) {
        SetEntryValue(contextLine_, line);
        current_->SetContext(UnescapeLineBreaks(ValueAfter(line, kContextKey)));
    } else if (plural) {
        SetEntryValue(pluralLine_, line);
        current_->SetPluralSource(UnescapeLineBreaks(ValueAfter(line, kPluralSourceKey)));
    } else {
        ReadPluralForm(line);
    }
    return true;
}

void Reader::ReadPluralForm(StringView line) {
    const PluralFormLine form = SplitPluralForm(line);
    const std::optional<TPluralCategory> category =
        form.ok ? ParsePluralCategory(form.category) : std::nullopt;
    // The form for "other" is the translation line's; a line of its own would make this reader
    // show another text than a reader that knows only translation lines.
    if (!category || *category == TPluralCategory::Other) {
        Skip(TSkipReason::BadPluralForm, number_, line);
        return;
    }
    const std::uint64_t key = LanguageKey(form.id);
    std::uint32_t n = 0;
    if (ProjectLanguage(key, &n) == nullptr) {
        // A form never lists a language: an older reader would not list it either.
        if (CatalogueLanguage(key) == nullptr) {
            SkipLanguage(number_, line, form.id);
        } else {
            Skip(TSkipReason::FormWithoutTranslation, number_, line, form.id);
        }
        return;
    }
    if (n >= firstOf_.size() || firstOf_[n].entry != entrySerial_) {
        Skip(TSkipReason::FormWithoutTranslation, number_, line, form.id);
        return;
    }
    SetEntryValue(
        formLines_[std::uint64_t{n} * kPluralCategoryCount + static_cast<unsigned>(*category)],
        line);
    firstOf_[n].translation->SetPluralForm(*category, UnescapeLineBreaks(form.value));
}

void Reader::ReadEntryLine(StringView line) {
    if (HasKey(line, kEntryKey)) {
        DropCurrentIfEmpty();
        ++entrySerial_;
        auto entry =
            std::make_unique<TEntry>(UnescapeLineBreaks(ValueAfter(line, kEntryKey)), &project_);
        // Room for one translation per language known so far: the fill gives it that many.
        entry->Translations()->Reserve(std::max(static_cast<int>(distinct_.size()), 1));
        current_ = entry.get();
        project_.Entries()->Add(std::move(entry));
        currentLine_ = SeenLine{number_, line};
        return;
    }
    const bool occurrence = HasKey(line, kOccurrenceKey) || HasKey(line, kOccurrenceAltKey);
    if (!occurrence && !HasKey(line, kTranslationPrefix)) {
        if (ReadEntryExtension(line)) return;
        Skip(TSkipReason::UnknownKey, number_, line);
        return;
    }
    if (current_ == nullptr) {
        Skip(TSkipReason::BeforeFirstEntry, number_, line);
        return;
    }
    if (occurrence) {
        try {
            // Both spellings of the key have one length.
            static_assert(kOccurrenceKey.size() == kOccurrenceAltKey.size());
            current_->Occurences()->Add(
                std::make_unique<TOccurence>(ValueAfter(line, kOccurrenceKey), occurrenceNames_));
        } catch (const EConvertError&) {
            // An occurrence whose line number does not parse is skipped.
            Skip(TSkipReason::BadOccurrence, number_, line);
        }
        return;
    }
    const StringView id = TranslationId(line);
    const std::uint64_t key = LanguageKey(id);
    std::uint32_t n = 0;
    TLanguage* language = ProjectLanguage(key, &n);
    if (language == nullptr) {
        language = CatalogueLanguage(key);
        if (language == nullptr) {
            SkipLanguage(number_, line, id);
            return;
        }
        n = static_cast<std::uint32_t>(distinct_.size());  // the number AddLanguage gives it
        AddLanguage(key, language, line);
    }
    auto translation =
        std::make_unique<TTranslation>(language, UnescapeLineBreaks(TranslationValue(line)));
    if (n >= firstOf_.size()) firstOf_.resize(distinct_.size());
    if (firstOf_[n].entry != entrySerial_) firstOf_[n] = {entrySerial_, translation.get()};
    current_->Translations()->Add(std::move(translation));
}

// Every entry gets a translation for every language object, once, however often the language
// is listed: the missing ones, empty, in the order the languages were first listed.
void Reader::FillEntries() {
    // has[n] == stamp: the entry being filled has a translation in language number n.
    std::vector<std::uint32_t> has(distinct_.size(), 0);
    std::uint32_t stamp = 0;
    for (TEntry* entry : *project_.Entries()) {
        ++stamp;
        TTranslationList& translations = *entry->Translations();
        int present = 0;
        for (const TTranslation* translation : translations) {
            std::uint32_t& mark = has[numberOf_.find(translation->Language())->second];
            if (mark != stamp) ++present;
            mark = stamp;
        }
        const int missing = static_cast<int>(distinct_.size()) - present;
        if (missing == 0) continue;
        translations.Reserve(translations.Count() + missing);
        for (size_t n = 0; n < distinct_.size(); ++n) {
            if (has[n] == stamp) continue;
            translations.Add(std::make_unique<TTranslation>(distinct_[n], String()));
        }
    }
}

void Reader::Finish() {
    DropCurrentIfEmpty();

    if (primaryId_.size() == kLanguageIdLength) {
        const std::uint64_t key = LanguageKey(primaryId_);
        if (TLanguage* language = ProjectLanguage(key)) {
            project_.SetPrimaryLanguage(language);
        } else if (CatalogueLanguage(key) == nullptr) {
            SkipLanguage(primaryLine_.number, primaryLine_.text, primaryId_);
        }
    } else if (primaryLine_.number != 0) {
        Skip(TSkipReason::BadLanguageId, primaryLine_.number, primaryLine_.text, primaryId_);
    }
    if (project_.PrimaryLanguage() == nullptr) {
        throw Exception(u"No primary language could be found");
    }
    FillEntries();
}

}  // namespace

void TProject::Read(TCustomMemoryStream& stream, const TLanguageList* catalogue,
                    IProjectReadObserver* observer) {
    const std::byte* bytes = stream.Memory();
    const std::int64_t size = stream.Size();
    const syntax::Utf16Units text(bytes, size);

    Reader reader(*this, catalogue, observer);
    const std::int64_t last = syntax::ForEachLine(
        text.Data(), text.Size(), [&](StringView line, std::int64_t number, bool cut) {
            if (cut) reader.Skip(TSkipReason::CutAtZero, number, line);
            reader.ReadLine(line, number);
        });
    if (bytes != nullptr && size > 0 && size % 2 != 0) {
        reader.Skip(TSkipReason::OddLastByte, last, StringView());
    }
    reader.Finish();
}

}  // namespace parvox
