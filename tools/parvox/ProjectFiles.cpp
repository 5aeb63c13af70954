#include "ProjectFiles.h"

#include <cstdio>
#include <ostream>

#include "Command.h"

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
        err << "parvox " << command << ": " << e.what() << "\n";
        return false;
    }
}

void ForEachProjectLine(TCustomMemoryStream& stream,
                        const std::function<void(StringView line, int lineNo)>& onLine) {
    const std::byte* bytes = stream.Memory();
    const std::int64_t size = stream.Size();
    const size_t units = bytes == nullptr || size <= 0 ? 0 : static_cast<size_t>(size / 2);
    String text(units, u'\0');
    for (size_t i = 0; i < units; ++i) {
        text[i] = static_cast<char16_t>(std::to_integer<unsigned>(bytes[2 * i]) |
                                        std::to_integer<unsigned>(bytes[2 * i + 1]) << 8);
    }
    size_t start = !text.empty() && text[0] == u'\uFEFF' ? 1 : 0;
    int lineNo = 1;
    while (start < text.size()) {
        size_t end = text.find(u"\r\n", start);
        if (end == String::npos) end = text.size();
        StringView line(text.data() + start, end - start);
        line = line.substr(0, line.find(u'\0'));
        if (end > start) onLine(line, lineNo);
        start = end + 2;
        ++lineNo;
    }
}

std::string QuoteText(StringView text) {
    String quoted = u"'";
    for (char16_t c : text) {
        if (c == u'\r') {
            quoted += u"\\r";
        } else if (c == u'\n') {
            quoted += u"\\n";
        } else if (c == u'\t') {
            quoted += u"\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            quoted += FromUtf8(buffer);
        } else {
            quoted += c;
        }
    }
    quoted += u"'";
    return ToUtf8(quoted);
}

}  // namespace parvox::tool
