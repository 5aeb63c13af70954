# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads flavour, which
# std::thread and std::mutex need), the programs run under wine64 on the build host.
#
#   cmake --preset mingw        (or -DCMAKE_TOOLCHAIN_FILE=<this file>)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_parvox_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_parvox_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_parvox_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_parvox_mingw}-windres)

# Headers and libraries of the target come from the MinGW sysroot (and a consumer's prefix),
# programs from the build host.
set(CMAKE_FIND_ROOT_PATH /usr/${_parvox_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# GCC 12 warns of overlapping copies inside the standard library's string concatenation where
# there are none (GCC bug 105329), at the optimisation levels of Release builds.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# The runtime is linked in, so that the programs run from any directory without the
# compiler's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests and build-time steps that run a target program go through wine
# (scripts/wine-run: a private prefix, no display, no debug channels).
get_filename_component(_parvox_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_parvox_root}/scripts/wine-run")
