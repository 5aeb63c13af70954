// The occurrences of entries as sets, so that adding one costs the same however many the entry
// has: what every step that gathers occurrences into a project (collecting texts from forms,
// the tool's merge and extract) uses instead of searching an entry's list.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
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

    // The sets' nodes are laid out together in a few large blocks, away from the occurrences
    // made meanwhile, and given back all at once when the index is freed: freed one by one,
    // small nodes among the occurrences would leave holes that the memory a command needs
    // next (its project's text) cannot use. The room of a node that Clear() erases is not
    // reused, so the index holds room for every occurrence it has met in its life. Large
    // blocks (the sets' bucket arrays, replaced as the sets grow) come from the heap and go
    // back to it when replaced.
    class Nodes : public std::pmr::memory_resource {
    private:
        void* do_allocate(std::size_t bytes, std::size_t alignment) override;
        void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
        bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
            return this == &other;
        }
        std::pmr::monotonic_buffer_resource small_{std::size_t{64} << 10};
    };
    Nodes memory_;
    std::pmr::unordered_set<Key, Hash, Same> occurrences_{&memory_};
    std::pmr::unordered_set<const TEntry*> indexed_{&memory_};
    // The occurrences that Add() makes share their file names.
    TOccurrenceNames names_;
};

}  // namespace parvox
