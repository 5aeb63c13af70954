# `cmake --install` support: the static libraries, their public headers, the parvox tool, the
# resource function and a package configuration, so that a consumer writes
#
#   find_package(Parvox REQUIRED)
#   target_link_libraries(app PRIVATE Parvox::parvox)          # or Parvox::qt for the controls
#   parvox_add_resources(app RCDATA PARVOXLANGAPP app.lng)
#
# Exported targets, named as in the build tree: Parvox::platform, Parvox::parvox,
# Parvox::validate (the program that parvox_add_resources runs to read embedded projects at
# build time) and, in a build with the GUI, Parvox::qt (the Qt controls together with the
# language icon list), Parvox::qt_controls and Parvox::icons. Only these targets and the tool
# are installed, so building them is enough before an install:
# cmake --build <dir> --target parvox_install_targets.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PARVOX_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Parvox")
set(_parvox_root "${PROJECT_SOURCE_DIR}")

set_target_properties(parvox_platform PROPERTIES EXPORT_NAME platform)
set_target_properties(parvox PROPERTIES EXPORT_NAME parvox)
set_target_properties(parvox_validate PROPERTIES EXPORT_NAME validate)
install(TARGETS parvox_platform parvox parvox_validate
    EXPORT ParvoxTargets
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(EXPORT ParvoxTargets
    NAMESPACE Parvox::
    DESTINATION "${PARVOX_INSTALL_CMAKEDIR}")

# Every public header, the test doubles under parvox/testing included (consumers' tests use
# them). Each target's include root is copied whole; the Qt part's roots go with the Qt part.
install(DIRECTORY "${_parvox_root}/platform/include/" "${_parvox_root}/lib/include/"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
    FILES_MATCHING PATTERN "*.h")

set(_parvox_install_targets parvox_platform parvox parvox_validate)

if(PARVOX_GUI)
    set_target_properties(parvox_qt_controls PROPERTIES EXPORT_NAME qt_controls)
    set_target_properties(parvox_icons PROPERTIES EXPORT_NAME icons)
    set_target_properties(parvox_qt PROPERTIES EXPORT_NAME qt)
    install(TARGETS parvox_qt_controls parvox_icons parvox_qt
        EXPORT ParvoxQtTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
    # The Qt bridge (Parvox::qtbridge: any Qt widget tree translated, tr() answered from the
    # projects) travels with the Qt part and its headers.
    set_target_properties(parvox_qtbridge PROPERTIES EXPORT_NAME qtbridge)
    install(TARGETS parvox_qtbridge
        EXPORT ParvoxQtTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
    install(DIRECTORY "${_parvox_root}/qtbridge/include/"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
        FILES_MATCHING PATTERN "*.h")
    list(APPEND _parvox_install_targets parvox_qtbridge)
    install(EXPORT ParvoxQtTargets
        NAMESPACE Parvox::
        DESTINATION "${PARVOX_INSTALL_CMAKEDIR}")
    install(DIRECTORY "${_parvox_root}/platform/qt/include/" "${_parvox_root}/lib/icons/include/"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
        FILES_MATCHING PATTERN "*.h")
    list(APPEND _parvox_install_targets parvox_qt_controls parvox_icons)
endif()

if(TARGET parvox_tool)
    install(TARGETS parvox_tool RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    list(APPEND _parvox_install_targets parvox_tool)
endif()

# Builds exactly what the install copies, for scripts that install without building all.
add_custom_target(parvox_install_targets)
add_dependencies(parvox_install_targets ${_parvox_install_targets})

configure_package_config_file("${_parvox_root}/cmake/ParvoxConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/ParvoxConfig.cmake"
    INSTALL_DESTINATION "${PARVOX_INSTALL_CMAKEDIR}"
    PATH_VARS CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file("${PROJECT_BINARY_DIR}/ParvoxConfigVersion.cmake"
    VERSION "${PROJECT_VERSION}"
    COMPATIBILITY SameMinorVersion)
install(FILES
    "${PROJECT_BINARY_DIR}/ParvoxConfig.cmake"
    "${PROJECT_BINARY_DIR}/ParvoxConfigVersion.cmake"
    "${_parvox_root}/cmake/ParvoxResources.cmake"
    DESTINATION "${PARVOX_INSTALL_CMAKEDIR}")
