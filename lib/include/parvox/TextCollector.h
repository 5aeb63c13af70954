// Texts found in a running application, added to a translation project with where they were
// found: the one step behind every CollectTexts (the component walk's and the Qt bridge's).
#pragma once

#include <unordered_map>
#include <vector>

#include "parvox/OccurrenceIndex.h"
#include "parvox/Project.h"

namespace parvox {

// Adds texts to `project` as occurrences in one file: TTextCollector collector(project,
// u"frmMain"); then collector.Add(source, component) for each text found. The cost is linear in the
// project's size and the number of texts added: the entries are indexed once, when the
// collector is made, and an entry's occurrences the first time a text adds to it.
//
// While a collector lives, the project's languages, entries and occurrences may change only
// through it; other changes may go unseen (a second entry for a text, a duplicate occurrence).
class TTextCollector {
public:
    // `file`: the occurrences' file name, e.g. the name of the collected form.
    TTextCollector(TProject& project, String file);
    TTextCollector(const TTextCollector&) = delete;
    TTextCollector& operator=(const TTextCollector&) = delete;

    // Add(): `source` found in `component`. A text the project lacks becomes an entry at the
    // end, with one empty translation per project language (a language listed twice gets
    // one); a text with several entries goes to the first. The entry gains the occurrence
    // (file, line 0, component) unless it has it already. An empty `source` adds nothing.
    void Add(const String& source, const String& component);

    const String& File() const { return FFile; }

private:
    TProject& FProject;
    String FFile;
    std::vector<TLanguage*> FLanguages;  // the project's, each once
    std::unordered_map<String, TEntry*> FEntries;
    TOccurrenceIndex FOccurrences;
};

}  // namespace parvox
