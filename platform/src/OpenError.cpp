// The message of a file that cannot be opened, on every host.
#include <string>

#include "parvox/InputFile.h"
#include "parvox/Streams.h"

namespace parvox {

void ThrowOpenError(const char* verb, const std::string& path, const std::string& reason) {
    std::string shown;
    for (char c : path) {
        if (c == '\0') {
            shown += "\\0";
        } else {
            shown += c;
        }
    }
    throw EFOpenError(std::string("Cannot ") + verb + " file '" + shown + "': " + reason);
}

}  // namespace parvox
