/*
 * Parses the arguments that parvox export and import share: a wrapper around the caller's option
 * callback claims --po and --xliff, and the language argument is looked up in the host's
 * catalogue.
 */
#include "ExchangeArguments.h"

#include "Command.h"
#include "Exchange.h"
#include "Printable.h"

namespace parvox::tool {

int ExchangeArguments(std::string_view command, const std::vector<std::string>& args,
                      ExchangeFormat& format, std::vector<std::string>& words, std::ostream& err,
                      const ArgumentOption& option) {
    // Reset first, so that None after splitting means neither flag was given.
    format = ExchangeFormat::None;
    const ArgumentOption take = [&](const std::vector<std::string>& all, size_t& i,
                                    std::string& error) {
        // Every other option goes to the caller's callback; when `option` is empty, the option is
        // not taken.
        if (all[i] != "--po" && all[i] != "--xliff") return option && option(all, i, error);
        const ExchangeFormat chosen = all[i] == "--po" ? ExchangeFormat::Po : ExchangeFormat::Xliff;
        // Repeating the same flag is accepted; only the other flag sets the error, and the option
        // still counts as taken.
        if (format != ExchangeFormat::None && format != chosen) {
            error = "--po and --xliff exclude each other";
        }
        format = chosen;
        return true;
    };
    if (int status = SplitArguments(command, args, words, err, take); status != kExitOk) {
        return status;
    }
    if (format == ExchangeFormat::None) return UsageError(command, "missing --po or --xliff", err);
    return kExitOk;
}

TLanguage* ArgumentLanguage(std::string_view command, const std::string& id, std::ostream& err) {
    TLanguage* language = CatalogueLanguage(id);
    if (language == nullptr) {
        // The UsageError status is dropped here; callers turn the nullptr into kExitUsage.
        UsageError(command,
                   "'" + PrintableUtf8(id) +
                       "' is no language ID of the host's catalogue (see 'parvox languages')",
                   err);
    }
    return language;
}

}  // namespace parvox::tool
