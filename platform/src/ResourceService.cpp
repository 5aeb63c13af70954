/*
 * Finds the resources that objects of this executable put into a linker section as tables of
 * entries, and serves them through IResourceService. The section holds pointers to tables;
 * FindEntry walks every valid table in link order and hands each entry to a predicate, stopping at
 * the first match. Each lookup method is such a predicate, choosing entries by kind and then by id
 * or name. HostResources returns an installed override when there is one, else one shared
 * LinkedResourceService.
 */
#include "parvox/ResourceService.h"

#include <string_view>

#include "parvox/ResourceTable.h"

// Defined by the linker around PARVOX_RESOURCE_SECTION when some object of this executable
// has it. Weak, so that a program without resources links and has none; hidden, so that each
// module reads its own.
extern "C" {
extern const void* const __start_parvox_resources[] __attribute__((weak, visibility("hidden")));
extern const void* const __stop_parvox_resources[] __attribute__((weak, visibility("hidden")));
}

namespace parvox {

namespace {

using resource_table::Kind;
using ResourceEntry = resource_table::Entry;
using ResourceTable = resource_table::Table;

std::span<const std::byte> Bytes(const ResourceEntry& e) {
    return {reinterpret_cast<const std::byte*>(e.data), e.size};
}

String NameOf(const ResourceEntry& e) {
    return FromUtf8(std::string_view(e.name, e.nameSize));
}

// Calls `visit` for every entry of the section in link order until it returns true.
template <typename Visit>
const ResourceEntry* FindEntry(Visit&& visit) {
    const void* const* begin = __start_parvox_resources;
    const void* const* end = __stop_parvox_resources;
    // With no object defining the section, the weak symbols resolve to null and there is nothing
    // to walk.
    if (begin == nullptr || end == nullptr) return nullptr;
    for (const void* const* p = begin; p != end; ++p) {
        // Zero padding between the pointers of different objects reads as null.
        auto* table = static_cast<const ResourceTable*>(*p);
        // A table whose magic or version differs is skipped, not read, since its layout may not be
        // the one this code expects.
        if (table == nullptr || table->magic != resource_table::kMagic ||
            table->version != resource_table::kVersion) {
            continue;
        }
        for (std::size_t i = 0; i < table->count; ++i) {
            // The first match wins, so with a duplicate name or id the entry linked earliest is
            // the one returned.
            if (visit(table->entries[i])) return &table->entries[i];
        }
    }
    return nullptr;
}

class LinkedResourceService final : public IResourceService {
public:
    std::vector<TResourceName> RawDataNames() const override {
        std::vector<TResourceName> names;
        // The visitor always returns false, so every entry of every table is visited and
        // duplicates appear as often as they occur.
        FindEntry([&](const ResourceEntry& e) {
            if (e.kind == Kind::RawData) {
                // An entry without a name is known by its integer id, narrowed here to 16 bits.
                names.push_back(e.name == nullptr ? TResourceName(static_cast<std::uint16_t>(e.id))
                                                  : TResourceName(NameOf(e)));
            }
            return false;
        });
        return names;
    }

    std::unique_ptr<TCustomMemoryStream> OpenRawData(const TResourceName& name) const override {
        const ResourceEntry* found = FindEntry([&](const ResourceEntry& e) {
            if (e.kind != Kind::RawData) return false;
            // Integer names match only unnamed entries, and text names only named ones, compared
            // exactly.
            if (name.IsInteger()) return e.name == nullptr && e.id == name.Id();
            return e.name != nullptr && NameOf(e) == name.Text();
        });
        if (found == nullptr) {
            throw EResNotFound(u"Resource " + name.ToString() + u" not found");
        }
        return std::make_unique<TReadOnlyMemoryStream>(found->data,
                                                       static_cast<std::int64_t>(found->size));
    }

    std::span<const std::byte> FindIcon(StringView name) const override {
        const ResourceEntry* found = FindEntry([&](const ResourceEntry& e) {
            // Icon names, unlike string and raw-data names, match regardless of ASCII case.
            return e.kind == Kind::Icon && SameTextAscii(NameOf(e), name);
        });
        return found ? Bytes(*found) : std::span<const std::byte>();
    }

    std::optional<String> FindString(StringView name) const override {
        const ResourceEntry* found = FindEntry(
            [&](const ResourceEntry& e) { return e.kind == Kind::String && NameOf(e) == name; });
        if (found == nullptr) return std::nullopt;
        // The entry's bytes are decoded as UTF-8 up to its stored size.
        return FromUtf8(std::string_view(reinterpret_cast<const char*>(found->data), found->size));
    }
};

}  // namespace

IResourceService& HostResources() {
    // An override takes precedence; otherwise the static service is built on the first call and
    // reused after.
    if (IResourceService* service = HostServiceOverride<IResourceService>()) return *service;
    static LinkedResourceService linked;
    return linked;
}

}  // namespace parvox
