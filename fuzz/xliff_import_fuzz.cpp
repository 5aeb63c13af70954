// XLIFF import on any bytes, through libxml2: see ExchangeFuzz.h for what is checked.
#include <cstdint>
#include <string_view>

#include "ExchangeFuzz.h"
#include "XliffFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace exchange_fuzz;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ExchangeCatalogue catalogue;
    try {
        catalogue = ReadXliff(bytes, "fuzz.xlf");
    } catch (const Exception& e) {
        // A refusal must carry a message that starts with the name passed to ReadXliff; rfind from
        // position 0 tests only that prefix.
        Check(std::string_view(e.what()).rfind("fuzz.xlf", 0) == 0);
        return 0;
    }
    CheckLines(catalogue, bytes, false);
    CheckImport(catalogue, ImportOptions{});
    // Import is checked twice: with default options and again with both option flags set.
    CheckImport(catalogue, ImportOptions{true, true});
    // The round trip reads the written XLIFF text back under the name "again.xlf".
    CheckRoundTrip(
        catalogue, [](const ExchangeCatalogue& c) { return WriteXliff(c); },
        [](const std::string& text) { return ReadXliff(text, "again.xlf"); }, false);
    return 0;
}
