#include "parvox/ResourceService.h"

#include <atomic>
#include <string_view>

namespace parvox {

namespace {

// The layout that cmake/ParvoxResources.cmake writes; both sides must change together, and
// the version number with them.
struct ResourceEntry {
    std::uint32_t kind;
    std::uint32_t id;
    const char* name;
    std::size_t nameSize;
    const unsigned char* data;
    std::size_t size;
};

struct ResourceTable {
    std::uint32_t magic;
    std::uint32_t version;
    std::size_t count;
    const ResourceEntry* entries;
};

constexpr std::uint32_t kTableMagic = 0x52585650u;  // "PVXR"
constexpr std::uint32_t kTableVersion = 1;

enum ResourceKind : std::uint32_t { kRawData = 1, kIcon = 2, kString = 3 };

}  // namespace

}  // namespace parvox

// Defined by the linker when some object of this executable has the section. Weak, so that a
// program without resources links and has none; hidden, so that each module reads its own.
extern "C" {
extern const void* const __start_parvox_resources[] __attribute__((weak, visibility("hidden")));
extern const void* const __stop_parvox_resources[] __attribute__((weak, visibility("hidden")));
}

namespace parvox {

String TResourceName::ToString() const {
    if (!IsInteger()) return Text();
    String text(1, u'#');
    text += UIntToStr(Id());
    return text;
}

namespace {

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
    if (begin == nullptr || end == nullptr) return nullptr;
    for (const void* const* p = begin; p != end; ++p) {
        // Zero padding between the pointers of different objects reads as null.
        auto* table = static_cast<const ResourceTable*>(*p);
        if (table == nullptr || table->magic != kTableMagic || table->version != kTableVersion) {
            continue;
        }
        for (std::size_t i = 0; i < table->count; ++i) {
            if (visit(table->entries[i])) return &table->entries[i];
        }
    }
    return nullptr;
}

class LinkedResourceService final : public IResourceService {
public:
    std::vector<TResourceName> RawDataNames() const override {
        std::vector<TResourceName> names;
        FindEntry([&](const ResourceEntry& e) {
            if (e.kind == kRawData) {
                names.push_back(e.name == nullptr ? TResourceName(static_cast<std::uint16_t>(e.id))
                                                  : TResourceName(NameOf(e)));
            }
            return false;
        });
        return names;
    }

    std::unique_ptr<TCustomMemoryStream> OpenRawData(const TResourceName& name) const override {
        const ResourceEntry* found = FindEntry([&](const ResourceEntry& e) {
            if (e.kind != kRawData) return false;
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
            return e.kind == kIcon && SameTextAscii(NameOf(e), name);
        });
        return found ? Bytes(*found) : std::span<const std::byte>();
    }

    std::optional<String> FindString(StringView name) const override {
        const ResourceEntry* found = FindEntry(
            [&](const ResourceEntry& e) { return e.kind == kString && NameOf(e) == name; });
        if (found == nullptr) return std::nullopt;
        return FromUtf8(std::string_view(reinterpret_cast<const char*>(found->data), found->size));
    }
};

// Constant-initialised, so an override can be installed and read during static initialisation.
constinit std::atomic<IResourceService*> g_override{nullptr};

}  // namespace

IResourceService& HostResources() {
    if (IResourceService* s = g_override.load(std::memory_order_acquire)) return *s;
    static LinkedResourceService linked;
    return linked;
}

ScopedResourceService::ScopedResourceService(IResourceService& service)
    : previous_(g_override.exchange(&service, std::memory_order_acq_rel)) {}

ScopedResourceService::~ScopedResourceService() {
    g_override.store(previous_, std::memory_order_release);
}

String LoadResString(StringView name) {
    return HostResources().FindString(name).value_or(String());
}

}  // namespace parvox
