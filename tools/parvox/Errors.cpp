/*
 * Formats an exception and its nested causes as one line, and raises the tool's Exception. The
 * two-argument Fail builds its message and then calls the one-argument form.
 */
#include "Errors.h"

#include "Printable.h"
#include "parvox/SysUtils.h"

namespace parvox::tool {

std::string ErrorChain(const std::exception& e) {
    std::string out = e.what();
    try {
        // This throws only when `e` carries a nested cause; otherwise `out` stays e.what(). The
        // recursion gives "a: b: c" for three levels.
        std::rethrow_if_nested(e);
    } catch (const std::exception& cause) {
        out += ": " + ErrorChain(cause);
    } catch (...) {
        out += ": unknown error";
    }
    return out;
}

std::string PrintableError(const std::exception& e) {
    return PrintableUtf8(ErrorChain(e));
}

std::string FileLine(const std::string& file, std::int64_t line) {
    // A line of 0 or below leaves the file name alone.
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

void Fail(const std::string& where, const std::string& message) {
    Fail(where + ": " + message);
}

void Fail(const std::string& message) {
    throw Exception(std::string_view(message));
}

}  // namespace parvox::tool
