// When check and stats count a translation as missing: by the model's rule, except that a
// translation identical to its source text may be accepted, for every language or for some.
// "OK" or "Name:" is often right in German as it is; the model cannot know that, so the
// user says so on the command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "parvox/LanguageObjects.h"

namespace parvox::tool {

class MissingRule {
public:
    static constexpr std::string_view kOption = "--accept-identical";

    // TakeOption(): whether `arg` is "--accept-identical" (every language) or
    // "--accept-identical=ID[,ID...]" (those languages); repeating it adds languages. `error`
    // gets the usage error when the list is empty or an ID is not two characters. IDs are
    // matched ignoring ASCII letter case.
    bool TakeOption(const std::string& arg, std::string& error);

    // Missing(): whether `translation` of `entry` counts as missing: entry.Missing() says so,
    // and it is not an identical translation in an accepted language.
    bool Missing(const TEntry& entry, const TTranslation& translation) const;

private:
    bool Accepts(const TLanguage* language) const;

    bool all_ = false;
    std::vector<String> ids_;  // lower case
};

}  // namespace parvox::tool
