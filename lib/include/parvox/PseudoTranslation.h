// Pseudo-translation: a source text made to look translated, so that a window shows before any
// translator started which of its texts go through the projects and where a longer text will
// not fit.
#pragma once

#include "parvox/Strings.h"

namespace parvox {

// PseudoTranslate(): `source` with its letters accented ("Open" gives "Öþéñ"), lengthened by
// about 40% for a short text and less for a long one (as translations from English lengthen),
// and bracketed: "[Öþéñ~~]". What a program or a widget reads in a text stays as it is: '&'
// mnemonics (the letter after '&' too, so the shortcut stays), "&&", HTML entities, Qt's
// place markers (%1 .. %99, %L1, %n), printf conversions (%s, %5.2f, %1$s, %%), {name}
// placeholders, rich-text tags and line breaks. In a text that begins with a tag (rich text),
// the brackets go inside the leading and trailing tags, so that Qt still takes it for rich
// text. An empty text stays empty.
String PseudoTranslate(StringView source);

}  // namespace parvox
