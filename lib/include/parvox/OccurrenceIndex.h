// The occurrences of entries as sets, so that adding one costs the same however many the entry
// has: what every step that gathers occurrences into a project (collecting texts from forms,
// the tool's merge and extract) uses instead of searching an entry's list.
#pragma once

#include <cstdint>
#include <unordered_map>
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
    // Clear(): removes every occurrence of `entry`.
    void Clear(TEntry& entry);

private:
    struct Hash {
        std::size_t operator()(const TOccurence* occurence) const;
    };
    struct Same {
        bool operator()(const TOccurence* a, const TOccurence* b) const;
    };
    using Set = std::unordered_set<const TOccurence*, Hash, Same>;

    Set& Of(TEntry& entry);

    std::unordered_map<const TEntry*, Set> sets_;
};

}  // namespace parvox
