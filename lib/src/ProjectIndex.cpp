/*
 * Builds flat, read-only lookup indexes over a project. Every record sits in one char16_t arena,
 * with each 32-bit length stored as two units. The slots form an open-addressed table holding a
 * hash tag and the record offset plus one. The constructor first numbers the language columns,
 * then writes one record per kept key. Lookups probe the slots, compare the key in the arena, then
 * skip length-prefixed texts to reach a column. LoadedProject builds plain, extended and group
 * indexes from one project, and finds plural rules and text origins only when first asked.
 */
#include "ProjectIndex.h"

#include "TextOrigins.h"
#include "parvox/ClassContexts.h"

#include <algorithm>
#include <bit>
#include <random>
#include <unordered_map>
#include <unordered_set>

namespace parvox::detail {

// The static is initialised once, even under concurrent first calls. Two 32-bit draws are combined
// into 64 bits.
std::uint64_t ProcessSeed() {
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    return seed;
}

// The low half is written first and Get reads it first: 0x00012345 is stored as 0x2345, 0x0001.
void ProjectIndex::Put(std::uint32_t length) {
    arena_.push_back(static_cast<char16_t>(length & 0xFFFF));
    arena_.push_back(static_cast<char16_t>(length >> 16));
}

// The source is hashed with a seed taken from the context's IndexHash plus its length, so equal
// sources under different contexts are placed apart.
std::uint64_t ExtendedKey::Hash() const {
    return XXH3_64bits_withSeed(source.data(), source.size() * sizeof(char16_t),
                                IndexHash(context) + context.size());
}

// The caller has already matched the total size, so once the length prefix and the context match,
// the source's length follows.
bool ExtendedKey::Equals(const char16_t* units) const {
    return units[0] == static_cast<char16_t>(context.size() & 0xFFFF) &&
           units[1] == static_cast<char16_t>(context.size() >> 16) &&
           std::equal(context.begin(), context.end(), units + 2) &&
           std::equal(source.begin(), source.end(), units + 2 + context.size());
}

void ExtendedKey::AppendTo(std::vector<char16_t, HugePageAllocator<char16_t>>& arena) const {
    arena.push_back(static_cast<char16_t>(context.size() & 0xFFFF));
    arena.push_back(static_cast<char16_t>(context.size() >> 16));
    arena.insert(arena.end(), context.begin(), context.end());
    arena.insert(arena.end(), source.begin(), source.end());
}

// Probing starts at the hash's top bits and wraps through mask_. A slot is compared only when its
// tag matches, then by stored length, then unit by unit. Probing ends at an empty slot, which
// Reserve always leaves.
std::size_t ProjectIndex::FindSlot(std::uint64_t hash, const ExtendedKey& key) const {
    const std::uint32_t tag = Tag(hash);
    std::size_t at = Start(hash);
    for (; slots_[at].record != 0; at = (at + 1) & mask_) {
        if (slots_[at].tag != tag) continue;
        const std::size_t r = slots_[at].record - 1;
        // `r` is where the record starts: Get(r) is the key's length, and the key begins at r + 2.
        if (Get(r) == key.size() && key.Equals(arena_.data() + r + 2)) break;
    }
    return at;
}

std::size_t ProjectIndex::FindSlot(std::uint64_t hash, StringView text) const {
    const std::uint32_t tag = Tag(hash);
    std::size_t at = Start(hash);
    for (; slots_[at].record != 0; at = (at + 1) & mask_) {
        if (slots_[at].tag != tag) continue;
        const std::size_t r = slots_[at].record - 1;
        if (Get(r) == text.size() && std::equal(text.begin(), text.end(), arena_.data() + r + 2)) {
            break;
        }
    }
    return at;
}

// forms_ is 1 only in the plain index. Elsewhere it tells ForEachTranslation and Key that a record
// carries a plural flag.
ProjectIndex::ProjectIndex(const TProject& project, Kind kind)
    : forms_(kind == Kind::Plain ? 1 : kPluralCategoryCount) {
    const TEntryList& entries = *project.Entries();

    // Columns in the order the translations first name them; each translation finds its
    // column through its language object, or its ID the first time that object is seen.
    // Entries of one project list their languages in the same order, so the column found at
    // a translation's position in the previous entry is tried first.
    std::unordered_map<const TLanguage*, int> columnOfLanguage;
    std::unordered_map<String, int> columnOfId;
    std::vector<std::pair<const TLanguage*, int>> atPosition;
    // A translation's column is found first through the previous entry's language at the same
    // position, then by language object. A language object seen for the first time is looked up by
    // ID, so two objects with one ID share a column, and columns_ keeps the first of them. For
    // example, if each entry lists [en, de], every entry after the first hits the cache at
    // positions 0 and 1.
    auto columnOf = [&](const TLanguage* language, std::size_t position) {
        if (position < atPosition.size() && atPosition[position].first == language) {
            return atPosition[position].second;
        }
        int column;
        auto known = columnOfLanguage.find(language);
        if (known != columnOfLanguage.end()) {
            column = known->second;
        } else {
            auto [byId, added] = columnOfId.try_emplace(language->ID(), int(columns_.size()));
            if (added) columns_.push_back(language);
            columnOfLanguage.emplace(language, byId->second);
            column = byId->second;
        }
        if (position >= atPosition.size()) atPosition.resize(position + 1);
        atPosition[position] = {language, column};
        return column;
    };
    // Every translation gets a column before any record is written, so every record is laid out
    // with the final column count.
    for (const TEntry* entry : entries) {
        std::size_t position = 0;
        for (const TTranslation* t : *entry->Translations()) columnOf(t->Language(), position++);
    }

    if (kind == Kind::Group) {
        PutGroups(entries, columnOf);
        arena_.shrink_to_fit();
        return;
    }
    // The table is sized for every entry, although some are skipped below.
    Reserve(static_cast<std::size_t>(entries.Count()));
    std::vector<const TTranslation*> first(columns_.size());
    for (const TEntry* entry : entries) {
        const bool extended = !entry->Context().empty() || entry->IsPlural();
        // The plain index skips entries with a context, and the extended index skips entries with
        // neither a context nor plural forms. A plural entry without a context goes into both.
        if (kind == Kind::Plain ? !entry->Context().empty() : !extended) continue;
        // An earlier entry with the same key answers for it.
        const String& name = entry->Name();
        const ExtendedKey key{entry->Context(), name};
        const std::uint64_t hash = kind == Kind::Plain ? IndexHash(name) : key.Hash();
        const std::size_t at = kind == Kind::Plain ? FindSlot(hash, name) : FindSlot(hash, key);
        // A slot that is already taken holds an earlier entry with the same key, which is the one
        // answered.
        if (slots_[at].record != 0) continue;
        // Records are addressed by 32-bit offsets, and a key's length is one.
        if (arena_.size() >= kNone - 1 || key.size() >= kNone - 1) {
            throw Exception("The project is too large to load");
        }

        // The offset is stored plus one, so a zero record marks an empty slot.
        slots_[at] = Slot{Tag(hash), static_cast<std::uint32_t>(arena_.size() + 1)};
        if (kind == Kind::Plain) {
            Put(static_cast<std::uint32_t>(name.size()));
            arena_.insert(arena_.end(), name.begin(), name.end());
        } else {
            // The length counts the whole key, and AppendTo writes the context's own length inside
            // it. The unit after the key is the plural flag.
            Put(static_cast<std::uint32_t>(key.size()));
            key.AppendTo(arena_);
            arena_.push_back(entry->IsPlural() ? 1 : 0);
        }
        const bool allForms = kind != Kind::Plain && entry->IsPlural();

        // The first translation of each column counts.
        std::fill(first.begin(), first.end(), nullptr);
        std::size_t position = 0;
        for (const TTranslation* t : *entry->Translations()) {
            const int column = columnOf(t->Language(), position++);
            const TTranslation*& translation = first[static_cast<std::size_t>(column)];
            if (translation == nullptr) translation = t;
        }
        PutTranslations(first, allForms);
    }
    arena_.shrink_to_fit();
}

void ProjectIndex::Reserve(std::size_t records) {
    // Capacity is the power of two at or above twice the records plus two, so the table stays
    // under half full and always has an empty slot. For 3 records: capacity 8, mask_ 7, shift_ 61,
    // and Start uses the hash's top 3 bits. For 0 records: capacity 2 and shift_ 63.
    const std::size_t capacity = std::bit_ceil(records * 2 + 2);
    slots_.resize(capacity);
    mask_ = capacity - 1;
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
}

namespace {

struct GroupKeyHash {
    std::size_t operator()(const std::pair<StringView, StringView>& key) const {
        return static_cast<std::size_t>(ExtendedKey{key.first, key.second}.Hash());
    }
};

}  // namespace

// The keys are views into the entries' strings. The map gives each (group prefix, source) pair one
// record, so FindSlot below always lands on an empty slot.
void ProjectIndex::PutGroups(const TEntryList& entries,
                             const std::function<int(const TLanguage*, std::size_t)>& columnOf) {
    // The entries of each group and source, in project order: each column takes the first
    // one translated in it.
    std::unordered_map<std::pair<StringView, StringView>, std::size_t, GroupKeyHash> groupOf;
    std::vector<std::pair<ExtendedKey, std::vector<const TEntry*>>> groups;
    for (const TEntry* entry : entries) {
        const std::size_t length = ClassGroupLength(entry->Context());
        // An entry whose context has no group prefix belongs to no group.
        if (length == 0) continue;
        const std::pair<StringView, StringView> key{StringView(entry->Context()).substr(0, length),
                                                    entry->Name()};
        auto [at, added] = groupOf.try_emplace(key, groups.size());
        if (added) groups.push_back({ExtendedKey{key.first, key.second}, {}});
        groups[at->second].second.push_back(entry);
    }
    Reserve(groups.size());
    std::vector<const TTranslation*> first(columns_.size());
    for (const auto& [key, members] : groups) {
        if (arena_.size() >= kNone - 1 || key.size() >= kNone - 1) {
            throw Exception("The project is too large to load");
        }
        const std::uint64_t hash = key.Hash();
        const std::size_t at = FindSlot(hash, key);
        slots_[at] = Slot{Tag(hash), static_cast<std::uint32_t>(arena_.size() + 1)};
        Put(static_cast<std::uint32_t>(key.size()));
        key.AppendTo(arena_);
        // A group counts as plural when any member is plural, and its record then has all forms in
        // every column.
        const bool plural = std::any_of(members.begin(), members.end(),
                                        [](const TEntry* e) { return e->IsPlural(); });
        arena_.push_back(plural ? 1 : 0);
        const bool allForms = plural;
        std::fill(first.begin(), first.end(), nullptr);
        for (const TEntry* entry : members) {
            std::size_t position = 0;
            for (const TTranslation* t : *entry->Translations()) {
                const TTranslation*& translation =
                    first[static_cast<std::size_t>(columnOf(t->Language(), position++))];
                // Unlike the other kinds, a group takes the first member whose translation in the
                // column is not empty.
                if (translation == nullptr && !t->Translation().empty()) translation = t;
            }
        }
        PutTranslations(first, allForms);
    }
}

// Columns are written in column order. With allForms, every category from 0 up is written;
// otherwise only the last category, "other". A missing column writes kNone for each form, so every
// plural record has kPluralCategoryCount entries per column. For 2 columns where the second is
// missing, a plural record holds the six forms of the first, then six kNone.
void ProjectIndex::PutTranslations(const std::vector<const TTranslation*>& first, bool allForms) {
    for (const TTranslation* translation : first) {
        for (int c = allForms ? 0 : kPluralCategoryCount - 1; c < kPluralCategoryCount; ++c) {
            if (translation == nullptr) {
                Put(kNone);
                continue;
            }
            const String& text = translation->PluralForm(static_cast<TPluralCategory>(c));
            Put(static_cast<std::uint32_t>(text.size()));
            arena_.insert(arena_.end(), text.begin(), text.end());
        }
    }
}

// The object is compared before the ID, so the project's own objects are found without comparing
// strings.
int ProjectIndex::Column(const TLanguage* language) const {
    if (language == nullptr) return -1;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c] == language) return static_cast<int>(c);
    }
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c]->ID() == language->ID()) return static_cast<int>(c);
    }
    return -1;
}

// The three indexes are built from the project before the constructor ends, and the project is
// freed when `project` goes out of scope. There is one rules pointer per column of the extended
// index.
LoadedProject::LoadedProject(std::unique_ptr<TProject> project)
    : index_(*project),
      extended_(*project, ProjectIndex::Kind::Extended),
      groups_(*project, ProjectIndex::Kind::Group) {
    // A hostile project may list one language very many times.
    std::unordered_set<const TLanguage*> seen;
    for (TLanguage* language : *project->Languages()) {
        if (seen.insert(language).second) languages_.push_back(language);
    }
    rules_ = std::make_unique<std::atomic<const PluralRules*>[]>(
        static_cast<std::size_t>(extended_.Columns()));
}

std::optional<StringView> ProjectIndex::Lookup(std::uint64_t hash, StringView text,
                                               int column) const {
    if (column < 0) return std::nullopt;
    const std::size_t at = FindSlot(hash, text);
    if (slots_[at].record == 0) return std::nullopt;
    // The record offset, plus 2 for the length prefix, plus the text's size lands on the first
    // column's length.
    std::size_t r = slots_[at].record - 1 + 2 + text.size();
    for (int c = 0; c < column; ++c) {
        const std::uint32_t skip = Get(r);
        // A kNone length has no text after it, so only its two units are skipped.
        r += 2 + (skip == kNone ? 0 : skip);
    }
    const std::uint32_t found = Get(r);
    if (found == kNone) return std::nullopt;
    return StringView(arena_.data() + r + 2, found);
}

ProjectIndex::FormLookup ProjectIndex::Form(const ExtendedKey& key, std::uint64_t hash, int column,
                                            TPluralCategory category) const {
    const std::size_t at = FindSlot(hash, key);
    // An empty slot gives entry false and no text.
    if (slots_[at].record == 0) return {};
    std::size_t r = slots_[at].record - 1 + 2 + key.size();
    // A record without plural forms holds one text per column, its translation.
    const bool plural = arena_[r++] != 0;
    // When the key is found but the column is -1, the entry is still reported.
    if (column < 0) return {true, std::nullopt};
    // For a plural record with 6 categories, column 2 and category 3, 2 * 6 + 3 = 15 texts are
    // skipped. Without forms, only `column` texts are skipped.
    const int skipped =
        plural ? column * kPluralCategoryCount + static_cast<int>(category) : column;
    for (int i = 0; i < skipped; ++i) {
        const std::uint32_t skip = Get(r);
        r += 2 + (skip == kNone ? 0 : skip);
    }
    const std::uint32_t found = Get(r);
    if (found == kNone) return {true, std::nullopt};
    return {true, StringView(arena_.data() + r + 2, found)};
}

void ProjectIndex::ForEachTranslation(
    const std::function<void(std::uint32_t record, std::uint32_t textAt)>& visit) const {
    const int kOther = kPluralCategoryCount - 1;
    // Records are visited in slot order, not entry order.
    for (const Slot& slot : slots_) {
        if (slot.record == 0) continue;
        const std::uint32_t record = slot.record - 1;
        // The key is skipped using its stored length.
        std::size_t r = record + 2 + Get(record);
        // An extended record has a plural flag, and all forms when it is set.
        const bool plural = forms_ > 1 && arena_[r++] != 0;
        const int forms = plural ? kPluralCategoryCount : 1;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            for (int form = 0; form < forms; ++form) {
                const std::uint32_t length = Get(r);
                // For a plural record, only the "other" form is visited, and missing or empty
                // texts are never visited.
                const bool wanted = !plural || form == kOther;
                if (length != kNone && length != 0 && wanted) {
                    visit(record, static_cast<std::uint32_t>(r + 2));
                }
                r += 2 + (length == kNone ? 0 : length);
            }
        }
    }
}

ProjectIndex::RecordKey ProjectIndex::Key(std::uint32_t record) const {
    const std::uint32_t length = Get(record);
    const char16_t* key = arena_.data() + record + 2;
    // In a plain index, the whole key is the source and there is no plural flag.
    if (forms_ == 1) return {StringView(), StringView(key, length), false};
    // An extended key starts with the context's length in two units. The source takes what is
    // left: length - 2 - contextLength. The plural flag is the unit after the key.
    const std::uint32_t contextLength = Get(record + 2);
    return {StringView(key + 2, contextLength),
            StringView(key + 2 + contextLength, length - 2 - contextLength),
            arena_[record + 2 + length] != 0};
}

LoadedProject::~LoadedProject() = default;

const TextOrigins& LoadedProject::Origins() const {
    // call_once builds the origins once; callers that arrive during the build wait for it to
    // finish.
    std::call_once(originsBuilt_,
                   [this] { origins_ = std::make_unique<TextOrigins>(index_, extended_); });
    return *origins_;
}

const PluralRules& LoadedProject::Rules(int column) const {
    std::atomic<const PluralRules*>& rules = rules_[static_cast<std::size_t>(column)];
    const PluralRules* known = rules.load(std::memory_order_acquire);
    // Two threads that both find null each store what PluralRules::For returns for the column's
    // language ID. The release store pairs with the acquire load in later calls.
    if (known == nullptr) {
        known = &PluralRules::For(extended_.Language(column)->ID());
        rules.store(known, std::memory_order_release);
    }
    return *known;
}

}  // namespace parvox::detail
