// A loaded project with its lookup index.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "parvox/Project.h"

namespace parvox::detail {

// Finds, in constant time, the first entry of a project with a given source text. Built once
// when the project is loaded; the manager never edits a project it holds.
class ProjectIndex {
public:
    explicit ProjectIndex(const TProject& project);

    // Find(): the first entry, in entry order, whose source text is `text` (whose hash is
    // `hash`); nullptr if none.
    const TEntry* Find(std::uint32_t hash, StringView text) const;

private:
    struct Slot {
        std::uint32_t hash = 0;
        const TEntry* entry = nullptr;  // nullptr: empty slot
    };

    // The text hash is weak in its low bits; spread it before picking the first slot.
    std::size_t Start(std::uint32_t hash) const {
        return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    std::vector<Slot> slots_;  // open addressing, linear probing, size a power of two
    std::size_t mask_ = 0;
    unsigned shift_ = 63;
};

// A project owned by the manager, with its index.
class LoadedProject {
public:
    explicit LoadedProject(std::unique_ptr<TProject> project)
        : project_(std::move(project)), index_(*project_) {}

    const TProject& Project() const { return *project_; }
    const ProjectIndex& Index() const { return index_; }

private:
    std::unique_ptr<TProject> project_;
    ProjectIndex index_;
};

}  // namespace parvox::detail
