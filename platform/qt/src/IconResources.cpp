/*
 * Fills a TIcon from the host icon resource of that name. It returns false, leaving the icon
 * untouched, when none exists.
 */
#include "parvox/qt/IconResources.h"

#include "parvox/ResourceService.h"

namespace parvox {

bool LoadIconResource(TIcon& icon, StringView name) {
    std::span<const std::byte> bytes = HostResources().FindIcon(name);
    if (bytes.empty()) return false;
    icon.LoadFromBytes(bytes.data(), bytes.size());
    return true;
}

}  // namespace parvox
