// A loaded project with its lookup index.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Inlined, so that hashing a short text costs no call and the package needs no extra library.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <atomic>

#include "HugePageAllocator.h"
#include "parvox/PluralRules.h"
#include "parvox/Project.h"

namespace parvox::detail {

// IndexHash(): the hash the index places texts by: a strong 64-bit hash of the text's code
// units with a seed chosen at random once per process. The entries' own Hash is public and
// weak (texts built from a few blocks all share it), so placing by it would let a crafted
// project turn every lookup into a scan.
std::uint64_t ProcessSeed();
inline std::uint64_t IndexHash(StringView text) {
    return XXH3_64bits_withSeed(text.data(), text.size() * sizeof(char16_t), ProcessSeed());
}

// The key of an entry with a context or plural forms: the context's length in two code
// units, the context, then the source text, so that no two (context, source) pairs share a
// key. It is placed by the source's IndexHash seeded with the context's.
struct ExtendedKey {
    StringView context;
    StringView source;

    std::uint64_t Hash() const;
    std::size_t size() const { return 2 + context.size() + source.size(); }
    // Equals(): whether the `size()` code units at `units` are this key.
    bool Equals(const char16_t* units) const;
    void AppendTo(std::vector<char16_t, HugePageAllocator<char16_t>>& arena) const;
};

// Answers "what does this project translate `text` to in language column c" with two memory
// reads: a slot, then one compact record holding the source text and its translations side
// by side. Built once when the project is loaded; the manager never edits a project it holds.
//
// A project has two: the plain index holds the entries without a context by their source text
// (a plural entry by its translations, the forms for "other", as an older reader sees it); the
// extended index holds the entries with a context or plural forms by their ExtendedKey, and
// per column the forms of all six plural categories for a plural entry (a translation without
// forms has only "other"), the translation alone for any other. A group index holds one record per
// context group and source (see TContextStep), keyed by the group as context, with per column the
// forms of the group's first entry translated in it. All number the columns alike.
class ProjectIndex {
public:
    enum class Kind { Plain, Extended, Group };

    explicit ProjectIndex(const TProject& project, Kind kind = Kind::Plain);

    // Column(): the column of `language`; -1 when no entry of the project has a translation
    // in it. Found by object, as the project's own languages are; another object (another
    // list's, or one the application made) is found by its ID, compared exactly.
    int Column(const TLanguage* language) const;

    // Lookup(): for the first entry (in entry order) whose source text is `text`, with
    // `hash` == IndexHash(text): its first translation in `column`, empty texts included.
    // nullopt when there is no such entry, or it has no translation in that column (or
    // column is -1).
    std::optional<StringView> Lookup(std::uint64_t hash, StringView text, int column) const;

    // Form(): in an extended index, whether it holds `key` (`entry`) and the entry's form for
    // `category` in `column`, empty texts included; an entry without plural forms answers
    // every category with its translation. No text when the entry has no translation in the
    // column, or column is -1.
    struct FormLookup {
        bool entry = false;
        std::optional<StringView> text;
    };
    FormLookup Form(const ExtendedKey& key, std::uint64_t hash, int column,
                    TPluralCategory category) const;

    // Holds(): whether some entry's key (in a plain index, its source text) is `text`, with
    // `hash` == IndexHash(text), translated or not.
    bool Holds(std::uint64_t hash, StringView text) const {
        return slots_[FindSlot(hash, text)].record != 0;
    }

    // The key of one record: `context` is empty in a plain index.
    struct RecordKey {
        StringView context;
        StringView source;
        bool plural = false;
    };
    // ForEachTranslation(): calls visit(record, textAt) for every text of every record that is
    // not empty: each column's translation, or in an extended index each column's form for
    // "other" (the text an entry without forms has). `textAt` is the text's offset for TextAt.
    void ForEachTranslation(
        const std::function<void(std::uint32_t record, std::uint32_t textAt)>& visit) const;
    // Key(): the key of the record that ForEachTranslation named.
    RecordKey Key(std::uint32_t record) const;
    // TextAt(): the text at an offset that ForEachTranslation gave.
    StringView TextAt(std::uint32_t textAt) const {
        return StringView(arena_.data() + textAt, Get(textAt - 2));
    }

    // Empty(): whether the index holds no entry.
    bool Empty() const { return arena_.empty(); }
    int Columns() const { return static_cast<int>(columns_.size()); }
    // Language(): the language of `column`, which must be a column of the index.
    const TLanguage* Language(int column) const { return columns_[static_cast<size_t>(column)]; }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::size_t Start(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }
    static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash); }
    void Put(std::uint32_t length);
    std::uint32_t Get(std::size_t at) const {
        return static_cast<std::uint32_t>(arena_[at]) |
               (static_cast<std::uint32_t>(arena_[at + 1]) << 16);
    }
    // FindSlot(): the slot holding `text` (a source text or an ExtendedKey), or the empty slot
    // where it belongs.
    std::size_t FindSlot(std::uint64_t hash, StringView text) const;
    std::size_t FindSlot(std::uint64_t hash, const ExtendedKey& key) const;
    // PutTranslations(): the texts of one record after its key, from the first translation of
    // each column (nullptr: none): its six plural forms with `allForms`, else its translation.
    void PutTranslations(const std::vector<const TTranslation*>& first, bool allForms);
    // Reserve(): empty slots for `records` records.
    void Reserve(std::size_t records);
    // PutGroups(): the records of a group index.
    void PutGroups(const TEntryList& entries,
                   const std::function<int(const TLanguage*, std::size_t)>& columnOf);

    struct Slot {
        std::uint32_t tag = 0;     // low bits of the text's IndexHash
        std::uint32_t record = 0;  // offset into arena_ plus one; 0: empty slot
    };

    // Per column, its language: the first of the project's objects with that ID.
    std::vector<const TLanguage*> columns_;
    // Records: source length, source text (an extended index: the key, then 1 for a plural
    // entry or 0), then per column a length (kNone: no translation) and the text; a plural
    // entry's record has one per column and form.
    std::vector<char16_t, HugePageAllocator<char16_t>> arena_;
    // Open addressing, linear probing, size a power of two.
    std::vector<Slot, HugePageAllocator<Slot>> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 63;
    int forms_ = 1;  // 1 in a plain index; a record of another has a plural flag
};

// What the manager keeps of a loaded project: its languages, its index and the column of the
// current language. The project itself is freed once indexed: the index holds every text the
// manager answers with, and keeping both would double the memory of every loaded project.
class TextOrigins;

class LoadedProject {
public:
    // `project` was read against the catalogue, so its languages are the catalogue's objects
    // and are taken as they are: nothing is looked up by ID again.
    explicit LoadedProject(std::unique_ptr<TProject> project);
    ~LoadedProject();

    // Languages(): the project's languages, each once, in the order first listed.
    const std::vector<TLanguage*>& Languages() const { return languages_; }
    const ProjectIndex& Index() const { return index_; }
    // Extended(): the index of entries with a context or plural forms.
    const ProjectIndex& Extended() const { return extended_; }
    // Groups(): the index of context groups.
    const ProjectIndex& Groups() const { return groups_; }
    // Rules(): the plural rules of the language of `column`, found at the first plural lookup
    // in it (building them costs more than loading a small project); any thread may ask.
    const PluralRules& Rules(int column) const;
    // Origins(): the project's translations by text, built at the first call from any thread.
    const TextOrigins& Origins() const;
    int column = -1;  // guarded by the manager's lock

private:
    std::vector<TLanguage*> languages_;
    ProjectIndex index_;
    ProjectIndex extended_;
    ProjectIndex groups_;
    mutable std::unique_ptr<std::atomic<const PluralRules*>[]> rules_;
    mutable std::once_flag originsBuilt_;
    mutable std::unique_ptr<TextOrigins> origins_;
};

}  // namespace parvox::detail
