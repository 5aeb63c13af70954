// The table of embedded resources. parvox_add_resources (cmake/ParvoxResources.cmake) writes
// one as constant data into each target's generated source, and the resource service reads
// every table it finds in the section. Both include this header, so the layout has one
// definition; it needs only the standard integer types, as generated sources are compiled
// with whatever options their target has.
#pragma once

#include <cstddef>
#include <cstdint>

// The linker section that holds one pointer to each table. The linker brackets it with the
// symbols __start_parvox_resources and __stop_parvox_resources, which the service walks.
#define PARVOX_RESOURCE_SECTION "parvox_resources"

// Marks the pointer to a generated table: placed in the section and kept, although no code
// refers to it, by the compiler (used) and by the linker's garbage collection (retain, where
// the compiler knows it).
#if defined(__has_attribute)
#if __has_attribute(retain)
#define PARVOX_RESOURCE_RETAIN __attribute__((retain))
#endif
#endif
#ifndef PARVOX_RESOURCE_RETAIN
#define PARVOX_RESOURCE_RETAIN
#endif
#define PARVOX_RESOURCE_TABLE_POINTER \
    __attribute__((section(PARVOX_RESOURCE_SECTION), used)) PARVOX_RESOURCE_RETAIN

namespace parvox::resource_table {

// Every table starts with these two numbers; a table that does not is skipped. Any change to
// the layout below comes with a new version.
inline constexpr std::uint32_t kMagic = 0x52585650u;  // "PVXR"
inline constexpr std::uint32_t kVersion = 1;

enum class Kind : std::uint32_t { RawData = 1, Icon = 2, String = 3 };

struct Entry {
    Kind kind;
    std::uint32_t id;  // 1..65535 for an integer name, else 0
    const char* name;  // UTF-8, nameSize bytes; nullptr for an integer name
    std::size_t nameSize;
    const unsigned char* data;  // size bytes (a string's text in UTF-8)
    std::size_t size;
};

struct Table {
    std::uint32_t magic;    // kMagic
    std::uint32_t version;  // kVersion
    std::size_t count;
    const Entry* entries;  // count entries, in declaration order
};

}  // namespace parvox::resource_table
