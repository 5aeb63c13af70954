// A resource service that tests fill with any resources, to play an application module.
#pragma once

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "parvox/ResourceService.h"

namespace parvox::testing {

// Resources kept in memory, found the way the host's service finds them: raw data by exact
// name in the order added, icons ignoring ASCII case, strings exactly. Fill it before use;
// reading it from several threads at once is safe, changing it meanwhile is not.
class FakeResourceService : public IResourceService {
public:
    // AddRawData(): appends a raw-data resource holding a copy of `bytes`.
    FakeResourceService& AddRawData(TResourceName name, std::span<const std::byte> bytes) {
        rawData_.push_back({std::move(name), {bytes.begin(), bytes.end()}, false});
        return *this;
    }
    FakeResourceService& AddRawData(TResourceName name, std::string_view bytes) {
        return AddRawData(std::move(name), std::as_bytes(std::span(bytes)));
    }
    // AddUnopenableRawData(): appends a name that is listed but raises EResNotFound on opening.
    FakeResourceService& AddUnopenableRawData(TResourceName name) {
        rawData_.push_back({std::move(name), {}, true});
        return *this;
    }
    // AddIcon(): adds an icon resource holding a copy of `bytes`.
    FakeResourceService& AddIcon(String name, std::span<const std::byte> bytes) {
        icons_.push_back({std::move(name), {bytes.begin(), bytes.end()}});
        return *this;
    }
    FakeResourceService& AddIcon(String name, std::string_view bytes) {
        return AddIcon(std::move(name), std::as_bytes(std::span(bytes)));
    }
    // AddString(): adds a string resource.
    FakeResourceService& AddString(String name, String text) {
        strings_.emplace_back(std::move(name), std::move(text));
        return *this;
    }

    std::vector<TResourceName> RawDataNames() const override {
        std::vector<TResourceName> names;
        for (const RawData& r : rawData_) names.push_back(r.name);
        return names;
    }

    // The stream reads the fake's own copy; it stays valid while the fake lives.
    std::unique_ptr<TCustomMemoryStream> OpenRawData(const TResourceName& name) const override {
        auto it = std::find_if(rawData_.begin(), rawData_.end(),
                               [&](const RawData& r) { return r.name == name; });
        if (it == rawData_.end() || it->unopenable) {
            throw EResNotFound(u"Resource " + name.ToString() + u" not found");
        }
        return std::make_unique<TReadOnlyMemoryStream>(it->bytes.data(),
                                                       static_cast<std::int64_t>(it->bytes.size()));
    }

    std::span<const std::byte> FindIcon(StringView name) const override {
        for (const Icon& icon : icons_) {
            if (SameTextAscii(icon.name, name)) return icon.bytes;
        }
        return {};
    }

    std::optional<String> FindString(StringView name) const override {
        for (const auto& [key, text] : strings_) {
            if (key == name) return text;
        }
        return std::nullopt;
    }

private:
    // Each resource's bytes live in their own vector, which moves without reallocating when
    // the outer list grows, so spans and streams handed out stay valid.
    struct RawData {
        TResourceName name;
        std::vector<std::byte> bytes;
        bool unopenable;
    };
    struct Icon {
        String name;
        std::vector<std::byte> bytes;
    };
    std::vector<RawData> rawData_;
    std::vector<Icon> icons_;
    std::vector<std::pair<String, String>> strings_;
};

}  // namespace parvox::testing
