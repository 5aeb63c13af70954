// Small edits of a project's entries that the commands which change projects share.
#pragma once

#include <memory>

#include "parvox/Project.h"

namespace parvox::tool {

// AddEntry(): appends an entry for `name` with one empty translation per language of
// `project`; the entry, owned by the project.
TEntry* AddEntry(TProject& project, String name);

// RemoveEntry(): takes the entry at `index` out of `project` and frees it.
void RemoveEntry(TProject& project, int index);

// TranslationIn(): the entry's translation in `language`; nullptr when it has none.
TTranslation* TranslationIn(const TEntry& entry, const TLanguage* language);

// AddOccurrence(): appends file:line:component unless the entry has that occurrence already.
void AddOccurrence(TEntry& entry, const String& file, std::uint32_t line, const String& component);

}  // namespace parvox::tool
