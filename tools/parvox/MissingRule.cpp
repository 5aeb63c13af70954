/*
 * Reads the accept-identical option into either a flag for every language or a list of lower-cased
 * language IDs, and then decides for each translation whether it counts as missing. TakeOption
 * fills the state that Accepts and Missing read, so every option should be taken before any
 * translation is checked.
 */
#include "MissingRule.h"

#include <algorithm>
#include <utility>

#include "parvox/internal/ProjectSyntax.h"

namespace parvox::tool {

bool MissingRule::TakeOption(const std::string& arg, std::string& error) {
    if (arg == kOption) {
        all_ = true;
        return true;
    }
    // A longer argument is this option only when '=' follows the name directly; text such as
    // "--accept-identicalx" returns false and is left for another option.
    if (arg.size() <= kOption.size() || arg.compare(0, kOption.size(), kOption) != 0 ||
        arg[kOption.size()] != '=') {
        return false;
    }
    const std::string_view list = std::string_view(arg).substr(kOption.size() + 1);
    if (list.empty()) {
        error =
            std::string(kOption) + "= needs language IDs, as in " + std::string(kOption) + "=de,fr";
        return true;
    }
    size_t start = 0;
    for (;;) {
        // find gives npos after the last ID, and min turns that into list.size(), so the final ID
        // runs to the end: "de,fr" splits at 2 and then at 5.
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view id = list.substr(start, comma - start);
        String lowered = LowerCaseAscii(FromUtf8(id));
        // The length is checked on the converted String, not on the UTF-8 bytes; an empty item, as
        // in "de,,fr", fails here, and IDs pushed before the failure stay in ids_.
        if (lowered.size() != syntax::kLanguageIdLength) {
            error = std::string(kOption) + ": '" + std::string(id) +
                    "' is not a language ID of two characters";
            return true;
        }
        ids_.push_back(std::move(lowered));
        if (comma == list.size()) return true;
        start = comma + 1;
    }
}

bool MissingRule::Accepts(const TLanguage* language) const {
    if (all_) return true;
    return std::any_of(ids_.begin(), ids_.end(),
                       [&](const String& id) { return SameTextAscii(id, language->ID()); });
}

bool MissingRule::Missing(const TEntry& entry, const TTranslation& translation) const {
    switch (entry.Missing(translation)) {
        case TMissing::No:
            return false;
        case TMissing::Blank:
            return true;
        case TMissing::SameAsSource:
            // Only a translation identical to its source is excused, and only in an accepted
            // language; a blank one is missing whatever the option says.
            return !Accepts(translation.Language());
    }
    // Reached only for a value that none of the cases above names.
    return true;
}

}  // namespace parvox::tool
