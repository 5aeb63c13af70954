# GoogleTest for a cross build, compiled from the sources that Debian's googletest package
# installs, under the names that find_package(GTest) gives on the build host.
set(PARVOX_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest's sources")
if(NOT EXISTS "${PARVOX_GTEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "No GoogleTest sources in '${PARVOX_GTEST_SOURCE_DIR}' for the cross "
        "build (scripts/install-deps installs the package googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory("${PARVOX_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
foreach(_parvox_gtest gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${_parvox_gtest})
        add_library(GTest::${_parvox_gtest} ALIAS ${_parvox_gtest})
    endif()
endforeach()
