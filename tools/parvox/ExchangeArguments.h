// What parvox export and import share in their arguments: the format, --po or --xliff, and
// the language, an ID of the host's catalogue.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "Options.h"
#include "parvox/Project.h"

namespace parvox::tool {

enum class ExchangeFormat { None, Po, Xliff };

// ExchangeArguments(): splits `args` as SplitArguments() does, taking --po and --xliff into
// `format` and offering the other options to `option`. kExitOk, or kExitUsage after reporting
// on `err` (also when both formats or neither is given).
int ExchangeArguments(std::string_view command, const std::vector<std::string>& args,
                      ExchangeFormat& format, std::vector<std::string>& words, std::ostream& err,
                      const ArgumentOption& option);

// ArgumentLanguage(): the language of the host's catalogue with the ID `id`; nullptr after
// reporting on `err` that there is none.
TLanguage* ArgumentLanguage(std::string_view command, const std::string& id, std::ostream& err);

}  // namespace parvox::tool
