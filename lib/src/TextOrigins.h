// Which entry a translated text came from: the way back from a text a window shows to its
// source, for texts the application set already translated.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ProjectIndex.h"

namespace parvox::detail {

// Every translation of one loaded project, in every language, by its text. Built from the
// project's indexes (which it must not outlive) on first use: a program that never asks pays
// nothing for it.
class TextOrigins {
public:
    TextOrigins(const ProjectIndex& plain, const ProjectIndex& extended);

    // Find(): the key of an entry that translates some language's text as `text` (for an
    // entry with plural forms, its form for "other"), with `hash` == IndexHash(text); an entry
    // without a context before one with, then the first in project order. nullopt when no
    // entry does.
    std::optional<ProjectIndex::RecordKey> Find(std::uint64_t hash, StringView text) const;

private:
    struct Text {
        std::uint64_t hash;
        std::uint32_t record;
        std::uint32_t textAt;
    };
    std::optional<ProjectIndex::RecordKey> FindIn(const ProjectIndex& index,
                                                  const std::vector<Text>& texts,
                                                  std::uint64_t hash, StringView text) const;
    static std::vector<Text> Collect(const ProjectIndex& index);

    const ProjectIndex& plain_;
    const ProjectIndex& extended_;
    std::vector<Text> plainTexts_;     // by hash, then record (project order)
    std::vector<Text> extendedTexts_;  // the same for entries with a context
};

}  // namespace parvox::detail
