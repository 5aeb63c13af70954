// Where a C++ source may be cut into pieces that xgettext reads apart without losing a text:
// xgettext's time grows with the square of one text's occurrences in one run, so extract
// hands it a long source in pieces, one run each.
#pragma once

#include <cstdint>
#include <string>

namespace parvox::tool {

// Fed a source byte by byte, tells at each line break whether the source may be cut after it:
// outside any comment and literal (raw strings included), with no parenthesis open, after a
// ';', '{' or '}' as the last code of the lines so far, and not continued by a backslash. A
// keyword's call with its arguments then lies within one piece. A ' after a digit (1'000)
// may be taken for a character literal; as literals end at the line's end, that costs at most
// the cut after that line.
class SourceCuts {
public:
    // Feed(): the next byte; true when it is a line break after which the source may be cut.
    bool Feed(char c);

private:
    enum class State { Code, LineComment, BlockComment, String, Char, RawDelimiter, RawString };

    State state_ = State::Code;
    char previous_ = '\n';    // the byte before, in any state
    char lastCode_ = ';';     // the last code byte that is not blank, across lines
    bool escaped_ = false;    // in a literal, after a backslash
    std::int64_t depth_ = 0;  // parentheses open
    std::string delimiter_;   // of the raw string being read, then its ")delimiter\"" end
    std::string rawTail_;     // the last bytes of the raw string, to find its end
};

}  // namespace parvox::tool
