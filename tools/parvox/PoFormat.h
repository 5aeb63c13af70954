// GNU gettext PO files, read and written by libgettextpo.
#pragma once

#include <string>
#include <string_view>

#include "Exchange.h"

namespace parvox::tool {

// WritePo(): the catalogue as a PO file in UTF-8: a header with Project-Id-Version (the
// project's name), Language and Content-Type, then one message per unit with its context,
// the occurrences as "#:" references (100 at most; the rest are counted in a comment) and
// their components as "#. component:" comments. A translation whose line breaks at its start
// or end differ from the source text's is marked fuzzy, with a comment saying why: msgfmt
// --check refuses it otherwise. Raises Exception when libgettextpo fails.
std::string WritePo(const ExchangeCatalogue& catalogue);

// ReadPo(): the messages of PO text, named `file` in messages, each with the line of its
// msgctxt, or of its msgid when it has none (PoMessageLines). Refuses, with an Exception naming
// the file and the line (where libgettextpo gives one for a syntax error; the header's or the
// message's line otherwise): more than kMaxExchangeFileBytes, any syntax error, a charset other
// than UTF-8 (or ASCII, or the template's placeholder "CHARSET"), and text that is not UTF-8.
// The header's Language and Project-Id-Version fill targetLanguage (with languageLine) and
// projectName; obsolete messages are counted as ignored.
ExchangeCatalogue ReadPo(std::string_view bytes, const std::string& file);

}  // namespace parvox::tool
