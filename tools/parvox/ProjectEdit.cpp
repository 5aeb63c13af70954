#include "ProjectEdit.h"

namespace parvox::tool {

TEntry* AddEntry(TProject& project, String name) {
    auto entry = std::make_unique<TEntry>(std::move(name), &project);
    entry->Translations()->Reserve(project.Languages()->Count());
    for (TLanguage* language : *project.Languages()) {
        entry->Translations()->Add(new TTranslation(language, {}));
    }
    project.Entries()->Add(entry.get());
    return entry.release();
}

void RemoveEntry(TProject& project, int index) {
    TEntry* entry = project.Entries()->Items(index);
    project.Entries()->Delete(index);
    delete entry;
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
