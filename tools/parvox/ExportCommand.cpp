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

namespace {

// What `parvox export --help` prints, beside the options it describes.
constexpr std::string_view kHelp =
    "usage: parvox export (--po | --xliff) [--force] [-o FILE] LANG PROJECT\n"
    "\n"
    "Writes the entries of PROJECT for translators into language LANG: one message\n"
    "per entry, in order, with the source text, the entry's translation in LANG\n"
    "(empty when it has none), its occurrences and their components.\n"
    "\n"
    "--po: a GNU gettext PO file (UTF-8) with a header naming the project\n"
    "(Project-Id-Version) and Language; occurrences as \"#:\" references (100 at\n"
    "most), components as \"#. component:\" comments. A translation whose line breaks\n"
    "at its start or end differ from the source text's is marked fuzzy (msgfmt\n"
    "--check refuses it otherwise). 'msgfmt --check' accepts the file.\n"
    "--xliff: an XLIFF 1.2 file, source-language the primary language,\n"
    "target-language LANG, states \"translated\" (with approved=\"yes\") and\n"
    "\"needs-translation\", occurrences as notes from \"parvox\".\n"
    "\n"
    "PO has one message per source text: an entry whose text an earlier entry\n"
    "already has, or whose text is empty, gets the context \"parvox #N\" (the N-th\n"
    "entry with that text) as msgctxt, and in XLIFF as resname; import reads it\n"
    "back, so each such entry keeps its own translation.\n"
    "\n"
    "options:\n"
    "  -o, --output FILE  write FILE (through a temporary file renamed over it)\n"
    "                     instead of standard output (\"-\")\n"
    "  --force            replace a read-only FILE, or one with other hard links\n"
    "\n"
    "On a terminal the file is shown with control characters and bidirectional\n"
    "marks written as \\uXXXX; a pipe or a file gets the exact bytes.\n"
    "\n"
    "Exit status: 0 when written, 1 when PROJECT does not read as a project or a\n"
    "text cannot be written in the format, 2 on a usage error or a file that cannot\n"
    "be opened.\n";

// Runs in a fixed order: parse the arguments, resolve LANG, read and parse PROJECT, build the
// catalogue, render PO or XLIFF text, then show it on a terminal or write it. Parse and conversion
// failures exit 1; usage errors and unopenable files exit 2.
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ExchangeFormat format = ExchangeFormat::None;
    std::optional<std::string> output;
    bool force = false;
    std::vector<std::string> positional;
    // OutputOptions() fills `output` and `force` from -o/--output and --force while
    // ExchangeArguments() takes the format.
    if (int status = ExchangeArguments("export", args, format, positional, err,
                                       OutputOptions(output, force));
        status != kExitOk) {
        return status;
    }
    // Exactly two words, in this order: positional[0] is LANG and positional[1] is PROJECT.
    if (positional.size() != 2) return UsageError("export", "expected LANG and PROJECT", err);
    TLanguage* language = ArgumentLanguage("export", positional[0], err);
    if (language == nullptr) return kExitUsage;
    const std::string& file = positional[1];

    TMemoryStream stream;
    // A project file that cannot be loaded is a usage exit (2), as the help text states.
    if (!LoadProjectFile("export", file, stream, err)) return kExitUsage;
    std::string text;
    try {
        std::unique_ptr<TProject> project = std::make_unique<TProject>(stream);
        // The raw bytes are cleared once parsed, and the project is freed once the catalogue holds
        // its texts. This keeps the bytes, the project, the catalogue and the output text from all
        // being held at once.
        stream.Clear();
        const ExchangeCatalogue catalogue = ExportCatalogue(*project, *language);
        project.reset();
        // ExchangeArguments() has already refused None, so any format other than Po here is Xliff.
        text = format == ExchangeFormat::Po ? WritePo(catalogue) : WriteXliff(catalogue);
    } catch (const std::exception& e) {
        err << "parvox export: " << PrintableUtf8(file) << ": " << PrintableError(e) << "\n";
        return kExitFailure;
    }
    // No -o, or an empty -o value, both mean standard output.
    const std::string path = output && !output->empty() ? *output : std::string(kStandardOutput);
    // Only standard output on a terminal takes this path. Standard output to a pipe or a file, and
    // any named file, go to WriteOutputFile() with the exact bytes.
    if (path == kStandardOutput && ::isatty(STDOUT_FILENO)) {
        // Texts come from sources and translators: on a terminal they are shown as every other
        // command shows text, a line at a time. A file or a pipe gets the exact bytes.
        out << PrintableLines(text);
        return kExitOk;
    }
    try {
        // `out` is passed along so that the standard output path can be written there.
        WriteOutputFile(path, text, force, out);
    } catch (const std::exception& e) {
        err << "parvox export: " << WriteError(e) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

// Registers the command under "export" with its summary, help text and runner.
extern const Command kExportCommand{"export", "write one language of a project as PO or XLIFF",
                                    kHelp, RunExport};

}  // namespace parvox::tool
