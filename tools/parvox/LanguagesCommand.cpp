/*
 * Implements `parvox languages`: takes no arguments and prints each language of LanguageList as
 * its ID, a tab and its name, both made printable.
 */
#include <ostream>

#include "Command.h"
#include "Printable.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

namespace {

// What `parvox languages --help` prints, beside the options it describes.
constexpr std::string_view kHelp =
    "usage: parvox languages\n"
    "\n"
    "Prints the languages the host knows, in catalogue order, one a line:\n"
    "the language ID, a tab, and the English name.\n";

int RunLanguages(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Only the first unexpected argument is named.
    if (!args.empty())
        return UsageError("languages", "unexpected argument '" + PrintableUtf8(args[0]) + "'", err);
    // Without a catalogue, nothing is printed and the command still succeeds.
    if (LanguageList == nullptr) return kExitOk;
    for (const TLanguage* language : *LanguageList) {
        out << Printable(language->ID()) << '\t' << Printable(language->Name()) << '\n';
    }
    return kExitOk;
}

}  // namespace

extern const Command kLanguagesCommand{"languages", "list the host's language catalogue", kHelp,
                                       RunLanguages};

}  // namespace parvox::tool
