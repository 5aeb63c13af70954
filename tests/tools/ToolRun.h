// Running the parvox tool as users run it, in a directory of the test's, and reading the
// projects it writes as UTF-8 lines.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "parvox/SysUtils.h"

namespace parvox::testing {

struct ToolResult {
    int status = -1;  // the exit status; -1 when the tool did not exit normally
    std::string out, err;
};

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// RunTool(): `parvox ARGS` run by the shell in `dir` (ARGS as the shell reads them).
inline ToolResult RunTool(const std::filesystem::path& dir, const std::string& args) {
    const std::filesystem::path out = dir / ".tool.out";
    const std::filesystem::path err = dir / ".tool.err";
    const std::string command = "cd '" + dir.string() + "' && '" PARVOX_TOOL "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ToolResult result;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.out = Slurp(out);
    result.err = Slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

// ProjectLines(): a project file's UTF-16LE text as UTF-8, one item per CR LF-ended line.
inline std::vector<std::string> ProjectLines(const std::filesystem::path& file) {
    const std::string bytes = Slurp(file);
    String text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(u"\r\n", start)) != String::npos; start = end + 2) {
        lines.push_back(ToUtf8(StringView(text).substr(start, end - start)));
    }
    if (start < text.size()) lines.push_back(ToUtf8(StringView(text).substr(start)));
    return lines;
}

}  // namespace parvox::testing
