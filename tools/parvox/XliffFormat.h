// XLIFF 1.2 files, read and written by libxml2.
#pragma once

#include <string>
#include <string_view>

#include "Exchange.h"

namespace parvox::tool {

// WriteXliff(): the catalogue as one <file> of XLIFF 1.2 (source-language the catalogue's
// source language, target-language its target language, datatype plaintext), a trans-unit
// per unit with id its number from 1, resname its duplicate context, xml:space="preserve",
// the source, the target with state "translated" or "needs-translation", a context group with
// an x-gettext-msgctxt context for a real context, and a note from "parvox" per occurrence
// holding its text form (FILE:LINE[:COMPONENT]). A plural unit is a group of restype
// "x-gettext-plurals" with a trans-unit per form (ids N[0], N[1], ...), and the file then
// starts with a PO header unit holding the Plural-Forms, as the translate toolkit writes it. Raises
// Exception naming the entry when a source or target holds a character that XML 1.0 cannot carry (a
// C0 control other than tab, LF and CR, U+FFFE, U+FFFF).
std::string WriteXliff(const ExchangeCatalogue& catalogue);

// ReadXliff(): the trans-units of XLIFF 1.x text, named `file` in messages, each with the line
// where its start tag ends (libxml2 keeps that line for an element).
// Groups are walked; a group of restype "x-gettext-plurals" is one plural unit (the first
// unit's source, the second's as plural source, a form per unit); a PO header unit gives the
// Plural-Forms. A unit's context is its x-gettext-msgctxt context; inside a group of restype
// "x-trolltech-linguist-context" (Qt's class, its resname) it is the class and that context
// joined as QtContext() joins them. States:
// "translated", "final", "signed-off" or none are translated, "new" and "needs-translation"
// untranslated, any other state needs review; an empty or missing target is untranslated.
// Without such a context only a resname "parvox #N" is kept as the context; notes from "parvox"
// give occurrences. Units marked translate="no" are counted as ignored. Refuses, with an Exception
// naming the file and line: more than kMaxExchangeFileBytes, XML that is not well-formed, any
// declaration in a document type (entities could expand without bound; nothing is loaded
// from outside), more than 256 '=' between two '<' (an element with that many attributes
// costs libxml2 quadratic time), another root than <xliff> of version 1.x, units without a
// source, and <file> elements naming different languages.
ExchangeCatalogue ReadXliff(std::string_view bytes, const std::string& file);

}  // namespace parvox::tool
