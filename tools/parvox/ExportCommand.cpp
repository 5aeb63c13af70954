// parvox export: one language of a project as a PO or XLIFF file for translators.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "Command.h"
#include "Errors.h"
#include "Exchange.h"
#include "ExchangeArguments.h"
#include "Options.h"
#include "PoFormat.h"
#include "Printable.h"
#include "ProjectFiles.h"
#include "XliffFormat.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw Exception(std::string_view(path + ": " + message));
}

// WriteReplacing(): `bytes` into `path` through a temporary file beside it, renamed over it:
// a failure leaves no half-written file.
void WriteReplacing(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target = path;
    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temp = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) Fail(path, std::string("cannot create a file beside it: ") + std::strerror(errno));
    auto failed = [&](const char* what) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(path, std::string(what) + reason);
    };
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) failed("cannot set permissions: ");
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed("cannot write: ");
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) failed("cannot write: ");
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        Fail(path, std::string("cannot write: ") + std::strerror(errno));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temp.c_str());
        Fail(path, "cannot replace it: " + reason);
    }
}

}  // namespace

int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ExchangeFormat format = ExchangeFormat::None;
    std::optional<std::string> output;
    std::vector<std::string> positional;
    if (int status =
            ExchangeArguments("export", args, format, positional, err, OutputOption(output));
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
    try {
        if (!output || output->empty() || *output == "-") {
            out << text;
            out.flush();
            if (!out) Fail("parvox export", "cannot write to standard output");
        } else {
            WriteReplacing(*output, text);
        }
    } catch (const std::exception& e) {
        err << "parvox export: " << PrintableError(e) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace parvox::tool
