// parvox stats: how far each project is translated, per language.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>

#include "Command.h"
#include "ProjectFiles.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

namespace {

using Row = std::vector<std::string>;

// Whether `entry` has a translation in `language` by the model's rule: its first translation
// in that language is neither blank nor equal to the source text. The primary language never
// misses one (the source text is written in it, and an empty translation shows the source).
bool Translated(const TEntry& entry, const TLanguage* language, const TLanguage* primary) {
    if (language == primary) return true;
    for (const TTranslation* translation : *entry.Translations()) {
        if (translation->Language() != language) continue;
        return !IsBlank(translation->Translation()) && translation->Translation() != entry.Name();
    }
    return false;
}

std::string Share(int part, int whole) {
    if (whole == 0) return "-";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f%%", 100.0 * part / whole);
    return buffer;
}

void AddRows(const TProject& project, const std::string& file, std::vector<Row>& rows) {
    const int entries = project.Entries()->Count();
    std::vector<const TLanguage*> seen;
    for (const TLanguage* language : *project.Languages()) {
        // A language listed twice is one language.
        if (std::find(seen.begin(), seen.end(), language) != seen.end()) continue;
        seen.push_back(language);
        int translated = 0;
        for (const TEntry* entry : *project.Entries()) {
            if (Translated(*entry, language, project.PrimaryLanguage())) ++translated;
        }
        std::string id = ToUtf8(language->ID());
        if (language == project.PrimaryLanguage()) id += " (primary)";
        rows.push_back({file, ToUtf8(project.Name()), id, std::to_string(entries),
                        std::to_string(translated), Share(translated, entries)});
    }
}

// Columns padded to their widest cell; the numbers right-aligned.
void PrintTable(const std::vector<Row>& rows, std::ostream& out) {
    std::vector<size_t> widths(rows.front().size(), 0);
    for (const Row& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    for (const Row& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            const std::string pad(widths[i] - row[i].size(), ' ');
            if (i > 0) line += "  ";
            line += i >= 3 ? pad + row[i] : row[i] + pad;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << "\n";
    }
}

}  // namespace

int RunStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    if (int status = FileArguments("stats", args, files, err); status != kExitOk) return status;

    std::vector<Row> rows = {{"FILE", "PROJECT", "LANGUAGE", "ENTRIES", "TRANSLATED", "SHARE"}};
    bool ioError = false;
    bool readError = false;
    for (const std::string& file : files) {
        TMemoryStream stream;
        if (!LoadProjectFile("stats", file, stream, err)) {
            ioError = true;
            continue;
        }
        try {
            TProject project(stream);
            AddRows(project, file, rows);
        } catch (const Exception& e) {
            err << "parvox stats: " << file << ": cannot read: " << ToUtf8(e.Message()) << "\n";
            readError = true;
        }
    }
    if (rows.size() > 1) PrintTable(rows, out);
    if (ioError) return kExitUsage;
    return readError ? kExitFailure : kExitOk;
}

}  // namespace parvox::tool
