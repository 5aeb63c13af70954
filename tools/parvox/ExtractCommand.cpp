// parvox extract: the texts that C++ sources pass to the translation calls, merged into a
// project that keeps every translation it has.
#include <deque>
#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "Command.h"
#include "Errors.h"
#include "Options.h"
#include "OutputFile.h"
#include "Printable.h"
#include "ProjectEdit.h"
#include "ProjectFiles.h"
#include "ProjectSave.h"
#include "SourceScan.h"
#include "parvox/ClassContexts.h"
#include "parvox/LanguageObjects.h"
#include "parvox/OccurrenceIndex.h"

namespace parvox::tool {

namespace {

struct ExtractArguments {
    std::string project;
    std::vector<std::string> sources;
    std::string name;
    bool hasName = false;
    std::string languages;
    bool hasLanguages = false;
    bool prune = false;
    bool force = false;
    ScanOptions scan;
};

int ParseArguments(const std::vector<std::string>& args, ExtractArguments& parsed,
                   std::ostream& err) {
    std::vector<std::string> files;
    const ArgumentOption option = [&](const std::vector<std::string>& all, size_t& i,
                                      std::string& error) {
        std::string value;
        bool missing = false;
        if (all[i] == "--qt") {
            parsed.scan.qt = true;
        } else if (all[i] == "--gettext") {
            parsed.scan.gettext = true;
        } else if (all[i] == "--prune") {
            parsed.prune = true;
        } else if (ForceOption(parsed.force)(all, i, error)) {
            // --force: taken
        } else if (OptionValue(all, i, "--name", "", value, missing)) {
            if (missing) error = "--name needs a value";
            parsed.name = value;
            parsed.hasName = true;
        } else if (OptionValue(all, i, "--languages", "", value, missing)) {
            if (missing) error = "--languages needs a value";
            parsed.languages = value;
            parsed.hasLanguages = true;
        } else if (OptionValue(all, i, "--keyword", "-k", value, missing)) {
            if (missing || value.empty() || value[0] == '-') {
                error = "--keyword needs a keyword (e.g. Tr or Tr:2)";
            }
            parsed.scan.keywords.push_back(value);
        } else {
            return false;
        }
        return true;
    };
    if (int status = SplitArguments("extract", args, files, err, option); status != kExitOk) {
        return status;
    }
    if (files.empty()) return UsageError("extract", "missing PROJECT", err);
    if (files.size() < 2) return UsageError("extract", "missing SOURCE", err);
    parsed.project = files[0];
    parsed.sources.assign(files.begin() + 1, files.end());
    return kExitOk;
}

// The languages of "en,de,fr" from the catalogue, in that order; false after reporting.
bool ParseLanguages(const std::string& list, TLanguageList& languages, std::ostream& err) {
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string id = list.substr(start, comma - start);
        TLanguage* language = LanguageList->FindLanguage(FromUtf8(id));
        if (language == nullptr) {
            UsageError("extract",
                       "language '" + PrintableUtf8(id) +
                           "' is not in the host's catalogue (see 'parvox languages')",
                       err);
            return false;
        }
        if (languages.IndexOf(language) >= 0) {
            UsageError("extract", "language '" + PrintableUtf8(id) + "' is listed twice", err);
            return false;
        }
        languages.Add(language);
        start = comma + 1;
    }
    return true;
}

// An entry's text as the sources name it: its context and its source text.
struct TextKey {
    StringView context;
    StringView text;
    bool operator==(const TextKey&) const = default;
};
struct TextKeyHash {
    size_t operator()(const TextKey& key) const {
        const size_t h = std::hash<StringView>{}(key.context);
        return h ^ (std::hash<StringView>{}(key.text) + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2));
    }
};

// An occurrence's file name is written as it is and read back split at ":" and blanks, with
// double quotes taken as quoting.
bool Recordable(const std::string& file) {
    for (const char c : file) {
        if (static_cast<unsigned char>(c) <= ' ' || c == ':' || c == '"') return false;
    }
    return !file.empty();
}

std::string Place(const std::vector<std::string>& files, const SourcePlace& place) {
    return PrintableUtf8(files[place.file]) + ":" + std::to_string(place.line);
}

// A text as the report names it: quoted, with its context when it has one.
std::string Described(const String& text, const String& context) {
    std::string described = QuoteText(text);
    if (!context.empty()) described += " in context " + QuoteText(context);
    return described;
}

// What `parvox extract --help` prints, beside the options it describes.
constexpr std::string_view kHelp =
    "usage: parvox extract [OPTIONS] PROJECT SOURCE...\n"
    "\n"
    "Finds the string literals that the C++ SOURCE files pass to TranslateString\n"
    "(with --qt also to tr, QT_TR_NOOP, QT_TRANSLATE_NOOP and translate; with\n"
    "--gettext to gettext, ngettext, pgettext, npgettext and their kin), using GNU\n"
    "xgettext, and merges them into PROJECT:\n"
    "  - a text is its context and source text: tr(s, disambiguation) and\n"
    "    pgettext(context, s) give the context, which the entry keeps (an empty one\n"
    "    is none); Qt's class is not known and is not kept, and an entry whose\n"
    "    context names a class as Qt's files do (\"Dialog|verb\", \"Dialog|\") is\n"
    "    the text of tr(s, \"verb\") (tr(s)) in any class;\n"
    "  - a call with a count (tr(s, c, n), ngettext(s, p, n)) makes the text plural\n"
    "    with its plural source; an entry that is plural stays so, with its forms;\n"
    "  - a text the project lacks becomes a new entry with empty translations;\n"
    "  - each entry found gets as occurrences the files and lines where it was found\n"
    "    (file names as given);\n"
    "  - an entry no longer found is kept and reported; --prune removes it.\n"
    "Translations are never changed. When PROJECT does not exist it is created with\n"
    "the languages of --languages, the first one primary. Each new text, each text\n"
    "no longer found and a summary are printed.\n"
    "\n"
    "The project is written through a temporary file renamed over it, and only when\n"
    "its text reads back as the same project; on any error it stays as it was. A\n"
    "project with a line the reader skips is refused (writing would lose the line).\n"
    "It is locked from the read to the write: another parvox run on it waits, and a\n"
    "change by a program that does not lock makes the write fail. Sources must be\n"
    "UTF-8.\n"
    "\n"
    "options:\n"
    "  --languages LIST  the new project's languages, e.g. en,de,fr\n"
    "  --name NAME       the new project's name (default: PROJECT's file name)\n"
    "  --prune           remove the entries whose text was not found\n"
    "  --qt              also Qt's translation calls\n"
    "  --gettext         also GNU gettext's calls (and _ and N_)\n"
    "  -k, --keyword K   one more xgettext keyword, with its arguments (e.g. Tr,\n"
    "                    Tr:2, Tr:1,2c for a context, Tr:1,2 for a plural source)\n"
    "  --force           replace a read-only project, or one with other hard links\n"
    "\n"
    "Exit status: 0 when the project was written, 1 when a file does not read or\n"
    "xgettext fails (nothing written), 2 on a usage error or a file that cannot be\n"
    "opened.\n";

int RunExtract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ExtractArguments parsed;
    if (int status = ParseArguments(args, parsed, err); status != kExitOk) return status;
    const std::string shown = PrintableUtf8(parsed.project);

    std::unique_ptr<TProject> project;
    std::unique_ptr<TLockedFile> locked;  // until the project is written
    if (int status = ReadInputs(
            "extract", err, [&] { locked = std::make_unique<TLockedFile>(parsed.project, true); });
        status != kExitOk) {
        return status;
    }
    if (locked->Exists()) {
        if (parsed.hasName || parsed.hasLanguages) {
            err << "parvox extract: " << shown
                << " exists: --name and --languages apply only to a new project\n";
        }
        const int status =
            ReadInputs("extract", err, [&] { project = ReadProjectToChange(*locked); });
        if (status != kExitOk) return status;
        locked->Content().Clear();
        ListLanguagesOnce(*project);
    } else {
        if (!parsed.hasLanguages) {
            return UsageError("extract",
                              shown +
                                  " does not exist: --languages (e.g. en,de,fr) names the "
                                  "languages of the new project, the first one primary",
                              err);
        }
        TLanguageList languages(false);
        if (!ParseLanguages(parsed.languages, languages, err)) return kExitUsage;
        const std::string name =
            parsed.hasName ? parsed.name : std::filesystem::path(parsed.project).stem().string();
        project = std::make_unique<TProject>(FromUtf8(name), &languages);
        project->SetPrimaryLanguage(languages[0]);
    }

    std::vector<FoundText> found;
    std::vector<std::string> messages;
    const int status = ReadInputs(
        "extract", err, [&] { found = ScanSources(parsed.sources, parsed.scan, messages); });
    if (status != kExitOk) return status;
    for (const std::string& message : messages) {
        err << "parvox extract: xgettext: " << PrintableUtf8(message) << "\n";
    }

    // The report is printed once the project is written: on failure nothing changed.
    std::ostringstream report;
    std::unordered_set<const TEntry*> seen;
    // The sources' names as occurrences hold them, once per file; empty for a name that an
    // occurrence cannot hold.
    std::vector<String> recorded(parsed.sources.size());
    std::vector<bool> unrecordable(parsed.sources.size(), false);
    for (size_t i = 0; i < parsed.sources.size(); ++i) {
        if (Recordable(parsed.sources[i])) recorded[i] = FromUtf8(parsed.sources[i]);
    }
    int added = 0;
    {  // the index and the map are freed before the project is written
        // Keyed by the entries' own names and contexts, which stay as they are.
        std::unordered_multimap<TextKey, TEntry*, TextKeyHash> byText;
        // Entries converted from Qt's files carry the class too ("Class|verb"), which the
        // sources' calls do not show: such an entry is the text of tr(s, "verb") in any class.
        std::unordered_multimap<TextKey, TEntry*, TextKeyHash> byClassText;
        std::deque<String> disambiguations;  // the keys' storage; a deque never moves them
        for (TEntry* entry : *project->Entries()) {
            byText.emplace(TextKey{entry->Context(), entry->Name()}, entry);
            if (auto parts = SplitClassContext(entry->Context())) {
                disambiguations.push_back(std::move(parts->disambiguation));
                byClassText.emplace(TextKey{disambiguations.back(), entry->Name()}, entry);
            }
        }
        const std::vector<TLanguage*> languages = project->DistinctLanguages();
        TOccurrenceIndex occurrences;
        std::vector<TEntry*> entries;
        // Room for every text to be new, at most a pointer per text more than needed: grown
        // by doubling, the list would hold up to as much again unused.
        project->Entries()->Reserve(project->Entries()->Count() + static_cast<int>(found.size()));
        for (FoundText& text : found) {
            entries.clear();
            for (const auto* index : {&byText, &byClassText}) {
                for (auto [at, end] = index->equal_range(TextKey{text.context, text.text});
                     at != end; ++at) {
                    entries.push_back(at->second);
                }
            }
            if (entries.empty()) {
                TEntry* entry = AddEntry(*project, text.text, languages);
                entry->SetContext(text.context);
                entries.push_back(entry);
                ++added;
                report << shown << ": new text " << Described(text.text, text.context);
                if (!text.places.empty())
                    report << " (" << Place(parsed.sources, text.places.front()) << ")";
                report << "\n";
            }
            for (TEntry* entry : entries) {
                seen.insert(entry);
                occurrences.Clear(*entry);
                // The forms a translator gave stay; only the sources' plural text is taken.
                if (text.plural) entry->SetPluralSource(text.pluralSource);
            }
            // A text and its places are freed once the project holds them.
            for (const SourcePlace& place : text.places) {
                const String& file = recorded[place.file];
                if (!file.empty()) {
                    for (TEntry* entry : entries) occurrences.Add(*entry, file, place.line, {});
                } else {
                    unrecordable[place.file] = true;
                }
            }
            text = FoundText();
        }
    }
    // Only the count is printed: the emptied texts are not kept through the save, whose
    // project text is the command's largest block.
    const size_t foundCount = found.size();
    std::vector<FoundText>().swap(found);
    // Each such file once, in name order.
    std::set<std::string> unrecordableFiles;
    for (size_t i = 0; i < unrecordable.size(); ++i) {
        if (unrecordable[i]) unrecordableFiles.insert(parsed.sources[i]);
    }
    for (const std::string& file : unrecordableFiles) {
        err << "parvox extract: " << PrintableUtf8(file)
            << ": its texts get no occurrence: a file name with a blank, ':' or '\"' does not "
               "read back from a project\n";
    }

    std::vector<int> gone;
    for (int i = 0; i < project->Entries()->Count(); ++i) {
        const TEntry* entry = project->Entries()->Items(i);
        if (seen.count(entry) != 0) continue;
        gone.push_back(i);
        report << shown << ": " << (parsed.prune ? "removed" : "no longer found, kept") << ": "
               << Described(entry->Name(), entry->Context()) << "\n";
    }
    if (parsed.prune) {
        for (auto i = gone.rbegin(); i != gone.rend(); ++i) RemoveEntry(*project, *i);
    }
    std::unordered_set<const TEntry*>().swap(seen);

    try {
        SaveProjectFile(std::move(project), *locked, parsed.force);
    } catch (const std::exception& e) {
        err << "parvox extract: " << WriteError(e) << "\n";
        return kExitFailure;
    }
    out << report.str();
    out << shown << ": " << foundCount << (foundCount == 1 ? " text" : " texts") << " found in "
        << parsed.sources.size() << (parsed.sources.size() == 1 ? " file" : " files") << ", "
        << added << " new, " << gone.size() << " no longer found"
        << (gone.empty()   ? ""
            : parsed.prune ? " (removed)"
                           : " (kept; --prune removes them)")
        << "\n";
    return kExitOk;
}

}  // namespace

extern const Command kExtractCommand{"extract", "collect the texts of C++ sources into a project",
                                     kHelp, RunExtract};

}  // namespace parvox::tool
