// check's text checks as the command runs them: which --no-check leaves on, and the report
// of each translation and plural form of a project against its source text.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "TextChecks.h"
#include "TranslationLines.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

// The checks that --no-check leaves on.
class CheckSelection {
public:
    static constexpr std::string_view kOption = "--no-check=";

    // TakeOption(): whether `arg` is "--no-check=NAME[,NAME...]"; `error` gets the usage
    // error for a name that is no check's.
    bool TakeOption(const std::string& arg, std::string& error);

    bool On(TextCheck check) const { return (enabled_ & TextCheckBit(check)) != 0; }
    TextChecks Enabled() const { return enabled_; }

private:
    static std::string Names();  // every check's, for a usage error

    TextChecks enabled_ = kAllTextChecks;
};

// ReportTextChecks(): one line per finding of the checks in `enabled` on `project` (read from
// `file`, whose lines `lines` found): "FILE:LINE: CHECK: entry ..., LANGUAGE translation 'TEXT':
// what differs"; `findings` counts them. A blank translation is missing, which is reported
// apart; so are the primary language's texts, which are the sources themselves.
void ReportTextChecks(const TProject& project, const TranslationLines& lines,
                      const std::string& file, TextChecks enabled, std::ostream& out,
                      int& findings);

}  // namespace parvox::tool
