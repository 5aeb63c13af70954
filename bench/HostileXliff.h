// XLIFF files for the hostile-input benchmark, each with the project it is imported into: the
// shapes that once cost `parvox import` time growing faster than the file, and an ordinary
// file to compare each with. Units are about 80 bytes; the projects are in German and English.
#pragma once

#include <cstddef>
#include <string>

#include "HostileShapes.h"

namespace parvox::bench {

struct XliffShape {
    std::string xliff;
    Shape project;
};

// OrdinaryXliff(): units with texts of their own up to about `size` bytes, and the project
// with those entries, translated as the units are (the import changes nothing).
XliffShape OrdinaryXliff(std::size_t size);

// SharedSourceXliff(): units that all have one source text and no resname (as most tools
// write duplicates), and a project with as many entries of that text.
XliffShape SharedSourceXliff(std::size_t size);

// NamespacesInScopeXliff(): 250 nested groups each declaring 250 prefixes, then empty
// elements up to `size` bytes; the project of OrdinaryXliff(1 MB).
XliffShape NamespacesInScopeXliff(std::size_t size);

}  // namespace parvox::bench
