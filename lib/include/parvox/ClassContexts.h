// How Qt's tools name a message of a class in one context: "Class|disambiguation", with '~'
// and '|' inside either part written "~~" and "~|"; "Class|" without a disambiguation. Qt's
// lconvert writes this as a PO file's msgctxt, so an entry converted from Qt's files holds it.
#pragma once

#include <cstddef>
#include <optional>

#include "parvox/Strings.h"

namespace parvox {

// AppendContextPart(): appends `part` to `out` with '~' and '|' escaped.
void AppendContextPart(String& out, StringView part);

// ClassContext(): the context of a message of class `qtClass` with `disambiguation` (empty:
// none).
String ClassContext(StringView qtClass, StringView disambiguation);

// The two parts of a class context, unescaped.
struct TClassContextParts {
    String qtClass;
    String disambiguation;
};

// SplitClassContext(): the parts of `context`, or nullopt when it has no '|' that no '~'
// escapes: then it is a context of its own (a disambiguation alone, gettext's msgctxt).
std::optional<TClassContextParts> SplitClassContext(StringView context);

// ClassGroupLength(): the length of `context`'s class group, "Class|" up to and including its
// first unescaped '|', when a disambiguation follows; 0 otherwise ("Class|" itself, or a
// context that is no class context).
std::size_t ClassGroupLength(StringView context);

}  // namespace parvox
