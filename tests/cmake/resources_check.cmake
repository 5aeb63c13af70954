# parvox_add_resources reads the projects it embeds at build time: a project that does not
# read fails the build with its file name and the reader's message, resources that are no
# projects and those marked UNCHECKED are not read, and a project that changes is read again.
#   cmake -DFIXTURE=<resources_fixture> -DMODULE=<ParvoxResources.cmake>
#         -DVALIDATE=<parvox-validate> -DGOOD=<a project file> -DGENERATOR=<generator>
#         -DCXX=<C++ compiler> -DWORK=<dir> -P this
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
# The files sit in a directory whose name CMake must carry unchanged to the build rules, the
# validator's command line and the manifest.
set(files "${WORK}/files [1] $x #'\"")
file(MAKE_DIRECTORY "${files}")
file(COPY_FILE "${GOOD}" "${files}/good.lng")
# A UTF-8 copy of a project: the reader expects UTF-16LE and finds no primary language.
set(utf8_project "[settings]\r\nversion=1\r\nname=Hello\r\nprimarylanguage=en\r\n\r\n\
[languages]\r\nid=en\r\nid=de\r\n\r\n[entries]\r\ntext_id=Hello\r\ntext_en=Hello\r\n\
text_de=Hallo\r\n")
file(WRITE "${files}/broken.lng" "${utf8_project}")
set(marker "parvox fixture marker 5c1e")
file(WRITE "${files}/marker.bin" "${marker}")

function(run what expect_success)
    execute_process(COMMAND ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(expect_success AND NOT result EQUAL 0)
        message(FATAL_ERROR "${what} failed (exit ${result}):\n${output}")
    elseif(NOT expect_success AND result EQUAL 0)
        message(FATAL_ERROR "${what} succeeded, a failure was expected:\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_in output text what)
    string(FIND "${output}" "${text}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${what}: '${text}' is missing from:\n${output}")
    endif()
endfunction()

set(build "${WORK}/build")
run("configure" TRUE "${CMAKE_COMMAND}" -S "${FIXTURE}" -B "${build}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX}" "-DPARVOX_RESOURCES_MODULE=${MODULE}"
    "-DPARVOX_VALIDATE=${VALIDATE}" "-DPARVOX_FILES=${files}")

# The broken file is embedded three times in `checked`, but never as a project that is read.
run("build of 'checked'" TRUE "${CMAKE_COMMAND}" --build "${build}" --target checked)
# What was embedded from the oddly named directory is that file's content.
file(STRINGS "${build}/checked" strings REGEX "parvox fixture")
expect_in("${strings}" "${marker}" "the embedded marker file")

set(reader_error "${files}/broken.lng: No primary language could be found")
run("build of 'broken'" FALSE "${CMAKE_COMMAND}" --build "${build}" --target broken)
expect_in("${output}" "${reader_error}" "the failed build of 'broken'")
# It goes on failing until the project is mended.
run("second build of 'broken'" FALSE "${CMAKE_COMMAND}" --build "${build}" --target broken)
expect_in("${output}" "${reader_error}" "the second build of 'broken'")

# A project that breaks after a successful build is read again.
file(WRITE "${files}/good.lng" "${utf8_project}")
run("build of 'checked' after breaking good.lng" FALSE
    "${CMAKE_COMMAND}" --build "${build}" --target checked)
expect_in("${output}" "${files}/good.lng: No primary language could be found"
    "the build of 'checked' after breaking good.lng")
