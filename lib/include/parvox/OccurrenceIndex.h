// The occurrences of entries as sets, so that adding one costs the same however many the entry
// has: what every step that gathers occurrences into a project (collecting texts from forms,
// the tool's merge and extract) uses instead of searching an entry's list.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "parvox/Project.h"

namespace parvox {

// index.Add(entry, file, line, component) appends the occurrence unless the entry has it. An
// entry's occurrences are indexed the first time the index meets the entry, so the cost is
// linear in the occurrences that the entries have and gain.
//
// While an index lives, the occurrences of the entries it has met may change only through it;
// other changes may go unseen (a duplicate occurrence), and an entry that is freed must not be
// passed to it again.
class TOccurrenceIndex {
public:
    // Add(): appends (file, line, component) to the entry's occurrences unless it has an
    // occurrence with those three values already; whether it was appended.
    bool Add(TEntry& entry, const String& file, std::uint32_t line, const String& component);
    // Add(): the same for an occurrence made already, which the entry takes over (or which is
    // freed when the entry has its values): a step that moves occurrences holds no copies.
    bool Add(TEntry& entry, std::unique_ptr<TOccurence> occurrence);
    // Clear(): removes every occurrence of `entry`.
    void Clear(TEntry& entry);

private:
    // One set for every entry met: an entry's own set would cost an allocation of its own for
    // each of the many entries with one or two occurrences.
    struct Key {
        const TEntry* entry;
        const TOccurence* occurrence;
    };
    struct Hash {
        std::size_t operator()(const Key& key) const;
    };
    struct Same {
        bool operator()(const Key& a, const Key& b) const;
    };

    void Index(const TEntry& entry);

    std::unordered_set<Key, Hash, Same> occurrences_;
    std::unordered_set<const TEntry*> indexed_;
};

}  // namespace parvox
