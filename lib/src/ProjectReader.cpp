// The reader of project text: UTF-16LE lines in sections, parsed straight from the stream's
// bytes.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "TextEscapes.h"
#include "parvox/Project.h"

namespace parvox {

namespace {

enum class Section { None, Settings, Options, IgnoreStrings, IgnoreFiles, Languages, Entries };

char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Whether `line` begins with `key` (lower case) when its ASCII letters are lowered.
bool HasKey(StringView line, StringView key) {
    if (line.size() < key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        if (LowerAscii(line[i]) != key[i]) return false;
    }
    return true;
}

bool IsHeader(StringView line, StringView header) {
    return line.size() == header.size() && HasKey(line, header);
}

// Language IDs are at most two code units, so an ID and its length pack into one key; a
// longer ID gets none and names no language here.
constexpr std::uint64_t kNoKey = ~std::uint64_t{0};

std::uint64_t IdKey(StringView id) {
    if (id.size() > 2) return kNoKey;
    std::uint64_t key = std::uint64_t{id.size()} << 32;
    if (!id.empty()) key |= std::uint64_t{id[0]} << 16;
    if (id.size() == 2) key |= id[1];
    return key;
}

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
    Reader(TProject& project, IProjectReadObserver* observer)
        : project_(project), observer_(observer) {}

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
    TLanguage* ProjectLanguage(std::uint64_t key) const;
    void AddLanguage(std::uint64_t key, TLanguage* language);
    void FillEntries();

    TProject& project_;
    IProjectReadObserver* observer_;
    std::int64_t number_ = 0;  // of the line being read
    Section section_ = Section::None;
    TEntry* current_ = nullptr;
    SeenLine currentLine_;  // the "text_id=" line of the current entry
    String primaryId_;
    // The lines that set the single values: name, primary language, import directory, options.
    SeenLine nameLine_, primaryLine_, importDirLine_, importOptsLine_;

    // The catalogue by ID, the first language of each ID as a front-to-back search finds it;
    // built at the first lookup (LanguageList does not change while a read runs).
    std::unordered_map<std::uint64_t, TLanguage*> catalogue_;
    bool catalogueBuilt_ = false;
    // The project's languages once each: by ID, and by object to their number, which is their
    // place in `distinct_`.
    std::unordered_map<std::uint64_t, TLanguage*> byId_;
    std::unordered_map<const TLanguage*, std::uint32_t> numberOf_;
    std::vector<TLanguage*> distinct_;
};

TLanguage* Reader::CatalogueLanguage(std::uint64_t key) {
    if (key == kNoKey || LanguageList == nullptr) return nullptr;
    if (!catalogueBuilt_) {
        catalogueBuilt_ = true;
        catalogue_.reserve(static_cast<size_t>(LanguageList->Count()));
        for (TLanguage* language : *LanguageList) {
            const std::uint64_t k = IdKey(language->ID());
            if (k != kNoKey) catalogue_.try_emplace(k, language);
        }
    }
    auto it = catalogue_.find(key);
    return it == catalogue_.end() ? nullptr : it->second;
}

// Every language of the project came from CatalogueLanguage(), so one ID names one object,
// and it is the first listed language with that ID.
TLanguage* Reader::ProjectLanguage(std::uint64_t key) const {
    auto it = byId_.find(key);
    return it == byId_.end() ? nullptr : it->second;
}

void Reader::AddLanguage(std::uint64_t key, TLanguage* language) {
    project_.Languages()->Add(language);
    if (byId_.try_emplace(key, language).second) {
        numberOf_.emplace(language, static_cast<std::uint32_t>(distinct_.size()));
        distinct_.push_back(language);
    }
}

void Reader::Set(SeenLine& holder, StringView line) {
    if (holder.number != 0) Skip(TSkipReason::Overridden, holder.number, holder.text);
    holder = SeenLine{number_, line};
}

// A line naming the language `id`, which names no language of the catalogue.
void Reader::SkipLanguage(std::int64_t number, StringView line, StringView id) {
    Skip(id.size() == 2 ? TSkipReason::UnknownLanguage : TSkipReason::BadLanguageId, number, line,
         id);
}

bool Reader::ReadHeader(StringView line) {
    if (line.size() < 9 || line.front() != u'[' || line.back() != u']') return false;
    static constexpr struct {
        StringView header;
        Section section;
    } kHeaders[] = {
        {u"[settings]", Section::Settings},           {u"[options]", Section::Options},
        {u"[ignorestrings]", Section::IgnoreStrings}, {u"[ignorefiles]", Section::IgnoreFiles},
        {u"[languages]", Section::Languages},         {u"[entries]", Section::Entries},
    };
    for (const auto& h : kHeaders) {
        if (IsHeader(line, h.header)) {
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
            if (HasKey(line, u"name=")) {
                Set(nameLine_, line);
                project_.SetName(String(line.substr(5)));
            } else if (HasKey(line, u"primarylanguage=")) {
                Set(primaryLine_, line);
                primaryId_ = line.substr(16, 2);
            } else if (!HasKey(line, u"version=")) {
                Skip(TSkipReason::UnknownKey, number_, line);
            }
            return;
        case Section::Options:
            if (HasKey(line, u"importdir=")) {
                Set(importDirLine_, line);
                project_.SetImportDir(String(line.substr(10)));
            } else if (HasKey(line, u"importopts=")) {
                Set(importOptsLine_, line);
                // Only the first character counts: "12" reads as 1, "-1" as 0.
                const char16_t c = line.size() > 11 ? line[11] : u'\0';
                project_.SetImportOpts(c >= u'0' && c <= u'9' ? c - u'0' : 0);
            } else {
                Skip(TSkipReason::UnknownKey, number_, line);
            }
            return;
        case Section::IgnoreStrings:
        case Section::IgnoreFiles:
            if (!HasKey(line, u"name=")) {
                Skip(TSkipReason::UnknownKey, number_, line);
            } else if (IsBlank(line.substr(5))) {
                Skip(TSkipReason::BlankValue, number_, line);
            } else if (section_ == Section::IgnoreStrings) {
                project_.IgnoreStrings()->Add(detail::UnescapeLineBreaks(line.substr(5)));
            } else {
                project_.IgnoreFiles()->Add(String(line.substr(5)));
            }
            return;
        case Section::Languages:
            if (!HasKey(line, u"id=")) {
                Skip(TSkipReason::UnknownKey, number_, line);
            } else if (line.size() != 5) {
                Skip(TSkipReason::BadLanguageId, number_, line, line.substr(3));
            } else {
                const std::uint64_t key = IdKey(line.substr(3));
                if (TLanguage* language = CatalogueLanguage(key)) {
                    AddLanguage(key, language);
                } else {
                    SkipLanguage(number_, line, line.substr(3));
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
        delete current_;
        current_ = nullptr;
        Skip(TSkipReason::EntryDropped, currentLine_.number, currentLine_.text);
    }
}

void Reader::ReadEntryLine(StringView line) {
    if (HasKey(line, u"text_id=")) {
        DropCurrentIfEmpty();
        auto entry =
            std::make_unique<TEntry>(detail::UnescapeLineBreaks(line.substr(8)), &project_);
        // Room for one translation per language known so far: the fill gives it that many.
        entry->Translations()->Reserve(std::max(static_cast<int>(distinct_.size()), 1));
        project_.Entries()->Add(entry.get());
        current_ = entry.release();
        currentLine_ = SeenLine{number_, line};
        return;
    }
    const bool occurence = HasKey(line, u"occurence=") || HasKey(line, u"occurance=");
    if (!occurence && !HasKey(line, u"text_")) {
        Skip(TSkipReason::UnknownKey, number_, line);
        return;
    }
    if (current_ == nullptr) {
        Skip(TSkipReason::BeforeFirstEntry, number_, line);
        return;
    }
    if (occurence) {
        try {
            current_->Occurences()->Add(std::make_unique<TOccurence>(line.substr(10)));
        } catch (const EConvertError&) {
            // An occurrence whose line number does not parse is skipped.
            Skip(TSkipReason::BadOccurrence, number_, line);
        }
        return;
    }
    // The ID is characters 6 and 7; character 8 ("=" when written) is not checked.
    const StringView id = line.substr(5, 2);
    const std::uint64_t key = IdKey(id);
    TLanguage* language = ProjectLanguage(key);
    if (language == nullptr) {
        language = CatalogueLanguage(key);
        if (language == nullptr) {
            SkipLanguage(number_, line, id);
            return;
        }
        AddLanguage(key, language);
    }
    const StringView value = line.size() > 8 ? line.substr(8) : StringView();
    auto translation = std::make_unique<TTranslation>(language, detail::UnescapeLineBreaks(value));
    current_->Translations()->Add(translation.get());
    translation.release();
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
            auto translation = std::make_unique<TTranslation>(distinct_[n], String());
            translations.Add(translation.get());
            translation.release();
        }
    }
}

void Reader::Finish() {
    DropCurrentIfEmpty();

    if (primaryId_.size() == 2) {
        const std::uint64_t key = IdKey(primaryId_);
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

// Walks the lines of UTF-16 text: each runs to the next CR LF, and its content ends at its
// first U+0000. A last line without CR LF is read too. `onLine` gets each non-empty line, its
// number (every CR LF ends one) and whether a U+0000 cut it; the result is the number of the
// line that holds the end of the text.
template <class OnLine>
std::int64_t ForEachLine(const char16_t* text, size_t n, OnLine onLine) {
    size_t start = 0;
    std::int64_t number = 1;
    // One byte-order mark at the very start is skipped; anywhere else U+FEFF is a character.
    if (n > 0 && text[0] == u'\uFEFF') start = 1;
    while (start < n) {
        size_t end = start;
        size_t content = StringView::npos;
        bool pair = false;
        for (; end < n; ++end) {
            const char16_t c = text[end];
            if (c > u'\r') continue;
            if (c == u'\r' && end + 1 < n && text[end + 1] == u'\n') {
                pair = true;
                break;
            }
            if (c == u'\0' && content == StringView::npos) content = end;
        }
        if (end > start) {
            const bool cut = content != StringView::npos;
            onLine(StringView(text + start, (cut ? content : end) - start), number, cut);
        }
        if (!pair) break;
        start = end + 2;
        ++number;
    }
    return number;
}

}  // namespace

void TProject::Read(TCustomMemoryStream& stream, IProjectReadObserver* observer) {
    const std::byte* bytes = stream.Memory();
    const std::int64_t size = stream.Size();
    // A lone last byte of odd-length content is ignored.
    const size_t units = bytes == nullptr || size <= 0 ? 0 : static_cast<size_t>(size / 2);

    // The content is read in place when it is aligned little-endian UTF-16, as memory streams
    // hold it; anything else is first copied into a string of code units.
    const char16_t* text = nullptr;
    String copy;
    if (units > 0) {
        if (std::endian::native == std::endian::little &&
            reinterpret_cast<std::uintptr_t>(bytes) % alignof(char16_t) == 0) {
            text = reinterpret_cast<const char16_t*>(bytes);
        } else {
            copy.resize(units);
            for (size_t i = 0; i < units; ++i) {
                copy[i] = static_cast<char16_t>(std::to_integer<unsigned>(bytes[2 * i]) |
                                                std::to_integer<unsigned>(bytes[2 * i + 1]) << 8);
            }
            text = copy.data();
        }
    }

    Reader reader(*this, observer);
    const std::int64_t last =
        ForEachLine(text, units, [&](StringView line, std::int64_t number, bool cut) {
            if (cut) reader.Skip(TSkipReason::CutAtZero, number, line);
            reader.ReadLine(line, number);
        });
    if (bytes != nullptr && size > 0 && size % 2 != 0) {
        reader.Skip(TSkipReason::OddLastByte, last, StringView());
    }
    reader.Finish();
}

}  // namespace parvox
