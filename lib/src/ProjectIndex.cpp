#include "ProjectIndex.h"

#include <algorithm>
#include <bit>
#include <random>
#include <unordered_map>
#include <unordered_set>

namespace parvox::detail {

std::uint64_t ProcessSeed() {
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    return seed;
}

void ProjectIndex::Put(std::uint32_t length) {
    arena_.push_back(static_cast<char16_t>(length & 0xFFFF));
    arena_.push_back(static_cast<char16_t>(length >> 16));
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

ProjectIndex::ProjectIndex(const TProject& project) {
    const TEntryList& entries = *project.Entries();

    // Columns in the order the translations first name them; each translation finds its
    // column through its language object, or its ID the first time that object is seen.
    // Entries of one project list their languages in the same order, so the column found at
    // a translation's position in the previous entry is tried first.
    std::unordered_map<const TLanguage*, int> columnOfLanguage;
    std::unordered_map<String, int> columnOfId;
    std::vector<std::pair<const TLanguage*, int>> atPosition;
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
    for (const TEntry* entry : entries) {
        std::size_t position = 0;
        for (const TTranslation* t : *entry->Translations()) columnOf(t->Language(), position++);
    }

    const std::size_t capacity = std::bit_ceil(static_cast<std::size_t>(entries.Count()) * 2 + 2);
    slots_.resize(capacity);
    mask_ = capacity - 1;
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));

    std::vector<const String*> texts(columns_.size());
    for (const TEntry* entry : entries) {
        // An earlier entry with the same text answers for it.
        const String& name = entry->Name();
        const std::uint64_t hash = IndexHash(name);
        const std::size_t at = FindSlot(hash, name);
        if (slots_[at].record != 0) continue;
        // Records are addressed by 32-bit offsets.
        if (arena_.size() >= kNone - 1) throw Exception("The project is too large to load");

        slots_[at] = Slot{Tag(hash), static_cast<std::uint32_t>(arena_.size() + 1)};
        Put(static_cast<std::uint32_t>(name.size()));
        arena_.insert(arena_.end(), name.begin(), name.end());

        // The first translation of each column counts.
        std::fill(texts.begin(), texts.end(), nullptr);
        std::size_t position = 0;
        for (const TTranslation* t : *entry->Translations()) {
            const int column = columnOf(t->Language(), position++);
            const String*& text = texts[static_cast<std::size_t>(column)];
            if (text == nullptr) text = &t->Translation();
        }
        for (const String* text : texts) {
            if (text == nullptr) {
                Put(kNone);
                continue;
            }
            Put(static_cast<std::uint32_t>(text->size()));
            arena_.insert(arena_.end(), text->begin(), text->end());
        }
    }
    arena_.shrink_to_fit();
}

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

LoadedProject::LoadedProject(std::unique_ptr<TProject> project) : index_(*project) {
    // A hostile project may list one language very many times.
    std::unordered_set<const TLanguage*> seen;
    for (TLanguage* language : *project->Languages()) {
        if (seen.insert(language).second) languages_.push_back(language);
    }
}

std::optional<StringView> ProjectIndex::Lookup(std::uint64_t hash, StringView text,
                                               int column) const {
    if (column < 0) return std::nullopt;
    const std::size_t at = FindSlot(hash, text);
    if (slots_[at].record == 0) return std::nullopt;
    std::size_t r = slots_[at].record - 1 + 2 + text.size();
    for (int c = 0; c < column; ++c) {
        const std::uint32_t skip = Get(r);
        r += 2 + (skip == kNone ? 0 : skip);
    }
    const std::uint32_t found = Get(r);
    if (found == kNone) return std::nullopt;
    return StringView(arena_.data() + r + 2, found);
}

}  // namespace parvox::detail
