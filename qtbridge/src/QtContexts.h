// How Qt's (class, disambiguation) pair of a tr() call names a Parvox entry's context.
#pragma once

#include <vector>

#include "parvox/Strings.h"

namespace parvox::qtbridge::detail {

// QtContext(): the context under which Qt's own tools file a message of class `qtClass` and
// disambiguation `disambiguation` (both UTF-8, nullptr as empty): "Class|disambiguation", with
// '~' inside either part written "~~" and '|' written "~|", so that the pair can be split again.
// A message without a disambiguation is "Class|".
String QtContext(const char* qtClass, const char* disambiguation);

// QtLookupContexts(): the contexts a tr() call tries, most specific first: the pair as Qt's
// tools file it; with a disambiguation, the disambiguation alone (what extraction gives a
// tr(s, disambiguation) call, as it cannot know the class), then the class without one (Qt's
// own retry); last the entry without a context, so that a project without class contexts
// answers tr() in every class.
std::vector<String> QtLookupContexts(const char* qtClass, const char* disambiguation);

}  // namespace parvox::qtbridge::detail
