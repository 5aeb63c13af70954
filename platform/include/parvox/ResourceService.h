// Resources compiled into the application (see cmake/ParvoxResources.cmake): raw data, icons
// and strings, found through a replaceable host service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "parvox/HostService.h"
#include "parvox/Streams.h"
#include "parvox/SysUtils.h"

namespace parvox {

// A named resource does not exist; raised when opening raw data that is not there.
class EResNotFound : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// The name of a resource: a text or an integer identifier from 1 to 65535.
class TResourceName {
public:
    explicit TResourceName(String text) : value_(std::move(text)) {}
    explicit TResourceName(std::uint16_t id) : value_(id) {}

    // IsInteger(): true for an integer identifier.
    bool IsInteger() const { return std::holds_alternative<std::uint16_t>(value_); }
    // Text(): the text of a text name; empty for an integer identifier.
    String Text() const { return IsInteger() ? String() : std::get<String>(value_); }
    // Id(): the integer identifier; 0 for a text name.
    std::uint16_t Id() const { return IsInteger() ? std::get<std::uint16_t>(value_) : 0; }
    // ToString(): the text, or "#" and the decimal identifier; for messages and test names.
    String ToString() const;

    friend bool operator==(const TResourceName&, const TResourceName&) = default;

private:
    std::variant<String, std::uint16_t> value_;
};

// The resources of the running application. The host's service is immutable and may be used
// from any thread and from static initialisers.
class IResourceService {
public:
    virtual ~IResourceService() = default;

    // RawDataNames(): the names of all raw-data resources, in the order they were declared.
    virtual std::vector<TResourceName> RawDataNames() const = 0;
    // OpenRawData(): a read-only stream over the bytes of the first raw-data resource with this
    // exact name, without copying them; raises EResNotFound when there is none. The bytes stay
    // valid as long as the service does.
    virtual std::unique_ptr<TCustomMemoryStream> OpenRawData(const TResourceName& name) const = 0;
    // FindIcon(): the bytes (an .ico file) of the icon resource whose name equals `name`,
    // ignoring ASCII letter case; empty when there is none.
    virtual std::span<const std::byte> FindIcon(StringView name) const = 0;
    // FindString(): the text of the string resource with exactly this name; nullopt if none.
    virtual std::optional<String> FindString(StringView name) const = 0;
};

// HostResources(): the service in force: a test's override if one is installed, else the
// resources linked into this executable.
IResourceService& HostResources();

// Installs a service as HostResources() for the guard's lifetime, then restores the previous
// one (see ScopedHostService).
using ScopedResourceService = ScopedHostService<IResourceService>;

// LoadResString(): the string resource `name` of HostResources(); empty when there is none.
String LoadResString(StringView name);

}  // namespace parvox
