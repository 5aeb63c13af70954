// The tool's errors: raised naming where they are (file, line, entry), and printed as one line
// with every cause they carry.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace parvox::tool {

// ErrorChain(): the message of `e` (UTF-8), then ": " and the message of each exception nested
// in it (std::throw_with_nested), outermost first. A cause that is not a std::exception shows
// as "unknown error".
std::string ErrorChain(const std::exception& e);

// PrintableError(): ErrorChain(e), escaped as Printable() escapes text for the terminal.
std::string PrintableError(const std::exception& e);

// FileLine(): where a report points, as compilers write it: "FILE:LINE", or "FILE" when the
// line is not known (0).
std::string FileLine(const std::string& file, std::int64_t line);

// Fail(): raises Exception "WHERE: MESSAGE" (UTF-8), the form of the tool's errors about a
// file, a line of one or an entry: `where` as FileLine() or DisplayName() give it.
[[noreturn]] void Fail(const std::string& where, const std::string& message);
// Fail(): raises Exception `message`, for an error that concerns no file of the user's.
[[noreturn]] void Fail(const std::string& message);

}  // namespace parvox::tool
