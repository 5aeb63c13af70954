#include "Errors.h"

#include "Printable.h"

namespace parvox::tool {

std::string ErrorChain(const std::exception& e) {
    std::string out = e.what();
    try {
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

}  // namespace parvox::tool
