// Icon resources of the application, decoded for the Qt controls.
#pragma once

#include "parvox/SysUtils.h"
#include "parvox/qt/Graphics.h"

namespace parvox {

// LoadIconResource(): loads the icon resource whose name equals `name` (ASCII case ignored)
// from HostResources() into `icon`; false, leaving `icon` alone, when there is none. Raises
// Exception when the resource holds no decodable image.
bool LoadIconResource(TIcon& icon, StringView name);

}  // namespace parvox
