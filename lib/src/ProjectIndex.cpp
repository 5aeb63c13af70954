#include "ProjectIndex.h"

#include <bit>

namespace parvox::detail {

ProjectIndex::ProjectIndex(const TProject& project) {
    const int count = project.Entries()->Count();
    std::size_t capacity = std::bit_ceil(static_cast<std::size_t>(count) * 2 + 2);
    slots_.resize(capacity);
    mask_ = capacity - 1;
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    for (int i = 0; i < count; ++i) {
        const TEntry* entry = project.Entries()->Items(i);
        const std::uint32_t hash = entry->Hash();
        // Entries keep the hash of the text they were created with; the index follows that
        // text, as the lookup does.
        std::size_t at = Start(hash);
        bool known = false;
        for (; slots_[at].entry != nullptr; at = (at + 1) & mask_) {
            if (slots_[at].hash == hash && slots_[at].entry->Name() == entry->Name()) {
                known = true;  // an earlier entry with this text answers for it
                break;
            }
        }
        if (!known) slots_[at] = Slot{hash, entry};
    }
}

const TEntry* ProjectIndex::Find(std::uint32_t hash, StringView text) const {
    for (std::size_t at = Start(hash); slots_[at].entry != nullptr; at = (at + 1) & mask_) {
        if (slots_[at].hash == hash && slots_[at].entry->Name() == text) return slots_[at].entry;
    }
    return nullptr;
}

}  // namespace parvox::detail
