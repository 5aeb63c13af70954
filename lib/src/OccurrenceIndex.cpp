/*
 * Indexes an entry's occurrences by value in a hash set of (entry, occurrence) keys, so Add can
 * refuse an occurrence the entry already has. An entry's existing occurrences enter the set
 * lazily, the first time Add or Clear touches the entry, and indexed_ records which entries are
 * in. Key equality uses the entry's identity with the occurrence's line, filename and component.
 * The Nodes memory resource serves small blocks from small_ and larger ones from the global
 * operator new.
 */
#include "parvox/OccurrenceIndex.h"

#include <functional>
#include <memory>

namespace parvox {

namespace {

// Larger blocks than this are a set's bucket array, not a node.
constexpr std::size_t kLargestNode = 256;

}  // namespace

void* TOccurrenceIndex::Nodes::do_allocate(std::size_t bytes, std::size_t alignment) {
    if (bytes > kLargestNode) return ::operator new(bytes, std::align_val_t(alignment));
    return small_.allocate(bytes, alignment);
}

// Small blocks are never handed back here; they stay with small_ until small_ itself lets them go.
void TOccurrenceIndex::Nodes::do_deallocate(void* p, std::size_t bytes, std::size_t alignment) {
    if (bytes > kLargestNode) ::operator delete(p, std::align_val_t(alignment));
}

std::size_t TOccurrenceIndex::Hash::operator()(const Key& key) const {
    const std::hash<String> text;
    std::size_t h = std::hash<const TEntry*>()(key.entry);
    h = h * 31 + text(key.occurrence->Filename());
    h = h * 31 + key.occurrence->Line();
    return h * 31 + text(key.occurrence->Component());
}

bool TOccurrenceIndex::Same::operator()(const Key& a, const Key& b) const {
    return a.entry == b.entry && a.occurrence->Line() == b.occurrence->Line() &&
           a.occurrence->Filename() == b.occurrence->Filename() &&
           a.occurrence->Component() == b.occurrence->Component();
}

// An entry is indexed at most once. If an insert throws, the keys already added are erased, so the
// set holds all of the entry's occurrences or none of them.
void TOccurrenceIndex::Index(const TEntry& entry) {
    if (indexed_.count(&entry) != 0) return;
    const size_t before = occurrences_.size();
    try {
        for (const TOccurence* occurrence : *entry.Occurences()) {
            occurrences_.insert(Key{&entry, occurrence});
        }
        indexed_.insert(&entry);
    } catch (...) {
        // An unchanged size means nothing was inserted, so no key needs erasing.
        if (occurrences_.size() != before) {
            for (const TOccurence* occurrence : *entry.Occurences()) {
                occurrences_.erase(Key{&entry, occurrence});
            }
        }
        throw;
    }
}

bool TOccurrenceIndex::Add(TEntry& entry, const String& file, std::uint32_t line,
                           const String& component) {
    return Add(entry, std::make_unique<TOccurence>(file, line, component, names_));
}

bool TOccurrenceIndex::Add(TEntry& entry, std::unique_ptr<TOccurence> occurrence) {
    Index(entry);
    // The duplicate test runs before the list takes ownership, so a refused occurrence is freed
    // when the unique_ptr goes out of scope.
    if (occurrences_.count(Key{&entry, occurrence.get()}) != 0) return false;
    const TOccurence* added = occurrence.get();
    TOccurenceList& list = *entry.Occurences();
    list.Add(std::move(occurrence));
    try {
        occurrences_.insert(Key{&entry, added});
    } catch (...) {
        list.Delete(list.Count() - 1);  // what the set does not know, the list must not have
        throw;
    }
    return true;
}

// The entry is marked indexed after clearing, because its now-empty list matches the set, and a
// later Index then has nothing to do.
void TOccurrenceIndex::Clear(TEntry& entry) {
    if (indexed_.count(&entry) != 0) {
        for (const TOccurence* occurrence : *entry.Occurences()) {
            occurrences_.erase(Key{&entry, occurrence});
        }
    }
    entry.Occurences()->Clear();
    indexed_.insert(&entry);
}

}  // namespace parvox
