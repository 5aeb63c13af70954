// XLIFF 1.2 files, read and written by libxml2.
#pragma once

#include <string>
#include <string_view>

#include "Exchange.h"

namespace parvox::tool {

// WriteXliff(): the catalogue as one <file> of XLIFF 1.2 (source-language the catalogue's
// source language, target-language its target language, datatype plaintext), a trans-unit
// per unit with id its number from 1, resname its duplicate context, xml:space="preserve",
// the source, the target with state "translated" or "needs-translation", and a note from
// "parvox" per occurrence holding its text form (FILE:LINE[:COMPONENT]). Raises Exception
// naming the entry when a source or target holds a character that XML 1.0 cannot carry (a
// C0 control other than tab, LF and CR, U+FFFE, U+FFFF).
std::string WriteXliff(const ExchangeCatalogue& catalogue);

// ReadXliff(): the trans-units of XLIFF 1.x text, named `file` in messages, each with the line
// where its start tag ends (libxml2 keeps that line for an element).
// Groups are walked; a group of restype "x-gettext-plurals" is one plural unit. States:
// "translated", "final", "signed-off" or none are translated, "new" and "needs-translation"
// untranslated, any other state needs review; an empty or missing target is untranslated.
// Only a resname "parvox #N" is kept as the context; notes from "parvox" give occurrences.
// Units marked translate="no" are counted as ignored. Refuses, with an Exception naming the
// file and line: more than kMaxExchangeFileBytes, XML that is not well-formed, any
// declaration in a document type (entities could expand without bound; nothing is loaded
// from outside), more than 256 '=' between two '<' (an element with that many attributes
// costs libxml2 quadratic time), another root than <xliff> of version 1.x, units without a
// source, and <file> elements naming different languages.
ExchangeCatalogue ReadXliff(std::string_view bytes, const std::string& file);

}  // namespace parvox::tool
