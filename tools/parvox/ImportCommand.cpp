// parvox import: translators' work from a PO or XLIFF file into one language of a project.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>

#include "Command.h"
#include "Errors.h"
#include "Exchange.h"
#include "PoFormat.h"
#include "Printable.h"
#include "ProjectSave.h"
#include "XliffFormat.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

namespace {

// ReadBounded(): the bytes of `path` ("-": standard input), at most one more than
// kMaxExchangeFileBytes, so that the reader refuses a larger file without holding it. Raises
// EFOpenError naming the file when it cannot be opened or read.
std::string ReadBounded(const std::string& path) {
    auto fail = [&](const std::string& reason) -> void {
        throw EFOpenError(std::string_view("Cannot open file '" + path + "': " + reason));
    };
    int fd = 0;
    if (path != "-") {
        if (path.find('\0') != std::string::npos) fail("the path contains U+0000");
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) fail(std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() {
            if (fd > 0) ::close(fd);
        }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) fail("it is a directory");
    if (fd != 0 && !S_ISREG(st.st_mode)) fail("it is not a regular file");
    std::string bytes;
    char buffer[1 << 16];
    while (bytes.size() <= kMaxExchangeFileBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(std::strerror(errno));
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool options = true;
    enum class Format { None, Po, Xliff } format = Format::None;
    ImportOptions importOptions;
    std::vector<std::string> positional;
    for (const std::string& arg : args) {
        if (!options || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
        } else if (arg == "--") {
            options = false;
        } else if (arg == "--po" || arg == "--xliff") {
            const Format chosen = arg == "--po" ? Format::Po : Format::Xliff;
            if (format != Format::None && format != chosen) {
                return UsageError("import", "--po and --xliff exclude each other", err);
            }
            format = chosen;
        } else if (arg == "--add") {
            importOptions.add = true;
        } else if (arg == "--fuzzy") {
            importOptions.needsReview = true;
        } else {
            return UsageError("import", "unknown option '" + PrintableUtf8(arg) + "'", err);
        }
    }
    if (format == Format::None) return UsageError("import", "missing --po or --xliff", err);
    if (positional.size() != 3) {
        return UsageError("import", "expected FILE, LANG and PROJECT", err);
    }
    const std::string& file = positional[0];
    const std::string& projectFile = positional[2];
    TLanguage* language = CatalogueLanguage(positional[1]);
    if (language == nullptr) {
        return UsageError("import",
                          "'" + PrintableUtf8(positional[1]) +
                              "' is no language ID of the host's catalogue (see 'parvox "
                              "languages')",
                          err);
    }
    const std::string shownFile = PrintableUtf8(file == "-" ? "<stdin>" : file);

    std::string bytes;
    std::unique_ptr<TProject> project;
    try {
        bytes = ReadBounded(file);
        project = ReadProjectToChange(projectFile);
    } catch (const EFOpenError& e) {
        err << "parvox import: " << PrintableError(e) << "\n";
        return kExitUsage;
    } catch (const std::exception& e) {
        err << "parvox import: " << PrintableError(e) << "\n";
        return kExitFailure;
    }

    try {
        const ExchangeCatalogue catalogue =
            format == Format::Po ? ReadPo(bytes, shownFile) : ReadXliff(bytes, shownFile);
        bytes = std::string();
        // Where the file names its languages.
        const std::string where = FileLine(shownFile, catalogue.languageLine);
        if (!catalogue.targetLanguage.empty() &&
            !SameLanguage(catalogue.targetLanguage, language->ID())) {
            throw Exception(std::string_view(where + ": it holds translations into '" +
                                             PrintableUtf8(catalogue.targetLanguage) + "', not " +
                                             ToUtf8(language->ID())));
        }
        if (!catalogue.sourceLanguage.empty() &&
            !SameLanguage(catalogue.sourceLanguage, project->PrimaryLanguage()->ID())) {
            throw Exception(std::string_view(
                where + ": its source language is '" + PrintableUtf8(catalogue.sourceLanguage) +
                "', the project's primary language " + ToUtf8(project->PrimaryLanguage()->ID())));
        }
        const ImportReport report = ApplyCatalogue(*project, *language, catalogue, importOptions);
        PrintReport(report, shownFile, out);
        if (report.Changed()) {
            SaveProjectFile(*project, projectFile);
            out << PrintableUtf8(projectFile) << ": written\n";
        } else {
            out << PrintableUtf8(projectFile) << ": nothing changed, not written\n";
        }
    } catch (const std::exception& e) {
        err << "parvox import: " << PrintableError(e) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace parvox::tool
