#include "parvox/TextCollector.h"

#include <memory>
#include <utility>

namespace parvox {

TTextCollector::TTextCollector(TProject& project, String file)
    : FProject(project), FFile(std::move(file)) {
    FEntries.reserve(static_cast<std::size_t>(project.Entries()->Count()));
    for (TEntry* entry : *project.Entries()) FEntries.try_emplace(entry->Name(), Known{entry});
}

void TTextCollector::Add(const String& source, const String& component) {
    if (source.empty()) return;
    auto [at, added] = FEntries.try_emplace(source, Known{nullptr});
    Known& known = at->second;
    if (added) {
        auto entry = std::make_unique<TEntry>(source, &FProject);
        entry->Translations()->Reserve(FProject.Languages()->Count());
        for (TLanguage* language : *FProject.Languages()) {
            entry->Translations()->Add(std::make_unique<TTranslation>(language, String()));
        }
        known.entry = entry.get();
        known.indexed = true;  // no occurrences yet
        try {
            FProject.Entries()->Add(std::move(entry));
        } catch (...) {
            FEntries.erase(at);
            throw;
        }
    } else if (!known.indexed) {
        for (const TOccurence* occurence : *known.entry->Occurences()) {
            if (occurence->Filename() == FFile && occurence->Line() == 0) {
                known.components.insert(occurence->Component());
            }
        }
        known.indexed = true;
    }
    if (!known.components.insert(component).second) return;
    try {
        known.entry->Occurences()->Add(std::make_unique<TOccurence>(FFile, 0, component));
    } catch (...) {
        known.components.erase(component);
        throw;
    }
}

}  // namespace parvox
