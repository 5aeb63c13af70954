// PO import on any bytes, through libgettextpo: see ExchangeFuzz.h for what is checked.
#include <cstdint>
#include <string_view>

#include "ExchangeFuzz.h"
#include "PoFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace exchange_fuzz;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ExchangeCatalogue catalogue;
    try {
        catalogue = ReadPo(bytes, "fuzz.po");
    } catch (const Exception& e) {
        // A refusal must carry a message that starts with the name passed to ReadPo; rfind from
        // position 0 tests only that prefix.
        Check(std::string_view(e.what()).rfind("fuzz.po", 0) == 0);
        return 0;
    }
    CheckLines(catalogue, bytes, true);
    CheckImport(catalogue, ImportOptions{});
    // Import is checked twice: with default options and again with both option flags set.
    CheckImport(catalogue, ImportOptions{true, true});
    // The round trip reads the written PO text back under the name "again.po".
    CheckRoundTrip(
        catalogue, [](const ExchangeCatalogue& c) { return WritePo(c); },
        [](const std::string& text) { return ReadPo(text, "again.po"); }, true);
    return 0;
}
