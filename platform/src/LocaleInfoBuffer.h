// How both locale services hand a name to GetLocaleInfo()'s caller.
#pragma once

#include <cstring>
#include <string>

namespace parvox::detail {

// DeliverLocaleInfo(): copies `text` and its zero into the caller's buffer when both fit, as
// the Windows call does; the count written, or 0 (the buffer untouched) for an empty text, no
// buffer or too small a one.
inline int DeliverLocaleInfo(const std::string& text, char* buffer, int size) {
    if (text.empty() || buffer == nullptr) return 0;
    const int needed = static_cast<int>(text.size()) + 1;
    if (size < needed) return 0;
    std::memcpy(buffer, text.c_str(), static_cast<size_t>(needed));
    return needed;
}

}  // namespace parvox::detail
