// A loaded project with its lookup index.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Inlined, so that hashing a short text costs no call and the package needs no extra library.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "HugePageAllocator.h"
#include "parvox/Project.h"

namespace parvox::detail {

// IndexHash(): the hash the index places texts by: a strong 64-bit hash of the text's code
// units with a seed chosen at random once per process. The entries' own Hash is public and
// weak (texts built from a few blocks all share it), so placing by it would let a crafted
// project turn every lookup into a scan.
std::uint64_t ProcessSeed();
inline std::uint64_t IndexHash(StringView text) {
    return XXH3_64bits_withSeed(text.data(), text.size() * sizeof(char16_t), ProcessSeed());
}

// Answers "what does this project translate `text` to in language column c" with two memory
// reads: a slot, then one compact record holding the source text and its translations side
// by side. Built once when the project is loaded; the manager never edits a project it holds.
class ProjectIndex {
public:
    explicit ProjectIndex(const TProject& project);

    // Column(): the column of `language`; -1 when no entry of the project has a translation
    // in it. Found by object, as the project's own languages are; another object (another
    // list's, or one the application made) is found by its ID, compared exactly.
    int Column(const TLanguage* language) const;

    // Lookup(): for the first entry (in entry order) whose source text is `text`, with
    // `hash` == IndexHash(text): its first translation in `column`, empty texts included.
    // nullopt when there is no such entry, or it has no translation in that column (or
    // column is -1).
    std::optional<StringView> Lookup(std::uint64_t hash, StringView text, int column) const;

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::size_t Start(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }
    static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash); }
    void Put(std::uint32_t length);
    std::uint32_t Get(std::size_t at) const {
        return static_cast<std::uint32_t>(arena_[at]) |
               (static_cast<std::uint32_t>(arena_[at + 1]) << 16);
    }
    // FindSlot(): the slot holding `text`, or the empty slot where it belongs.
    std::size_t FindSlot(std::uint64_t hash, StringView text) const;

    struct Slot {
        std::uint32_t tag = 0;     // low bits of the text's IndexHash
        std::uint32_t record = 0;  // offset into arena_ plus one; 0: empty slot
    };

    // Per column, its language: the first of the project's objects with that ID.
    std::vector<const TLanguage*> columns_;
    // Records: source length, source text, then per column a length (kNone: no
    // translation) and the text.
    std::vector<char16_t, HugePageAllocator<char16_t>> arena_;
    // Open addressing, linear probing, size a power of two.
    std::vector<Slot, HugePageAllocator<Slot>> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 63;
};

// What the manager keeps of a loaded project: its languages, its index and the column of the
// current language. The project itself is freed once indexed: the index holds every text the
// manager answers with, and keeping both would double the memory of every loaded project.
class LoadedProject {
public:
    // `project` was read against the catalogue, so its languages are the catalogue's objects
    // and are taken as they are: nothing is looked up by ID again.
    explicit LoadedProject(std::unique_ptr<TProject> project);

    // Languages(): the project's languages, each once, in the order first listed.
    const std::vector<TLanguage*>& Languages() const { return languages_; }
    const ProjectIndex& Index() const { return index_; }
    int column = -1;  // guarded by the manager's lock

private:
    std::vector<TLanguage*> languages_;
    ProjectIndex index_;
};

}  // namespace parvox::detail
