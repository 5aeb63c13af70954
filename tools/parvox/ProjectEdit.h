// Small edits of a project's entries that the commands which change projects share.
#pragma once

#include <memory>
#include <vector>

#include "parvox/Project.h"

namespace parvox::tool {

// ListLanguagesOnce(): drops the repeated listings of the project's languages, keeping the
// order in which each was first listed. A project text may list a language again and the
// reader keeps every listing; a command writing the project writes each language once.
void ListLanguagesOnce(TProject& project);

// AddEntry(): appends an entry for `name` with one empty translation per language of
// `languages` (the project's DistinctLanguages(), taken once for many entries); the entry,
// owned by the project.
TEntry* AddEntry(TProject& project, String name, const std::vector<TLanguage*>& languages);

// RemoveEntry(): takes the entry at `index` out of `project` and frees it.
void RemoveEntry(TProject& project, int index);

// TranslationIn(): the entry's translation in `language`; nullptr when it has none.
TTranslation* TranslationIn(const TEntry& entry, const TLanguage* language);

}  // namespace parvox::tool
