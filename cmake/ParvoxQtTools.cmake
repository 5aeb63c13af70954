# Qt's own tools that tests and benchmarks use as peers.

# parvox_find_lrelease(): sets the cache variable PARVOX_LRELEASE to Qt's lrelease, looked for
# beside the Qt that the build found first; PARVOX_LRELEASE-NOTFOUND when there is none
# (Debian's qt6-l10n-tools has it).
function(parvox_find_lrelease)
    set(qtBin "")
    if(TARGET Qt6::qmake)
        get_target_property(qmake Qt6::qmake IMPORTED_LOCATION)
        get_filename_component(qtBin "${qmake}" DIRECTORY)
    endif()
    find_program(PARVOX_LRELEASE NAMES lrelease lrelease-qt6
        HINTS "${qtBin}" "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" /usr/lib/qt6/bin)
endfunction()
