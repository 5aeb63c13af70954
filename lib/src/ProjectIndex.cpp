#include "ProjectIndex.h"

#include <algorithm>
#include <bit>

namespace parvox::detail {

void ProjectIndex::Put(std::uint32_t length) {
    arena_.push_back(static_cast<char16_t>(length & 0xFFFF));
    arena_.push_back(static_cast<char16_t>(length >> 16));
}

ProjectIndex::ProjectIndex(const TProject& project) {
    const TEntryList& entries = *project.Entries();
    for (const TEntry* entry : entries) {
        for (const TTranslation* t : *entry->Translations()) {
            const String& id = t->Language()->ID();
            if (std::find(columns_.begin(), columns_.end(), id) == columns_.end()) {
                columns_.push_back(id);
            }
        }
    }

    const std::size_t capacity = std::bit_ceil(static_cast<std::size_t>(entries.Count()) * 2 + 2);
    slots_.resize(capacity);
    mask_ = capacity - 1;
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));

    for (const TEntry* entry : entries) {
        // Entries keep the hash of the text they were created with; the lookup compares that
        // hash and then the text, and an earlier entry with the same text answers for it.
        const std::uint32_t hash = entry->Hash();
        const String& name = entry->Name();
        std::size_t at = Start(hash);
        bool known = false;
        for (; slots_[at].record != 0; at = (at + 1) & mask_) {
            if (slots_[at].hash != hash) continue;
            const std::size_t r = slots_[at].record - 1;
            if (Get(r) == name.size() &&
                std::equal(name.begin(), name.end(), arena_.data() + r + 2)) {
                known = true;
                break;
            }
        }
        if (known) continue;

        slots_[at] = Slot{hash, static_cast<std::uint32_t>(arena_.size() + 1)};
        Put(static_cast<std::uint32_t>(name.size()));
        arena_.insert(arena_.end(), name.begin(), name.end());
        for (const String& id : columns_) {
            const String* text = nullptr;
            for (const TTranslation* t : *entry->Translations()) {
                if (t->Language()->ID() == id) {
                    text = &t->Translation();
                    break;
                }
            }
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

int ProjectIndex::Column(StringView id) const {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c] == id) return static_cast<int>(c);
    }
    return -1;
}

std::optional<StringView> ProjectIndex::Lookup(std::uint32_t hash, StringView text,
                                               int column) const {
    if (column < 0) return std::nullopt;
    for (std::size_t at = Start(hash); slots_[at].record != 0; at = (at + 1) & mask_) {
        if (slots_[at].hash != hash) continue;
        std::size_t r = slots_[at].record - 1;
        const std::uint32_t length = Get(r);
        if (length != text.size() || !std::equal(text.begin(), text.end(), arena_.data() + r + 2)) {
            continue;
        }
        r += 2 + length;
        for (int c = 0; c < column; ++c) {
            const std::uint32_t skip = Get(r);
            r += 2 + (skip == kNone ? 0 : skip);
        }
        const std::uint32_t found = Get(r);
        if (found == kNone) return std::nullopt;
        return StringView(arena_.data() + r + 2, found);
    }
    return std::nullopt;
}

}  // namespace parvox::detail
