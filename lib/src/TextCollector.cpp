/*
 * Gathers source texts into a project: each distinct text maps to one entry, made on first sight,
 * and every Add records one occurrence of that entry in this file under a component name.
 */
#include "parvox/TextCollector.h"

#include <memory>
#include <utility>

namespace parvox {

TTextCollector::TTextCollector(TProject& project, String file)
    : FProject(project), FFile(std::move(file)), FLanguages(project.DistinctLanguages()) {
    FEntries.reserve(static_cast<std::size_t>(project.Entries()->Count()));
    for (TEntry* entry : *project.Entries()) FEntries.try_emplace(entry->Name(), entry);
}

void TTextCollector::Add(const String& source, const String& component) {
    if (source.empty()) return;
    // The text claims a slot before its entry exists; if making or adding the entry throws, the
    // slot is erased so the map never keeps a null entry.
    auto [at, added] = FEntries.try_emplace(source, nullptr);
    if (added) {
        try {
            auto entry = std::make_unique<TEntry>(source, FLanguages, &FProject);
            at->second = entry.get();
            FProject.Entries()->Add(std::move(entry));
        } catch (...) {
            FEntries.erase(at);
            throw;
        }
    }
    FOccurrences.Add(*at->second, FFile, 0, component);
}

}  // namespace parvox
