// Projects as tests compare them: read from a file, and written out one line per entry.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "parvox/Project.h"
#include "parvox/Streams.h"

namespace parvox::testing {

// ReadProjectFile(): the project in `file`, read against the process-wide language list.
inline std::unique_ptr<TProject> ReadProjectFile(const std::filesystem::path& file) {
    TMemoryStream stream;
    stream.LoadFromFile(file.string());
    return std::make_unique<TProject>(stream);
}

enum class EntryParts { Occurrences = 1, Translations = 2, Both = 3 };

// EntryLines(): a line per entry: its source text, then " @file:line:component" per occurrence
// and " id=translation" per translation, as `parts` asks.
inline std::vector<std::string> EntryLines(const TProject& project, EntryParts parts) {
    const int wanted = static_cast<int>(parts);
    std::vector<std::string> lines;
    for (const TEntry* entry : *project.Entries()) {
        std::string line = ToUtf8(entry->Name());
        if (wanted & static_cast<int>(EntryParts::Occurrences)) {
            for (const TOccurence* occurrence : *entry->Occurences()) {
                line += " @" + ToUtf8(occurrence->GetString());
            }
        }
        if (wanted & static_cast<int>(EntryParts::Translations)) {
            for (const TTranslation* translation : *entry->Translations()) {
                line += " " + ToUtf8(translation->Language()->ID()) + "=" +
                        ToUtf8(translation->Translation());
            }
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace parvox::testing
