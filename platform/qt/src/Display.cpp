#include "parvox/qt/Display.h"

#include <cstdlib>
#include <cstring>

namespace parvox {

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string NoDisplayReason(int argc, const char* const* argv) {
    if (Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return {};
    // Qt takes -platform NAME (or --platform) from the command line before the program does.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return {};
        }
    }
    return "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
           "QT_QPA_PLATFORM=offscreen runs it without one";
}

}  // namespace parvox
