// The resources of the module on Windows, as parvox_add_resources compiles them into its
// resource script: raw data as RCDATA, icons and strings as numbered PARVOXICON and
// PARVOXSTRING resources whose names are the PARVOXICONNAME and PARVOXSTRINGNAME resources of
// the same number.
#include <windows.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "WideText.h"
#include "parvox/ResourceService.h"

namespace parvox {

namespace {

constexpr const wchar_t* kIcon = L"PARVOXICON";
constexpr const wchar_t* kIconName = L"PARVOXICONNAME";
constexpr const wchar_t* kString = L"PARVOXSTRING";
constexpr const wchar_t* kStringName = L"PARVOXSTRINGNAME";

// The module that holds this code: the executable, or a DLL that links the library, each
// with its own resources.
HMODULE OwnModule() {
    static const HMODULE module = [] {
        HMODULE m = nullptr;
        GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&OwnModule), &m);
        return m;
    }();
    return module;
}

// The bytes of a resource, which stay mapped as long as the module is loaded; nullopt when
// there is none. A resource the system finds but cannot load is malformed, and says so.
std::optional<std::span<const std::byte>> Load(LPCWSTR name, LPCWSTR type,
                                               const TResourceName& shown) {
    HMODULE module = OwnModule();
    HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr) return std::nullopt;
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes == nullptr && size != 0) {
        throw EResNotFound(u"Resource " + shown.ToString() + u" cannot be loaded (error " +
                           UIntToStr(GetLastError()) + u")");
    }
    return std::span<const std::byte>(static_cast<const std::byte*>(bytes), size);
}

// Every name of resources of `type`, in the system's order: named ones sorted by their
// capitals, then numbers in ascending order.
std::vector<TResourceName> NamesOf(LPCWSTR type) {
    std::vector<TResourceName> names;
    EnumResourceNamesW(
        OwnModule(), type,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) -> BOOL {
            auto* out = reinterpret_cast<std::vector<TResourceName>*>(list);
            if (IS_INTRESOURCE(name)) {
                out->emplace_back(static_cast<std::uint16_t>(reinterpret_cast<ULONG_PTR>(name)));
            } else {
                const String text = detail::FromSystemWide(name);
                out->push_back(TResourceName(text));
            }
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&names));
    return names;
}

String Utf8Text(std::span<const std::byte> bytes) {
    return FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The data of the numbered resource of `type` whose name resource (`nameType`) satisfies
// `matches`.
template <typename Match>
std::optional<std::span<const std::byte>> FindNamed(LPCWSTR type, LPCWSTR nameType,
                                                    Match&& matches) {
    for (const TResourceName& number : NamesOf(nameType)) {
        if (!number.IsInteger()) continue;
        const LPCWSTR id = MAKEINTRESOURCEW(number.Id());
        std::optional<std::span<const std::byte>> name = Load(id, nameType, number);
        if (name && matches(Utf8Text(*name))) return Load(id, type, number);
    }
    return std::nullopt;
}

class ModuleResourceService final : public IResourceService {
public:
    std::vector<TResourceName> RawDataNames() const override { return NamesOf(RawDataType()); }

    std::unique_ptr<TCustomMemoryStream> OpenRawData(const TResourceName& name) const override {
        std::optional<std::span<const std::byte>> bytes;
        if (name.IsInteger()) {
            bytes = Load(MAKEINTRESOURCEW(name.Id()), RawDataType(), name);
        } else {
            // The system finds names without regard to case; raw-data names are exact.
            const std::vector<TResourceName> names = RawDataNames();
            if (std::find(names.begin(), names.end(), name) != names.end()) {
                const std::wstring text = detail::ToSystemWide(name.Text());
                bytes = Load(text.c_str(), RawDataType(), name);
            }
        }
        if (!bytes) throw EResNotFound(u"Resource " + name.ToString() + u" not found");
        return std::make_unique<TReadOnlyMemoryStream>(bytes->data(),
                                                       static_cast<std::int64_t>(bytes->size()));
    }

    std::span<const std::byte> FindIcon(StringView name) const override {
        auto found =
            FindNamed(kIcon, kIconName, [&](const String& n) { return SameTextAscii(n, name); });
        return found.value_or(std::span<const std::byte>());
    }

    std::optional<String> FindString(StringView name) const override {
        auto found = FindNamed(kString, kStringName, [&](const String& n) { return n == name; });
        if (!found) return std::nullopt;
        return Utf8Text(*found);
    }

private:
    // RT_RCDATA is a narrow pointer in the headers unless UNICODE is defined.
    static LPCWSTR RawDataType() { return MAKEINTRESOURCEW(10); }
};

}  // namespace

IResourceService& HostResources() {
    if (IResourceService* service = HostServiceOverride<IResourceService>()) return *service;
    static ModuleResourceService module;
    return module;
}

}  // namespace parvox
