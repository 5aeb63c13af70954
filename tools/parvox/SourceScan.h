// The texts that C++ sources hand to the translation calls, found by GNU xgettext and read
// back from its PO output by the PO import's reader (libgettextpo).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parvox/SysUtils.h"

namespace parvox::tool {

// A text's place: eight bytes, as a text may have a place on every line of the sources.
struct SourcePlace {
    std::uint32_t file;  // the file's index in the list given to ScanSources
    std::uint32_t line;
};

// A text found: its context and source text tell it apart from every other found text.
struct FoundText {
    String context;  // empty: none (a call with an empty context has none either)
    String text;
    bool plural = false;  // passed with a count: pluralSource is its plural source text
    String pluralSource;
    std::vector<SourcePlace> places;  // in the order xgettext lists them
};

struct ScanOptions {
    bool qt = false;       // also Qt's tr, QT_TR_NOOP and their kin
    bool gettext = false;  // also GNU gettext's calls (gettext, ngettext, pgettext...)
    // More xgettext keywords, each with its arguments (Tr, Tr:2, Tr:1,2c, Tr:1,2 for plurals).
    std::vector<std::string> keywords;
};

// CheckUtf8Source(): raises EFOpenError when `file` cannot be opened, and Exception
// "FILE:LINE: not UTF-8 text" at its first malformed byte sequence (xgettext would drop the
// bytes and go on, changing the text found). Reads in pieces: memory stays bounded.
void CheckUtf8Source(const std::string& file);

// ScanSources(): every text that `files` pass as a string literal to TranslateString (and to
// the options' keywords), in the order of first appearance, each with every place it appears.
// Calls of one text with different contexts give different texts; a call with a count makes
// its text plural.
// Each file is checked as CheckUtf8Source does while it is copied into a private directory
// (ScratchDirectory), in pieces where SourceCuts allows, and xgettext reads the copies, about
// 64 KiB per run: what it reads is what was checked, and its time stays linear. What
// xgettext says on its error stream (warnings) goes into `messages`: its first 20 distinct
// lines, the files named as given, then "and N more lines" when there were more. Raises
// Exception when xgettext cannot be run or fails, with those lines.
std::vector<FoundText> ScanSources(const std::vector<std::string>& files,
                                   const ScanOptions& options, std::vector<std::string>& messages);

}  // namespace parvox::tool
