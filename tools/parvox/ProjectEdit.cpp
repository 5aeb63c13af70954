/*
 * Small edits of a TProject: rebuild its language list from its distinct languages, add and delete
 * entries, and find an entry's translation for a language.
 */
#include "ProjectEdit.h"

namespace parvox::tool {

void ListLanguagesOnce(TProject& project) {
    const std::vector<TLanguage*> languages = project.DistinctLanguages();
    TLanguageList& listed = *project.Languages();
    // Only the counts are compared: equal counts leave the list as it is, otherwise it is rebuilt
    // in DistinctLanguages() order.
    if (static_cast<int>(languages.size()) == listed.Count()) return;
    listed.Clear();
    for (TLanguage* language : languages) listed.Add(language);
}

TEntry* AddEntry(TProject& project, String name, const std::vector<TLanguage*>& languages) {
    auto entry = std::make_unique<TEntry>(std::move(name), languages, &project);
    // The pointer is taken before the move, since afterwards `entry` holds nothing.
    TEntry* added = entry.get();
    project.Entries()->Add(std::move(entry));
    return added;
}

void RemoveEntry(TProject& project, int index) {
    project.Entries()->Delete(index);  // the list frees the entry
}

TTranslation* TranslationIn(const TEntry& entry, const TLanguage* language) {
    // Gives the first translation whose language matches, or nullptr when none does.
    for (TTranslation* translation : *entry.Translations()) {
        if (translation->Language() == language) return translation;
    }
    return nullptr;
}

}  // namespace parvox::tool
