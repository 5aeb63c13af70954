#include "ProjectEdit.h"

namespace parvox::tool {

TEntry* AddEntry(TProject& project, String name) {
    auto entry = std::make_unique<TEntry>(std::move(name), &project);
    entry->Translations()->Reserve(project.Languages()->Count());
    for (TLanguage* language : *project.Languages()) {
        entry->Translations()->Add(std::make_unique<TTranslation>(language, String()));
    }
    TEntry* added = entry.get();
    project.Entries()->Add(std::move(entry));
    return added;
}

void RemoveEntry(TProject& project, int index) {
    project.Entries()->Delete(index);  // the list frees the entry
}

TTranslation* TranslationIn(const TEntry& entry, const TLanguage* language) {
    for (TTranslation* translation : *entry.Translations()) {
        if (translation->Language() == language) return translation;
    }
    return nullptr;
}

void AddOccurrence(TEntry& entry, const String& file, std::uint32_t line, const String& component) {
    for (const TOccurence* occurence : *entry.Occurences()) {
        if (occurence->Filename() == file && occurence->Line() == line &&
            occurence->Component() == component) {
            return;
        }
    }
    entry.Occurences()->Add(std::make_unique<TOccurence>(file, line, component));
}

}  // namespace parvox::tool
