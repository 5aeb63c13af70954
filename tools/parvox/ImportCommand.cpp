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
    // The second argument lets "-" mean standard input.
    TInputFile in(path, true);
    std::string bytes;
    // A file's size known, the text is held in one block of its size: grown by doubling, it
    // would leave up to as much again unused while the file is read and parsed.
    if (in.Size() > 0) {
        // A size of 0 or less, as for a pipe, reserves nothing and lets the string grow. Otherwise
        // a 5 MiB file reserves 5 MiB, and a larger one than the limit reserves one byte past the
        // limit.
        bytes.reserve(static_cast<size_t>(
            std::min<std::int64_t>(in.Size(), std::int64_t{kMaxExchangeFileBytes} + 1)));
    }
    char buffer[1 << 16];
    // The loop stops once more than kMaxExchangeFileBytes is held, so the rest of a larger file is
    // never read. The reader still sees a size above the limit and refuses it.
    while (bytes.size() <= kMaxExchangeFileBytes) {
        const size_t n = in.Read(buffer, sizeof buffer);
        // Read returns 0 only at the end of the input.
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    return bytes;
}

// What `parvox import --help` prints, beside the options it describes.
constexpr std::string_view kHelp =
    "usage: parvox import (--po | --xliff) [--add] [--fuzzy] [--force] FILE LANG PROJECT\n"
    "\n"
    "Sets LANG's translation of every entry of PROJECT whose source text a message\n"
    "of FILE has (\"-\": standard input); a message with the context \"parvox #N\"\n"
    "sets only the N-th entry with its text, one without context the entry that\n"
    "no such message names. LANG is added to the project when it is not one of its\n"
    "languages. Nothing else changes: no other language, no occurrence, no entry is\n"
    "removed. Untranslated messages change nothing. FILE is read in the charset it\n"
    "declares (PO: the header's charset; XLIFF 1.0, 1.1 or 1.2: its byte order mark\n"
    "or XML declaration; UTF-8 when it names none).\n"
    "\n"
    "Reported, ten of each kind and then counted, and not taken:\n"
    "  - texts the project lacks (--add makes them new entries);\n"
    "  - messages whose source differs from an entry's only in line breaks or blanks\n"
    "    at its ends;\n"
    "  - fuzzy PO messages and XLIFF units that need review, or whose state\n"
    "    (\"new\", \"needs-translation\") says that their text is no translation yet\n"
    "    (--fuzzy takes them);\n"
    "  - plural messages for an entry without plural forms, and the other way round;\n"
    "  - plural messages whose forms do not match LANG's categories (the file's\n"
    "    Plural-Forms, or the usual one of LANG when it has none), with the form and\n"
    "    the categories; a category no form stands for gets the form most counts take;\n"
    "  - inline XLIFF markup, texts the\n"
    "    project file would read back differently (a backslash before r or n), and\n"
    "    a second message for an entry;\n"
    "  - a message without context whose text several entries have: it could be\n"
    "    any of them, so none changes.\n"
    "Also reported, and taken: XLIFF targets with blanks at an end where the source\n"
    "has none, which a tool's indentation adds; they are taken without them. Each\n"
    "report names FILE and the line of the message (its msgctxt, or its msgid), or\n"
    "of the trans-unit. A line of counts follows.\n"
    "\n"
    "FILE is refused as a whole, naming the file and line, when it does not parse,\n"
    "is larger than 32 MiB, does not decode in its charset, holds U+0000 in a PO\n"
    "string, or names another language than LANG (PO Language, XLIFF\n"
    "target-language) or a source language other than the project's primary one\n"
    "(XLIFF); an XLIFF element with more than 256 attributes, or more than 100\n"
    "namespace declarations in scope, is refused too. PROJECT is written through\n"
    "a temporary file renamed over it, only when something changed and its text\n"
    "reads back as the same project; on any error it stays as it was. A project\n"
    "with a line the reader skips is refused (writing it would lose the line).\n"
    "PROJECT is locked from the read to the write, so imports into one project\n"
    "run one after another.\n"
    "\n"
    "options:\n"
    "  --add    add the texts the project lacks as new entries\n"
    "  --fuzzy  take fuzzy messages and units marked for review or untranslated too\n"
    "  --force  replace a read-only PROJECT, or one with other hard links\n"
    "\n"
    "Exit status: 0 when the import ran (whatever it reported), 1 when FILE or\n"
    "PROJECT does not read or PROJECT cannot be written (nothing written), 2 on a\n"
    "usage error or a file that cannot be opened.\n";

// Parses the arguments, then reads FILE and the locked project, parses the catalogue, checks its
// languages and applies it. It prints the report and saves the project only when something
// changed. Argument errors come back from the helpers' statuses, and failures after the read
// return kExitFailure.
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ExchangeFormat format = ExchangeFormat::None;
    ImportOptions importOptions;
    bool force = false;
    std::vector<std::string> positional;
    const ArgumentOption forceOption = ForceOption(force);
    // Takes --add and --fuzzy itself and hands any other option to the --force handler, whose
    // answer decides whether the option is known.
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
    // Fills `format` and `positional`. Any status other than kExitOk, such as a usage error or
    // --help, is returned as it is.
    if (int status = ExchangeArguments("import", args, format, positional, err, option);
        status != kExitOk) {
        return status;
    }
    if (positional.size() != 3) {
        return UsageError("import", "expected FILE, LANG and PROJECT", err);
    }
    const std::string& file = positional[0];
    const std::string& projectFile = positional[2];
    // A null language means LANG was not accepted, which is a usage error.
    TLanguage* language = ArgumentLanguage("import", positional[1], err);
    if (language == nullptr) return kExitUsage;
    // Each message names the file this way, and "-" appears as <stdin>.
    const std::string shownFile = PrintableUtf8(file == "-" ? "<stdin>" : file);

    std::string bytes;
    // Held until the project is written: another import into it waits and then reads what
    // this one wrote.
    std::unique_ptr<TLockedFile> locked;
    std::unique_ptr<TProject> project;
    // FILE is read before the project is locked, so a slow standard input does not keep other
    // imports of the project waiting. ReadInputs turns a failure of any step into the returned
    // status.
    const int status = ReadInputs("import", err, [&] {
        bytes = ReadBounded(file);
        locked = std::make_unique<TLockedFile>(projectFile);
        project = ReadProjectToChange(*locked);
        // The project's raw bytes are dropped once parsed, so only the parsed project is held
        // while the import runs; the lock stays.
        locked->Content().Clear();
    });
    if (status != kExitOk) return status;

    // Any exception from parsing, the language checks, the apply or the save leaves the project
    // file as it was and ends with kExitFailure.
    try {
        ImportReport report;
        {  // the catalogue is freed before the project is written
            // Any format other than Po is read as XLIFF.
            ExchangeCatalogue catalogue = format == ExchangeFormat::Po
                                              ? ReadPo(bytes, shownFile)
                                              : ReadXliff(bytes, shownFile);
            // The file's bytes are let go as soon as the catalogue holds its content.
            bytes = std::string();
            // Where the file names its languages.
            const std::string where = FileLine(shownFile, catalogue.languageLine);
            // An empty target language means the file names none, so it is not checked. A mismatch
            // throws and is reported below.
            if (!catalogue.targetLanguage.empty() &&
                !SameLanguage(catalogue.targetLanguage, language->ID())) {
                Fail(where, "it holds translations into '" +
                                PrintableUtf8(catalogue.targetLanguage) + "', not " +
                                ToUtf8(language->ID()));
            }
            // The source language is compared with the project's primary language, not with LANG.
            if (!catalogue.sourceLanguage.empty() &&
                !SameLanguage(catalogue.sourceLanguage, project->PrimaryLanguage()->ID())) {
                Fail(where, "its source language is '" + PrintableUtf8(catalogue.sourceLanguage) +
                                "', the project's primary language " +
                                ToUtf8(project->PrimaryLanguage()->ID()));
            }
            // The catalogue is moved in and freed when the block ends, before any save.
            report = ApplyCatalogue(*project, *language, std::move(catalogue), importOptions);
        }
        PrintReport(report, shownFile, out);
        // Without a change the project file is not touched; the lock is released when `locked`
        // goes out of scope.
        if (report.Changed()) {
            SaveProjectFile(std::move(project), *locked, force);
            out << PrintableUtf8(projectFile) << ": written\n";
        } else {
            out << PrintableUtf8(projectFile) << ": nothing changed, not written\n";
        }
    } catch (const std::exception& e) {
        // WriteError turns the exception into the text shown after the command's name.
        err << "parvox import: " << WriteError(e) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

// Registers the command under "import" with its summary, help text and entry point.
extern const Command kImportCommand{
    "import", "take translations from a PO or XLIFF file into a project", kHelp, RunImport};

}  // namespace parvox::tool
