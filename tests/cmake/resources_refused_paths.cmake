# parvox_add_resources refuses, at configure time and naming it, every path that CMake would
# silently turn into another path.
#   cmake -DFIXTURE=<resources_fixture> -DMODULE=<ParvoxResources.cmake> -DWORK=<dir> -P this
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
set(failures 0)
set(n 0)

# expect_refused(path reason): embedding ${WORK}/<n>/files/<path> fails to configure, and the
# error names the whole path and the reason.
function(expect_refused path reason)
    math(EXPR n "${n} + 1")
    set(n ${n} PARENT_SCOPE)
    set(dir "${WORK}/${n}")
    set(full "${dir}/files/${path}")
    file(WRITE "${dir}/case.cmake" "set(PARVOX_PATH [==[${full}]==])\n")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${FIXTURE}" -B "${dir}/build"
            "-DPARVOX_RESOURCES_MODULE=${MODULE}" "-DPARVOX_CASE_FILE=${dir}/case.cmake"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    # CMake wraps and indents error messages, so white space is compared as one space.
    string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
    string(REGEX REPLACE "[ \t\r\n]+" " " expected
        "cannot embed '${full}': the path contains ${reason},")
    string(FIND "${output}" "${expected}" found)
    if(result EQUAL 0 OR found EQUAL -1)
        message(SEND_ERROR "case ${n}, '${path}': expected a refusal for ${reason}, got "
            "(exit ${result}):\n${output}")
        math(EXPR failures "${failures} + 1")
        set(failures ${failures} PARENT_SCOPE)
    endif()
endfunction()

expect_refused([==[a;b.lng]==] "a semicolon")
expect_refused([==[dir;x/project.lng]==] "a semicolon")
expect_refused([==[x[1.lng]==] "an unpaired square bracket")
expect_refused([==[x]1.lng]==] "an unpaired square bracket")
expect_refused([==[back\slash.lng]==] "a backslash")
expect_refused([==[g$<1:x>.lng]==] "\"$<\"")
expect_refused("new\nline.lng" "a control character")
expect_refused("tab\there.lng" "a control character")

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} of ${n} paths were not refused as expected")
endif()
