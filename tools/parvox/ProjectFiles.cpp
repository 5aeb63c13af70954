#include "ProjectFiles.h"

#include <cstdio>
#include <ostream>

#include <unicode/utf8.h>

#include "Command.h"
#include "Errors.h"

namespace parvox::tool {

int FileArguments(std::string_view command, const std::vector<std::string>& args,
                  std::vector<std::string>& files, std::ostream& err) {
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return UsageError(command, "unknown option '" + arg + "'", err);
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) return UsageError(command, "missing FILE", err);
    return kExitOk;
}

bool LoadProjectFile(std::string_view command, const std::string& file, TMemoryStream& stream,
                     std::ostream& err) {
    try {
        stream.LoadFromFile(file);
        return true;
    } catch (const Exception& e) {
        err << "parvox " << command << ": " << PrintableError(e) << "\n";
        return false;
    }
}

namespace {

// Whether `bytes` is well-formed UTF-8, by ICU's decoder: no stray continuation byte, no
// overlong form, no surrogate, nothing above U+10FFFF, no sequence cut short.
bool IsUtf8(const unsigned char* bytes, size_t n) {
    const auto* text = reinterpret_cast<const uint8_t*>(bytes);
    const auto length = static_cast<std::int64_t>(n);
    std::int64_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(text, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace

std::string_view ForeignEncoding(TCustomMemoryStream& stream) {
    const std::int64_t size = stream.Size();
    if (stream.Memory() == nullptr || size <= 0) return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(stream.Memory());
    const auto n = static_cast<size_t>(size);
    if (n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return {};
    if (n >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return "UTF-16BE";
    if (n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return "UTF-8";
    // ASCII characters, which every project's keys are, have their zero byte second in
    // UTF-16LE and first in UTF-16BE; UTF-8 has none.
    size_t evenZeros = 0, oddZeros = 0;
    for (size_t i = 0; i < n; ++i) {
        if (bytes[i] == 0) ++(i % 2 == 0 ? evenZeros : oddZeros);
    }
    if (evenZeros > 2 * oddZeros) return "UTF-16BE";
    if (evenZeros + oddZeros == 0 && IsUtf8(bytes, n)) return "UTF-8";
    return {};
}

}  // namespace parvox::tool
