#include "HostileXliff.h"

namespace parvox::bench {
namespace {

const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
    "<file original=\"b\" source-language=\"en\" target-language=\"de\" datatype=\"plaintext\">\n"
    "<body>\n";
const char* const kTail = "</body>\n</file>\n</xliff>\n";

std::string Unit(std::int64_t id, const std::string& source, const std::string& target) {
    return "<trans-unit id=\"" + std::to_string(id) + "\"><source>" + source + "</source><target>" +
           target + "</target></trans-unit>\n";
}

// A project in English and German of `entries` entries, entry i of source(i) and German
// target(i).
template <class Source, class Target>
Shape Project(std::int64_t entries, Source source, Target target) {
    ProjectBytes text;
    for (const char* line : {"[settings]", "version=1", "name=Benchmark", "primarylanguage=en", "",
                             "[languages]", "id=en", "id=de", "", "[entries]"}) {
        text.Line(line);
    }
    for (std::int64_t i = 0; i < entries; ++i) {
        text.Line("text_id=" + source(i));
        text.Line("text_en=");
        text.Line("text_de=" + target(i));
        text.Line("");
    }
    return {text.Take(), entries, 2};
}

// Units of source(i) and target(i) up to `size` bytes, with their project.
template <class Source, class Target>
XliffShape Units(std::size_t size, Source source, Target target) {
    XliffShape shape;
    shape.xliff = kHead;
    std::int64_t n = 0;
    for (; shape.xliff.size() < size; ++n) shape.xliff += Unit(n + 1, source(n), target(n));
    shape.xliff += kTail;
    shape.project = Project(n, source, target);
    return shape;
}

std::string OrdinaryUnitSource(std::int64_t i) {
    return "Ordinary text " + std::to_string(i) + " of the app";
}
std::string OrdinaryTarget(std::int64_t i) {
    return "Gewoehnlicher Text " + std::to_string(i);
}

}  // namespace

XliffShape OrdinaryXliff(std::size_t size) {
    return Units(size, OrdinaryUnitSource, OrdinaryTarget);
}

XliffShape SharedSourceXliff(std::size_t size) {
    return Units(
        size, [](std::int64_t) { return std::string("One text that every unit has"); },
        OrdinaryTarget);
}

XliffShape NamespacesInScopeXliff(std::size_t size) {
    XliffShape shape;
    shape.xliff = kHead;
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
    shape.project = OrdinaryXliff(std::size_t{1} << 20).project;
    return shape;
}

}  // namespace parvox::bench
