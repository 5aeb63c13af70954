// parvox text: a project file as UTF-8 lines, for reading, grep and git's textconv.
#include <ostream>

#include "Command.h"
#include "Errors.h"
#include "Printable.h"
#include "ProjectFiles.h"

namespace parvox::tool {

namespace {

// What `parvox text --help` prints, beside the options it describes.
constexpr std::string_view kHelp =
    "usage: parvox text FILE\n"
    "\n"
    "Prints the project text in FILE as UTF-8, one line for each line of the file\n"
    "(each CR LF ends one), ending with LF. The file need not read as a project.\n"
    "Control characters, a lone CR or LF, bidirectional marks and broken surrogates\n"
    "are written as \\uXXXX (CR, LF and tab as \\r, \\n and \\t), a lone last byte\n"
    "as \\xNN, so each line printed is one line of the file.\n"
    "\n"
    "As git's text conversion for projects, so that 'git diff' shows their lines:\n"
    "  git config diff.parvox.textconv \"parvox text\"\n"
    "  echo '*.lng binary diff=parvox' >> .gitattributes\n"
    "\n"
    "Exit status: 0, or 2 on a usage error or a file that cannot be opened.\n";

int RunText(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    if (int status = FileArguments("text", args, files, err); status != kExitOk) return status;
    if (files.size() > 1) {
        return UsageError("text", "only one FILE, got '" + PrintableUtf8(files[1]) + "' too", err);
    }
    TMemoryStream stream;
    if (!LoadProjectFile("text", files[0], stream, err)) return kExitUsage;

    // The file's own lines, as the reader counts them: each CR LF ends one. Whatever else the
    // text holds (a lone CR or LF, controls, U+0000, broken surrogates) is spelled out by
    // Printable, so a line printed is a line of the file and nothing can reach the terminal.
    const auto* bytes = reinterpret_cast<const unsigned char*>(stream.Memory());
    const size_t size = static_cast<size_t>(stream.Size());
    String line;
    std::string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (unit == u'\n' && !line.empty() && line.back() == u'\r') {
            line.pop_back();
            text += Printable(line);
            text += '\n';
            line.clear();
            if (text.size() >= 64 * 1024) {
                out << text;
                text.clear();
            }
            continue;
        }
        line += unit;
    }
    text += Printable(line);
    if (size % 2 != 0) {
        // A lone last byte is no UTF-16 code unit; shown so that a diff still sees it.
        static const char kHex[] = "0123456789ABCDEF";
        text += "\\x";
        text += kHex[bytes[size - 1] >> 4];
        text += kHex[bytes[size - 1] & 15];
    }
    if (!line.empty() || size % 2 != 0) text += '\n';
    out << text;
    return out ? kExitOk : kExitFailure;
}

}  // namespace

extern const Command kTextCommand{"text", "print a project file as UTF-8 lines (for git diff)",
                                  kHelp, RunText};

}  // namespace parvox::tool
