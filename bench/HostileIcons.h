// Icon files for the hostile-input benchmark (Qt): one that names one huge PNG in every
// directory entry, and an ordinary one to compare it with.
#pragma once

#include <string>

namespace parvox::bench {

// IcoOfOneHugePng(): an ICO with `entries` directory entries (each claiming 256x256) that all
// point at one PNG of side x side transparent pixels, a file of a few bytes per row.
std::string IcoOfOneHugePng(int side, int entries);

// OrdinaryIco(): 16, 32 and 48 pixels of noise and a 256-pixel gradient, one PNG each.
std::string OrdinaryIco();

// DecodeIcon(): TIcon::LoadFromBytes on `bytes`; false when it refused them.
bool DecodeIcon(const std::string& bytes);

}  // namespace parvox::bench
