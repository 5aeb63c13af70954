/*
 * Builds one list per index of every translation's text hash, record and text position, sorted by
 * hash and then record. Lookups binary-search the hash and then compare full texts. The plain
 * index is searched before the extended one, whose context-free records are dropped at
 * construction as duplicates of plain ones.
 */
#include "TextOrigins.h"

#include <algorithm>
#include <tuple>

namespace parvox::detail {

TextOrigins::TextOrigins(const ProjectIndex& plain, const ProjectIndex& extended)
    : plain_(plain),
      extended_(extended),
      plainTexts_(Collect(plain)),
      extendedTexts_(Collect(extended)) {
    // A context-free plural entry is in both indexes; the plain one answers for it.
    std::erase_if(extendedTexts_,
                  [this](const Text& t) { return extended_.Key(t.record).context.empty(); });
}

std::vector<TextOrigins::Text> TextOrigins::Collect(const ProjectIndex& index) {
    std::vector<Text> texts;
    index.ForEachTranslation([&](std::uint32_t record, std::uint32_t textAt) {
        texts.push_back(Text{IndexHash(index.TextAt(textAt)), record, textAt});
    });
    // Records lie in the arena in project order.
    std::sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) {
        return std::tie(a.hash, a.record) < std::tie(b.hash, b.record);
    });
    texts.shrink_to_fit();
    return texts;
}

std::optional<ProjectIndex::RecordKey> TextOrigins::Find(std::uint64_t hash,
                                                         StringView text) const {
    if (auto found = FindIn(plain_, plainTexts_, hash, text)) return found;
    return FindIn(extended_, extendedTexts_, hash, text);
}

std::optional<ProjectIndex::RecordKey> TextOrigins::FindIn(const ProjectIndex& index,
                                                           const std::vector<Text>& texts,
                                                           std::uint64_t hash,
                                                           StringView text) const {
    // This lands on the first entry with this hash; an absent hash yields the end or a larger
    // hash, and so nullopt.
    auto at = std::lower_bound(texts.begin(), texts.end(), hash,
                               [](const Text& t, std::uint64_t h) { return t.hash < h; });
    // Different texts can share a hash, so the full text decides, scanning on through the run of
    // equal hashes.
    for (; at != texts.end() && at->hash == hash; ++at) {
        if (index.TextAt(at->textAt) == text) return index.Key(at->record);
    }
    return std::nullopt;
}

}  // namespace parvox::detail
