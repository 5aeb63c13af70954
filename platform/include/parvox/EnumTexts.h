// Enums whose every value has a text for reports, numbered from 0: how many values they have.
#pragma once

#include <cstddef>

namespace parvox {

// CountOfTexts(): the number of values of `Enum`, numbered from 0, that `text` gives a
// non-empty text; `text` gives an empty one to a number that is no value. A table indexed by
// such an enum is sized by it: with `text` a switch over every value (no default), the compiler
// (-Wswitch) points at a value added without its text, and the count follows the texts.
template <class Enum, class Text>
constexpr std::size_t CountOfTexts(Text text) {
    std::size_t count = 0;
    while (!text(static_cast<Enum>(count)).empty()) ++count;
    return count;
}

}  // namespace parvox
