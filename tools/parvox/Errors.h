// Exceptions as one line, with every cause they carry.
#pragma once

#include <exception>
#include <string>

namespace parvox::tool {

// ErrorChain(): the message of `e` (UTF-8), then ": " and the message of each exception nested
// in it (std::throw_with_nested), outermost first. A cause that is not a std::exception shows
// as "unknown error".
std::string ErrorChain(const std::exception& e);

// PrintableError(): ErrorChain(e), escaped as Printable() escapes text for the terminal.
std::string PrintableError(const std::exception& e);

}  // namespace parvox::tool
