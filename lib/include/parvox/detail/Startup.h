// The library's start-up and shut-down, run around main() whatever the order in which the
// program's translation units are initialised.
#pragma once

namespace parvox::detail {

// Every translation unit that includes this header holds one of these. The first one
// constructed starts the library (creating the process-wide objects); the last one destroyed
// shuts it down. Any unit that can touch those objects includes this header, so they exist
// before its own static objects are built and outlive them.
class LibraryInit {
public:
    LibraryInit();
    ~LibraryInit();
    LibraryInit(const LibraryInit&) = delete;
    LibraryInit& operator=(const LibraryInit&) = delete;
};

static LibraryInit libraryInit;

}  // namespace parvox::detail
