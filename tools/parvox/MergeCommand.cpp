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
    std::vector<size_t> inputs;  // indexes of the inputs that have the text, in order
};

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

}  // namespace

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
    std::vector<std::unique_ptr<TProject>> projects;
    for (const std::string& input : inputs) {
        const int status = ReadInputs("merge", err, [&] {
            projects.push_back(locked && locked->SameFile(input) ? ReadProjectToChange(*locked)
                                                                 : ReadProjectToChange(input));
        });
        if (status != kExitOk) return status;
    }
    if (locked) locked->Content().Clear();

    // The first project gives the name, primary language and options; every input's
    // languages are added, in order of appearance, each once however often an input lists it.
    const TProject& first = *projects.front();
    TProject result(first.Name(), nullptr);
    result.SetPrimaryLanguage(first.PrimaryLanguage());
    result.SetImportDir(first.ImportDir());
    result.SetImportOpts(first.ImportOpts());
    result.IgnoreStrings()->Assign(*first.IgnoreStrings());
    result.IgnoreFiles()->Assign(*first.IgnoreFiles());
    for (const auto& project : projects) {
        for (TLanguage* language : project->DistinctLanguages()) result.AddLanguage(language);
    }
    const std::vector<TLanguage*> languages = result.DistinctLanguages();

    std::ostringstream report;
    TOccurrenceIndex occurrences;
    std::unordered_map<String, Origin> byText;
    size_t duplicates = 0;
    for (size_t p = 0; p < projects.size(); ++p) {
        for (const TEntry* entry : *projects[p]->Entries()) {
            auto [at, added] = byText.try_emplace(entry->Name(), Origin{nullptr, {}});
            Origin& origin = at->second;
            if (added) {
                origin.entry = AddEntry(result, entry->Name(), languages);
            }
            const bool duplicate = !origin.inputs.empty();
            origin.inputs.push_back(p);
            const std::string changed = TakeTranslations(*entry, *origin.entry);
            for (const TOccurence* occurence : *entry->Occurences()) {
                occurrences.Add(*origin.entry, occurence->Filename(), occurence->Line(),
                                occurence->Component());
            }
            if (!duplicate) continue;
            ++duplicates;
            const size_t before = origin.inputs[origin.inputs.size() - 2];
            report << PrintableUtf8(inputs[p]) << ": " << QuoteText(entry->Name())
                   << (before == p ? " appears again in this project"
                                   : " is also in " + PrintableUtf8(inputs[before]));
            if (changed.empty()) {
                report << "; no translation changed\n";
            } else {
                report << "; its translations win for " << changed << "\n";
            }
        }
    }

    try {
        if (toStandardOutput) {
            TMemoryStream text;
            WriteProjectText(result, *output, text);
            WriteOutputFile(*output, Bytes(text), force, out);
        } else {
            SaveProjectFile(result, *locked, force);
        }
    } catch (const std::exception& e) {
        err << "parvox merge: " << WriteError(e) << "\n";
        return kExitFailure;
    }
    // With the project on standard output, the report goes with the other messages.
    (toStandardOutput ? err : out)
        << report.str() << PrintableUtf8(*output) << ": " << result.Entries()->Count()
        << " entries from " << projects.size() << (projects.size() == 1 ? " project" : " projects")
        << ", " << duplicates << (duplicates == 1 ? " duplicate" : " duplicates") << "\n";
    return kExitOk;
}

}  // namespace parvox::tool
