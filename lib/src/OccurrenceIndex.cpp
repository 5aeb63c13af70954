#include "parvox/OccurrenceIndex.h"

#include <functional>
#include <memory>

namespace parvox {

std::size_t TOccurrenceIndex::Hash::operator()(const TOccurence* occurence) const {
    const std::hash<String> text;
    std::size_t h = text(occurence->Filename());
    h = h * 31 + occurence->Line();
    return h * 31 + text(occurence->Component());
}

bool TOccurrenceIndex::Same::operator()(const TOccurence* a, const TOccurence* b) const {
    return a->Line() == b->Line() && a->Filename() == b->Filename() &&
           a->Component() == b->Component();
}

TOccurrenceIndex::Set& TOccurrenceIndex::Of(TEntry& entry) {
    auto [at, added] = sets_.try_emplace(&entry);
    if (added) {
        try {
            for (const TOccurence* occurence : *entry.Occurences()) at->second.insert(occurence);
        } catch (...) {
            sets_.erase(at);
            throw;
        }
    }
    return at->second;
}

bool TOccurrenceIndex::Add(TEntry& entry, const String& file, std::uint32_t line,
                           const String& component) {
    Set& set = Of(entry);
    auto occurence = std::make_unique<TOccurence>(file, line, component);
    if (set.count(occurence.get()) != 0) return false;
    const TOccurence* added = occurence.get();
    TOccurenceList& list = *entry.Occurences();
    list.Add(std::move(occurence));
    try {
        set.insert(added);
    } catch (...) {
        list.Delete(list.Count() - 1);  // what the set does not know, the list must not have
        throw;
    }
    return true;
}

void TOccurrenceIndex::Clear(TEntry& entry) {
    sets_.erase(&entry);
    entry.Occurences()->Clear();
    sets_.try_emplace(&entry);
}

}  // namespace parvox
