#include "ProjectFiles.h"

#include <cstdio>
#include <ostream>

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

// Whether `bytes` is well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF, no sequence cut short.
bool IsUtf8(const unsigned char* bytes, size_t n) {
    size_t i = 0;
    while (i < n) {
        const unsigned c = bytes[i];
        size_t more = 0;
        unsigned low = 0x80, high = 0xBF;  // the range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (n - i <= more) return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high) return false;
        for (size_t k = 2; k <= more; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) return false;
        }
        i += more + 1;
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
