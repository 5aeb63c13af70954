// parvox merge: one project from several, the later projects' translations winning.
#include <optional>
#include <ostream>
#include <sstream>
#include <unordered_map>

#include "Command.h"
#include "Errors.h"
#include "Options.h"
#include "OutputFile.h"
#include "Printable.h"
#include "ProjectEdit.h"
#include "ProjectFiles.h"
#include "ProjectSave.h"
#include "parvox/LanguageObjects.h"
#include "parvox/OccurrenceIndex.h"

namespace parvox::tool {

namespace {

// Where each source text of the result came from, for the report of duplicates.
struct Origin {
    TEntry* entry;
    size_t lastInput;  // index of the last input that had the text so far
};

// Moves the occurrences of `from` to `into`, in order, each once.
void MoveOccurrences(TEntry& from, TEntry& into, TOccurrenceIndex& index) {
    TOccurenceList& list = *from.Occurences();
    // Taken from the end, where taking one moves none of the others, and added from the first.
    std::vector<std::unique_ptr<TOccurence>> taken;
    taken.reserve(static_cast<size_t>(list.Count()));
    while (list.Count() > 0) taken.push_back(list.Extract(list.Count() - 1));
    for (auto occurrence = taken.rbegin(); occurrence != taken.rend(); ++occurrence) {
        index.Add(into, std::move(*occurrence));
    }
}

// Frees the rest of what a merged entry of an input holds, so that the merge holds about one copy
// of the projects' texts rather than the inputs' and the result's.
void Release(TEntry& entry) {
    entry.Translations()->Clear();
    entry.SetName(String());
}

// Takes `from`'s translations that are not empty into `into` (adding no language: the result
// has every input's languages already); the IDs of those that changed it, comma-separated.
std::string TakeTranslations(const TEntry& from, TEntry& into) {
    std::string changed;
    for (const TTranslation* translation : *from.Translations()) {
        if (translation->Translation().empty()) continue;
        TTranslation* target = TranslationIn(into, translation->Language());
        if (target == nullptr || target->Translation() == translation->Translation()) continue;
        const bool replaced = !target->Translation().empty();
        target->SetTranslation(translation->Translation());
        if (!replaced) continue;
        if (!changed.empty()) changed += ", ";
        changed += ToUtf8(translation->Language()->ID());
    }
    return changed;
}

// What `parvox merge --help` prints, beside the options it describes.
constexpr std::string_view kHelp =
    "usage: parvox merge [--force] PROJECT... -o OUT\n"
    "\n"
    "Writes to OUT one project with every entry of the PROJECT files. The first\n"
    "project gives the name, primary language and options; the languages are all\n"
    "of theirs. When a source text is in several projects (or twice in one), its\n"
    "translations that are not empty are taken in order, so the later ones win,\n"
    "and its occurrences are joined. Each such duplicate is reported with the\n"
    "languages whose translation a later project replaced.\n"
    "\n"
    "OUT may be one of the PROJECT files. It is written through a temporary file\n"
    "renamed over it, only when its text reads back as the same project, and locked\n"
    "meanwhile. OUT \"-\" is standard output (the report then goes to standard\n"
    "error); a terminal is refused.\n"
    "\n"
    "options:\n"
    "  -o, --output OUT  the project to write\n"
    "  --force           replace a read-only OUT, or one with other hard links\n"
    "\n"
    "Exit status: 0 when OUT was written, 1 when a file does not read as a project\n"
    "or OUT cannot be written, 2 on a usage error or a file that cannot be opened.\n";

int RunMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> inputs;
    std::optional<std::string> output;
    bool force = false;
    if (int status = SplitArguments("merge", args, inputs, err, OutputOptions(output, force));
        status != kExitOk) {
        return status;
    }
    if (inputs.empty()) return UsageError("merge", "missing PROJECT", err);
    if (!output) return UsageError("merge", "missing -o OUT", err);

    // OUT is locked before the inputs are read, since it may be one of them.
    const bool toStandardOutput = *output == kStandardOutput;
    std::unique_ptr<TLockedFile> locked;
    if (!toStandardOutput) {
        const int status = ReadInputs(
            "merge", err, [&] { locked = std::make_unique<TLockedFile>(*output, true); });
        if (status != kExitOk) return status;
    }
    // Each input is read when its turn comes and freed once merged. OUT's bytes are kept for
    // as long as an input to come is OUT.
    size_t lastReadOfOut = 0;
    for (size_t p = 0; p < inputs.size() && locked; ++p) {
        if (locked->SameFile(inputs[p])) lastReadOfOut = p + 1;
    }
    if (lastReadOfOut == 0 && locked) locked->Content().Clear();
    const auto read = [&](size_t p) {
        std::unique_ptr<TProject> project;
        const int status = ReadInputs("merge", err, [&] {
            project = locked && locked->SameFile(inputs[p]) ? ReadProjectToChange(*locked)
                                                            : ReadProjectToChange(inputs[p]);
        });
        if (locked && p + 1 == lastReadOfOut) locked->Content().Clear();
        return std::pair{status, std::move(project)};
    };

    auto [status, project] = read(0);
    if (status != kExitOk) return status;
    // The first project gives the name, primary language and options; every input's
    // languages are added, in order of appearance, each once however often an input lists it.
    auto result = std::make_unique<TProject>(project->Name(), nullptr);
    result->SetPrimaryLanguage(project->PrimaryLanguage());
    result->SetImportDir(project->ImportDir());
    result->SetImportOpts(project->ImportOpts());
    result->IgnoreStrings()->Assign(*project->IgnoreStrings());
    result->IgnoreFiles()->Assign(*project->IgnoreFiles());

    std::ostringstream report;
    size_t duplicates = 0;
    {  // the index and the map are freed before the result is written
        TOccurrenceIndex occurrences;
        // Keyed by the result's own entry names, which stay as they are.
        std::unordered_map<StringView, Origin> byText;
        for (size_t p = 0; p < inputs.size(); ++p) {
            if (p > 0) {
                std::tie(status, project) = read(p);
                if (status != kExitOk) return status;
            }
            for (TLanguage* language : project->DistinctLanguages()) result->AddLanguage(language);
            const std::vector<TLanguage*> languages = result->DistinctLanguages();
            for (TEntry* entry : *project->Entries()) {
                auto found = byText.find(entry->Name());
                const bool duplicate = found != byText.end();
                if (!duplicate) {
                    TEntry* added = AddEntry(*result, entry->Name(), languages);
                    found = byText.emplace(added->Name(), Origin{added, p}).first;
                }
                Origin& origin = found->second;
                const size_t before = origin.lastInput;
                origin.lastInput = p;
                const std::string changed = TakeTranslations(*entry, *origin.entry);
                MoveOccurrences(*entry, *origin.entry, occurrences);
                if (duplicate) {
                    ++duplicates;
                    report << PrintableUtf8(inputs[p]) << ": " << QuoteText(entry->Name())
                           << (before == p ? " appears again in this project"
                                           : " is also in " + PrintableUtf8(inputs[before]));
                    if (changed.empty()) {
                        report << "; no translation changed\n";
                    } else {
                        report << "; its translations win for " << changed << "\n";
                    }
                }
                Release(*entry);
            }
            project.reset();
        }
    }
    const int entries = result->Entries()->Count();

    try {
        if (toStandardOutput) {
            TMemoryStream text;
            WriteProjectText(std::move(result), *output, text);
            WriteOutputFile(*output, Bytes(text), force, out);
        } else {
            SaveProjectFile(std::move(result), *locked, force);
        }
    } catch (const std::exception& e) {
        err << "parvox merge: " << WriteError(e) << "\n";
        return kExitFailure;
    }
    // With the project on standard output, the report goes with the other messages.
    (toStandardOutput ? err : out)
        << report.str() << PrintableUtf8(*output) << ": " << entries << " entries from "
        << inputs.size() << (inputs.size() == 1 ? " project" : " projects") << ", " << duplicates
        << (duplicates == 1 ? " duplicate" : " duplicates") << "\n";
    return kExitOk;
}

}  // namespace

extern const Command kMergeCommand{"merge", "make one project from several", kHelp, RunMerge};

}  // namespace parvox::tool
