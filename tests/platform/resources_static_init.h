// What a static initialiser saw of the resources; see resources_static_init.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "parvox/ResourceService.h"

namespace parvox::test {

struct StaticInitObservation {
    std::vector<TResourceName> rawDataNames;
    std::int64_t firstBytes = -1;
    String hello;
    std::size_t iconSize = 0;
};

StaticInitObservation& ObservedDuringStaticInit();

}  // namespace parvox::test
