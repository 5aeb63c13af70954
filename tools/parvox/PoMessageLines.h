// Where the messages of PO text start. libgettextpo keeps each message's own position to
// itself (po_message_filepos() gives its "#:" references), so reports that name a message's
// line find it here, in the text that libgettextpo has read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace parvox::tool {

class PoMessageLines {
public:
    // One forward pass over `text` that finds the keywords where libgettextpo's lexer finds
    // them: outside strings and comments, on "#~" (obsolete) lines too and never after "#|"
    // (a previous message's fields). A message starts at its msgctxt, or at its msgid when it
    // has none. Memory: a number per message.
    explicit PoMessageLines(std::string_view text);

    // Lines(): the lines where the messages of `domain` start, in the order of the text,
    // which is the order of libgettextpo's iterator (the header and obsolete messages
    // included); nullptr when none was found. Text without "domain" lines has all its messages
    // in "messages". The text of a "domain" line is taken as written: a name spelled with
    // escapes is another domain here, and the count no longer matches libgettextpo's.
    const std::vector<std::int64_t>* Lines(const std::string& domain) const;

    // NulLine(): the line of the first string that holds U+0000, by an escape ("\0", "\x00")
    // or the byte itself; 0 when none does. libgettextpo ends the text there.
    std::int64_t NulLine() const { return nulLine_; }

private:
    size_t Escape(std::string_view text, size_t i);  // `i` after the backslash; returns past it
    void NulAt(std::int64_t line);

    std::unordered_map<std::string, std::vector<std::int64_t>> byDomain_;
    std::int64_t line_ = 1;
    std::int64_t nulLine_ = 0;
};

}  // namespace parvox::tool
