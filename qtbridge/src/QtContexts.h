// How Qt's (class, disambiguation) pair of a tr() call names a Parvox entry's context.
#pragma once

#include <vector>

#include "parvox/LanguageManager.h"
#include "parvox/Strings.h"

namespace parvox::qtbridge::detail {

// QtContext(): the context under which Qt's own tools file a message of class `qtClass` and
// disambiguation `disambiguation` (both UTF-8, nullptr as empty): "Class|disambiguation", with
// '~' inside either part written "~~" and '|' written "~|", so that the pair can be split again.
// A message without a disambiguation is "Class|".
String QtContext(const char* qtClass, const char* disambiguation);

// QtLookupSteps(): the lookups a tr() call tries, most specific first: the pair as Qt's tools
// file it; with a disambiguation, the disambiguation alone (what extraction gives a
// tr(s, disambiguation) call, as it cannot know the class); the class without a
// disambiguation, then the class's first translated text of that source under any
// disambiguation (Qt's own retries, in Qt's order); last the entry without a context, so
// that a project without class contexts answers tr() in every class.
std::vector<TContextStep> QtLookupSteps(const char* qtClass, const char* disambiguation);

}  // namespace parvox::qtbridge::detail
