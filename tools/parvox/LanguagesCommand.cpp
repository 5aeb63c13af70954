#include <ostream>

#include "Command.h"
#include "Printable.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

int RunLanguages(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty())
        return UsageError("languages", "unexpected argument '" + PrintableUtf8(args[0]) + "'", err);
    if (LanguageList == nullptr) return kExitOk;
    for (const TLanguage* language : *LanguageList) {
        out << Printable(language->ID()) << '\t' << Printable(language->Name()) << '\n';
    }
    return kExitOk;
}

}  // namespace parvox::tool
