/*
 * Builds XLIFF 1.2 documents of a requested size, each with the project it is imported into.
 * Units() appends units from two text callables and builds the project from the same count and
 * callables.
 */
#include "HostileXliff.h"

namespace parvox::bench {
namespace {

const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
    "<file original=\"b\" source-language=\"en\" target-language=\"de\" datatype=\"plaintext\">\n"
    "<body>\n";
const char* const kTail = "</body>\n</file>\n</xliff>\n";

// Texts go in without escaping; the shown texts contain no markup characters.
std::string Unit(std::int64_t id, const std::string& source, const std::string& target) {
    return "<trans-unit id=\"" + std::to_string(id) + "\"><source>" + source + "</source><target>" +
           target + "</target></trans-unit>\n";
}

// Units of source(i) and target(i) up to `size` bytes, with their project.
template <class Source, class Target>
XliffShape Units(std::size_t size, Source source, Target target) {
    XliffShape shape;
    shape.xliff = kHead;
    std::int64_t n = 0;
    // The size is checked before each unit, so the body ends past `size` by less than one unit,
    // plus the tail. Ids start at 1, while the texts get the zero-based index.
    for (; shape.xliff.size() < size; ++n) shape.xliff += Unit(n + 1, source(n), target(n));
    shape.xliff += kTail;
    shape.project = TranslatedProject(n, source, target);
    return shape;
}

std::string OrdinaryUnitSource(std::int64_t i) {
    return "Ordinary text " + std::to_string(i) + " of the app";
}
std::string OrdinaryUnitTarget(std::int64_t i) {
    return "Gewoehnlicher Text " + std::to_string(i);
}

}  // namespace

XliffShape OrdinaryXliff(std::size_t size) {
    return Units(size, OrdinaryUnitSource, OrdinaryUnitTarget);
}

XliffShape SharedSourceXliff(std::size_t size) {
    return Units(
        size, [](std::int64_t) { return std::string("One text that every unit has"); },
        OrdinaryUnitTarget);
}

XliffShape NamespacesInScopeXliff(std::size_t size) {
    XliffShape shape;
    shape.xliff = kHead;
    // Each opening tag holds 250 declarations of 13 to 15 bytes, 3,648 bytes per group, 912,000
    // for all groups. Filler lines are added only when `size` is above that plus the head.
    for (int group = 0; group < 250; ++group) {
        shape.xliff += "<group";
        for (int prefix = 0; prefix < 250; ++prefix) {
            shape.xliff += " xmlns:p" + std::to_string(prefix) + "=\"u\"";
        }
        shape.xliff += ">\n";
    }
    while (shape.xliff.size() < size) shape.xliff += "<x/><x/><x/><x/><x/><x/><x/><x/>\n";
    for (int group = 0; group < 250; ++group) shape.xliff += "</group>";
    shape.xliff += std::string("\n") + kTail;
    // Only the project of a 1 MiB ordinary file is kept, so it is the same whatever `size` is.
    shape.project = OrdinaryXliff(std::size_t{1} << 20).project;
    return shape;
}

}  // namespace parvox::bench
