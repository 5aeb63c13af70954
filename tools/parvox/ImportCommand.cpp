// parvox import: translators' work from a PO or XLIFF file into one language of a project.
#include <memory>
#include <ostream>

#include "Command.h"
#include "Errors.h"
#include "Exchange.h"
#include "ExchangeArguments.h"
#include "OutputFile.h"
#include "PoFormat.h"
#include "Printable.h"
#include "ProjectFiles.h"
#include "ProjectSave.h"
#include "XliffFormat.h"
#include "parvox/InputFile.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

namespace {

// ReadBounded(): the bytes of `path` ("-": standard input), at most one more than
// kMaxExchangeFileBytes, so that the reader refuses a larger file without holding it. Raises
// EFOpenError naming the file when it cannot be opened, EReadError when it cannot be read.
std::string ReadBounded(const std::string& path) {
    TInputFile in(path, true);
    std::string bytes;
    // A file's size known, the text is held in one block of its size: grown by doubling, it
    // would leave up to as much again unused while the file is read and parsed.
    if (in.Size() > 0) {
        bytes.reserve(static_cast<size_t>(
            std::min<std::int64_t>(in.Size(), std::int64_t{kMaxExchangeFileBytes} + 1)));
    }
    char buffer[1 << 16];
    while (bytes.size() <= kMaxExchangeFileBytes) {
        const size_t n = in.Read(buffer, sizeof buffer);
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    return bytes;
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ExchangeFormat format = ExchangeFormat::None;
    ImportOptions importOptions;
    bool force = false;
    std::vector<std::string> positional;
    const ArgumentOption forceOption = ForceOption(force);
    const ArgumentOption option = [&](const std::vector<std::string>& all, size_t& i,
                                      std::string& error) {
        if (all[i] == "--add") {
            importOptions.add = true;
        } else if (all[i] == "--fuzzy") {
            importOptions.needsReview = true;
        } else {
            return forceOption(all, i, error);
        }
        return true;
    };
    if (int status = ExchangeArguments("import", args, format, positional, err, option);
        status != kExitOk) {
        return status;
    }
    if (positional.size() != 3) {
        return UsageError("import", "expected FILE, LANG and PROJECT", err);
    }
    const std::string& file = positional[0];
    const std::string& projectFile = positional[2];
    TLanguage* language = ArgumentLanguage("import", positional[1], err);
    if (language == nullptr) return kExitUsage;
    const std::string shownFile = PrintableUtf8(file == "-" ? "<stdin>" : file);

    std::string bytes;
    // Held until the project is written: another import into it waits and then reads what
    // this one wrote.
    std::unique_ptr<TLockedFile> locked;
    std::unique_ptr<TProject> project;
    const int status = ReadInputs("import", err, [&] {
        bytes = ReadBounded(file);
        locked = std::make_unique<TLockedFile>(projectFile);
        project = ReadProjectToChange(*locked);
        locked->Content().Clear();
    });
    if (status != kExitOk) return status;

    try {
        ImportReport report;
        {  // the catalogue is freed before the project is written
            ExchangeCatalogue catalogue = format == ExchangeFormat::Po
                                              ? ReadPo(bytes, shownFile)
                                              : ReadXliff(bytes, shownFile);
            bytes = std::string();
            // Where the file names its languages.
            const std::string where = FileLine(shownFile, catalogue.languageLine);
            if (!catalogue.targetLanguage.empty() &&
                !SameLanguage(catalogue.targetLanguage, language->ID())) {
                throw Exception(std::string_view(where + ": it holds translations into '" +
                                                 PrintableUtf8(catalogue.targetLanguage) +
                                                 "', not " + ToUtf8(language->ID())));
            }
            if (!catalogue.sourceLanguage.empty() &&
                !SameLanguage(catalogue.sourceLanguage, project->PrimaryLanguage()->ID())) {
                throw Exception(std::string_view(where + ": its source language is '" +
                                                 PrintableUtf8(catalogue.sourceLanguage) +
                                                 "', the project's primary language " +
                                                 ToUtf8(project->PrimaryLanguage()->ID())));
            }
            report = ApplyCatalogue(*project, *language, std::move(catalogue), importOptions);
        }
        PrintReport(report, shownFile, out);
        if (report.Changed()) {
            SaveProjectFile(std::move(project), *locked, force);
            out << PrintableUtf8(projectFile) << ": written\n";
        } else {
            out << PrintableUtf8(projectFile) << ": nothing changed, not written\n";
        }
    } catch (const std::exception& e) {
        err << "parvox import: " << WriteError(e) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace parvox::tool
