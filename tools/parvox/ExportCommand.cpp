// parvox export: one language of a project as a PO or XLIFF file for translators.
#include <unistd.h>

#include <memory>
#include <optional>
#include <ostream>

#include "Command.h"
#include "Errors.h"
#include "Exchange.h"
#include "ExchangeArguments.h"
#include "Options.h"
#include "OutputFile.h"
#include "PoFormat.h"
#include "Printable.h"
#include "ProjectFiles.h"
#include "XliffFormat.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ExchangeFormat format = ExchangeFormat::None;
    std::optional<std::string> output;
    bool force = false;
    std::vector<std::string> positional;
    if (int status = ExchangeArguments("export", args, format, positional, err,
                                       OutputOptions(output, force));
        status != kExitOk) {
        return status;
    }
    if (positional.size() != 2) return UsageError("export", "expected LANG and PROJECT", err);
    TLanguage* language = ArgumentLanguage("export", positional[0], err);
    if (language == nullptr) return kExitUsage;
    const std::string& file = positional[1];

    TMemoryStream stream;
    if (!LoadProjectFile("export", file, stream, err)) return kExitUsage;
    std::string text;
    try {
        std::unique_ptr<TProject> project = std::make_unique<TProject>(stream);
        stream.Clear();
        const ExchangeCatalogue catalogue = ExportCatalogue(*project, *language);
        project.reset();
        text = format == ExchangeFormat::Po ? WritePo(catalogue) : WriteXliff(catalogue);
    } catch (const std::exception& e) {
        err << "parvox export: " << PrintableUtf8(file) << ": " << PrintableError(e) << "\n";
        return kExitFailure;
    }
    const std::string path = output && !output->empty() ? *output : std::string(kStandardOutput);
    if (path == kStandardOutput && ::isatty(STDOUT_FILENO)) {
        // Texts come from sources and translators: on a terminal they are shown as every other
        // command shows text, a line at a time. A file or a pipe gets the exact bytes.
        out << PrintableLines(text);
        return kExitOk;
    }
    try {
        WriteOutputFile(path, text, force, out);
    } catch (const std::exception& e) {
        err << "parvox export: " << WriteError(e) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace parvox::tool
