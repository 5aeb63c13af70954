// parvox stats: how far each project is translated, per language.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <unordered_map>

#include "Command.h"
#include "Errors.h"
#include "MissingRule.h"
#include "Printable.h"
#include "ProjectFiles.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

namespace {

using Row = std::vector<std::string>;

std::string Share(int part, int whole) {
    if (whole == 0) return "-";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f%%", 100.0 * part / whole);
    return buffer;
}

// A translation counts when an entry's first translation in that language is not missing by
// `rule` and, for a plural entry, has a form for every plural category of its language. The primary
// language never misses one (the source text is written in it, and an empty translation shows the
// source). One pass over each entry's translations, so a project with many languages costs entries
// x languages.
void AddRows(const TProject& project, const std::string& file, const MissingRule& rule,
             std::vector<Row>& rows) {
    const int entries = project.Entries()->Count();
    // A language listed twice is one language.
    std::vector<const TLanguage*> languages;
    std::unordered_map<const TLanguage*, size_t> number;
    for (const TLanguage* language : *project.Languages()) {
        if (number.try_emplace(language, languages.size()).second) languages.push_back(language);
    }
    std::vector<int> translated(languages.size(), 0);
    std::vector<int> lastEntry(languages.size(), -1);  // the last entry that counted the language
    for (int e = 0; e < entries; ++e) {
        const TEntry& entry = *(*project.Entries())[e];
        for (const TTranslation* translation : *entry.Translations()) {
            auto it = number.find(translation->Language());
            if (it == number.end() || lastEntry[it->second] == e) continue;
            lastEntry[it->second] = e;
            if (!rule.Missing(entry, *translation) && entry.MissingPluralForms(*translation) == 0) {
                ++translated[it->second];
            }
        }
    }
    for (size_t n = 0; n < languages.size(); ++n) {
        const TLanguage* language = languages[n];
        const bool primary = language == project.PrimaryLanguage();
        const int count = primary ? entries : translated[n];
        std::string id = Printable(language->ID());
        if (primary) id += " (primary)";
        rows.push_back({file, Printable(project.Name()), id, std::to_string(entries),
                        std::to_string(count), Share(count, entries)});
    }
}

// The width of UTF-8 text in characters (every byte that does not continue a character).
size_t Width(const std::string& text) {
    size_t width = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    }
    return width;
}

// Columns padded to their widest cell; the numbers right-aligned.
void PrintTable(const std::vector<Row>& rows, std::ostream& out) {
    std::vector<size_t> widths(rows.front().size(), 0);
    for (const Row& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
    }
    for (const Row& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            const std::string pad(widths[i] - Width(row[i]), ' ');
            if (i > 0) line += "  ";
            line += i >= 3 ? pad + row[i] : row[i] + pad;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << "\n";
    }
}

// What `parvox stats --help` prints, beside the options it describes.
constexpr std::string_view kHelp =
    "usage: parvox stats [--accept-identical[=IDS]] FILE...\n"
    "\n"
    "Prints a table with one row per project file (\"-\": standard input, named\n"
    "<stdin>) and language: the number of entries, how many have a translation in\n"
    "that language, and the share. A translation counts when it is not blank and\n"
    "differs from the source text, as for 'parvox check'; the primary language,\n"
    "marked \"(primary)\", never misses one.\n"
    "\n"
    "options:\n"
    "  --accept-identical       a translation equal to its source text counts, in\n"
    "                           every language\n"
    "  --accept-identical=IDS   the same in the languages listed, e.g. de,fr\n"
    "\n"
    "Exit status: 0 when every file was read, 1 when a file does not read as a\n"
    "project (reported on stderr), 2 on a usage error or a file that cannot be\n"
    "opened.\n";

int RunStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    MissingRule rule;
    auto option = [&](const std::string& arg, std::string& error) {
        return rule.TakeOption(arg, error);
    };
    if (int status = FileArguments("stats", args, files, err, option); status != kExitOk) {
        return status;
    }

    std::vector<Row> rows = {{"FILE", "PROJECT", "LANGUAGE", "ENTRIES", "TRANSLATED", "SHARE"}};
    bool ioError = false;
    bool readError = false;
    for (const std::string& path : files) {
        const std::string file = DisplayName(path);
        TMemoryStream stream;
        if (!LoadProjectFile("stats", path, stream, err)) {
            ioError = true;
            continue;
        }
        try {
            TProject project(stream);
            AddRows(project, file, rule, rows);
        } catch (const std::exception& e) {
            err << "parvox stats: " << file << ": cannot read: " << PrintableError(e) << "\n";
            if (std::string_view encoding = ForeignEncoding(stream); !encoding.empty()) {
                err << "parvox stats: " << file << ": not UTF-16LE text: it looks like " << encoding
                    << "\n";
            }
            readError = true;
        }
    }
    if (rows.size() > 1) PrintTable(rows, out);
    if (ioError) return kExitUsage;
    return readError ? kExitFailure : kExitOk;
}

}  // namespace

extern const Command kStatsCommand{"stats", "show how far projects are translated", kHelp,
                                   RunStats};

}  // namespace parvox::tool
