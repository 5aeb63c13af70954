// How Qt's (class, disambiguation) pair of a tr() call names a Parvox entry's context.
#pragma once

#include <vector>

#include "parvox/LanguageManager.h"
#include "parvox/Strings.h"

namespace parvox::qtbridge::detail {

// QtLookupSteps(): the lookups a tr() call tries, most specific first: the pair as Qt's tools
// file it; with a disambiguation, the disambiguation alone (what extraction gives a
// tr(s, disambiguation) call, as it cannot know the class); the class without a
// disambiguation, then the class's first translated text of that source under any
// disambiguation (Qt's own retries, in Qt's order); last the entry without a context, so
// that a project without class contexts answers tr() in every class.
// The pair (both UTF-8, nullptr as empty) is written as Qt's tools file it:
// "Class|disambiguation", with '~' inside either part written "~~" and '|' written "~|";
// "Class|" without one. `steps` is filled in place.
void QtLookupSteps(const char* qtClass, const char* disambiguation,
                   std::vector<TContextStep>& steps);

}  // namespace parvox::qtbridge::detail
