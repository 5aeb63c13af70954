# Compiles resources into a target as constant data that the resource service finds at run time.
#
#   parvox_add_resources(<target> [UNCHECKED]
#       [RCDATA <name> <file> [<name> <file>...]]
#       [RCDATA_ID <number> <file> [<number> <file>...]]
#       [ICON <name> <file> [<name> <file>...]]
#       [STRING <name> <text> [<name> <text>...]])
#
# The keywords may repeat and interleave; entries keep the order in which they are written, and
# several calls on one target keep their call order (all of a target's entries land in one
# generated source, written at the end of the directory that declares the target). Relative
# files are taken from the current source directory. Names and texts are UTF-8. Raw-data names
# are matched exactly, icon names without regard to ASCII letter case, string names exactly;
# a name that repeats within its kind (for icons: ignoring ASCII case) is an error. Integer
# identifiers run from 1 to 65535. A path that CMake cannot pass on unchanged (one with ";",
# an unpaired "[" or "]", a backslash, "$<" or a control character) is refused.
#
# Projects are checked at build time: every raw-data resource whose name begins with
# PARVOXLANG, which the language manager loads at start-up, is read by the library's own
# reader (the Parvox::validate program), and a file that does not read fails the build with
# its name and the reader's message. UNCHECKED, right after <target>, embeds the projects of
# that call without reading them, for tests that need a broken project in their executable.
# A cross build cannot run the reader and skips the check.
#
# Every call must come from the directory that created <target>. Editing an input file
# regenerates and recompiles only the generated source. <target> is best the executable; a
# static library works too (its consumers get a linker option that keeps the resources), and
# the resources of several targets linked together are listed in link order.
#
# On Windows (a target system named Windows, e.g. the MinGW cross build) the entries become
# resources of the executable, written into a resource script that the toolchain's resource
# compiler (CMake's RC language) compiles: raw data as RCDATA under its name or number, so that
# any resource viewer shows it and the service finds it with EnumResourceNamesW; icons and
# strings as numbered resources of the types PARVOXICON and PARVOXSTRING, each with its name in
# the resource of the same number of the type PARVOXICONNAME or PARVOXSTRINGNAME (resource
# compilers store names in capitals, and these names keep their case and any character).
# Windows raw-data names are therefore limited to what a resource compiler keeps as written:
# capital ASCII letters, digits and "_", not starting with a digit; anything else is refused.
# There the resources must belong to the executable itself, not to a static library.
#
# How it works elsewhere: a build-time step (this file, run in script mode) turns the files into arrays
# of constant bytes and writes one table of entries whose address sits in the linker section
# "parvox_resources". The service walks that section between __start_parvox_resources and
# __stop_parvox_resources, so the tables are there before any constructor runs and no code has
# to register them. The table's layout is parvox/ResourceTable.h, which the generated source
# includes (from PARVOX_RESOURCES_INCLUDE_DIR, which the package configuration sets; by
# default the source tree's platform/include beside this file).

set(_PARVOX_RESOURCES_MODULE "${CMAKE_CURRENT_LIST_FILE}")
if(NOT DEFINED PARVOX_RESOURCES_INCLUDE_DIR)
    get_filename_component(PARVOX_RESOURCES_INCLUDE_DIR
        "${CMAKE_CURRENT_LIST_DIR}/../platform/include" ABSOLUTE)
endif()

# The build-time half: reads the manifest written at configure time and writes the C++ source.

# Appends the bytes given as hexadecimal in variable `hex_var` to `file` as a string literal.
# Variables are passed by name because a function's arguments are copied several times, which
# costs hundreds of megabytes for a file of a few.
function(_parvox_resources_append_literal file hex_var)
    # Whole lines of 32 bytes go through a regex that escapes eight bytes per match, which keeps
    # a file of a few megabytes to a second or two; the short tail is escaped byte by byte.
    string(LENGTH "${${hex_var}}" n)
    math(EXPR full "${n} - ${n} % 64")
    string(SUBSTRING "${${hex_var}}" 0 ${full} body)
    string(SUBSTRING "${${hex_var}}" ${full} -1 tail)
    set(pair "([0-9a-f][0-9a-f])")
    string(REPEAT "${pair}" 8 eight)
    string(REGEX REPLACE "${eight}"
        "\\\\x\\1\\\\x\\2\\\\x\\3\\\\x\\4\\\\x\\5\\\\x\\6\\\\x\\7\\\\x\\8" body "${body}")
    string(REPEAT "." 128 line)
    string(REGEX REPLACE "(${line})" "    \"\\1\"\n" body "${body}")
    string(REGEX REPLACE "${pair}" "\\\\x\\1" tail "${tail}")
    file(APPEND "${file}" "${body}")
    file(APPEND "${file}" "    \"${tail}\";\n")
endfunction()

function(_parvox_resources_generate manifest output)
    include("${manifest}")
    list(LENGTH PARVOX_RES_KINDS count)
    # Written beside the output and renamed at the end, so that a failed run leaves no
    # half-written source behind.
    set(partial "${output}.partial")
    file(WRITE "${partial}" "\
// Generated by ParvoxResources.cmake; do not edit.
#include \"parvox/ResourceTable.h\"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored \"-Woverlength-strings\"

namespace {

using namespace parvox::resource_table;

")
    set(entries "")
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            list(GET PARVOX_RES_KINDS ${i} kind)
            list(GET PARVOX_RES_IDS ${i} id)
            # Every name and source carries a one-letter prefix so that empty ones survive as
            # list elements.
            list(GET PARVOX_RES_NAMES ${i} name_hex)
            list(GET PARVOX_RES_SOURCES ${i} source)
            string(SUBSTRING "${name_hex}" 1 -1 name_hex)
            string(SUBSTRING "${source}" 1 -1 source)
            if(kind STREQUAL "STRING")
                set(data_hex "${source}")
            else()
                file(READ "${source}" data_hex HEX)
            endif()
            string(LENGTH "${data_hex}" data_len)
            math(EXPR data_len "${data_len} / 2")
            file(APPEND "${partial}"
                "alignas(16) const unsigned char kData${i}[${data_len} + 1] =\n")
            _parvox_resources_append_literal("${partial}" data_hex)
            unset(data_hex)
            if(kind STREQUAL "RCDATA")
                set(kind_name Kind::RawData)
            elseif(kind STREQUAL "ICON")
                set(kind_name Kind::Icon)
            else()
                set(kind_name Kind::String)
            endif()
            if(id GREATER 0)
                set(name_ptr "nullptr")
                set(name_len 0)
            else()
                string(LENGTH "${name_hex}" name_len)
                math(EXPR name_len "${name_len} / 2")
                file(APPEND "${partial}" "const char kName${i}[${name_len} + 1] =\n")
                _parvox_resources_append_literal("${partial}" name_hex)
                set(name_ptr "kName${i}")
            endif()
            string(APPEND entries
                "    {${kind_name}, ${id}, ${name_ptr}, ${name_len}, kData${i}, ${data_len}},\n")
        endforeach()
        set(table_entries "kEntries")
        file(APPEND "${partial}" "\nconst Entry kEntries[] = {\n${entries}};\n")
    else()
        set(table_entries "nullptr")
    endif()

    file(APPEND "${partial}" "
const Table kTable = {kMagic, kVersion, ${count}u, ${table_entries}};

// The section holds one pointer per generated source. The linker may pad between the
// pointers of different objects with zero bytes; the reader skips null pointers.
PARVOX_RESOURCE_TABLE_POINTER const Table* const kTablePointer = &kTable;

}  // namespace

// Referenced by the linker option --undefined when this source belongs to a static library,
// so that the linker takes this object out of the archive although no code refers to it.
extern \"C\" {
extern const unsigned char ${PARVOX_RES_ANCHOR};
}
const unsigned char ${PARVOX_RES_ANCHOR} = 1;

#pragma GCC diagnostic pop
")
    file(RENAME "${partial}" "${output}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT DEFINED PARVOX_RES_MANIFEST OR NOT DEFINED PARVOX_RES_OUTPUT)
        message(FATAL_ERROR "ParvoxResources.cmake: PARVOX_RES_MANIFEST and PARVOX_RES_OUTPUT needed")
    endif()
    _parvox_resources_generate("${PARVOX_RES_MANIFEST}" "${PARVOX_RES_OUTPUT}")
    return()
endif()

# The configure-time half.

# A Windows build compiles the resource script of each target with the RC language.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    enable_language(RC)
endif()

function(_parvox_resources_write_if_changed path content)
    if(EXISTS "${path}")
        file(READ "${path}" old)
        if(old STREQUAL content)
            return()
        endif()
    endif()
    file(WRITE "${path}" "${content}")
endfunction()

# A list element in bracket form, so that paths may hold quotes and dollars.
function(_parvox_resources_bracket value out_var)
    if(value MATCHES "]=====]")
        message(FATAL_ERROR "parvox_add_resources: unsupported path '${value}'")
    endif()
    set(${out_var} "[=====[${value}]=====]" PARENT_SCOPE)
endfunction()

# Paths travel in CMake lists and in the dependencies of build rules, which would silently
# change some of them into other paths: ";" splits a list element, an unpaired "[" or "]"
# joins the elements up to its partner, a backslash turns into "/" in dependencies, "$<"
# starts a generator expression, and control characters break the build files. Such a path
# is refused rather than embedding some other file.
string(ASCII 1 _first_control)
string(ASCII 31 _last_control)
string(ASCII 127 _delete)
set(_PARVOX_RESOURCES_CONTROLS "${_first_control}-${_last_control}${_delete}")
function(_parvox_resources_check_path target path)
    string(REGEX REPLACE "[^[]" "" opening "${path}")
    string(REGEX REPLACE "[^]]" "" closing "${path}")
    string(LENGTH "${opening}" opening)
    string(LENGTH "${closing}" closing)
    if(path MATCHES ";")
        set(reason "a semicolon")
    elseif(NOT opening EQUAL closing)
        set(reason "an unpaired square bracket")
    elseif(path MATCHES "\\\\")
        set(reason "a backslash")
    elseif(path MATCHES "\\$<")
        set(reason "\"$<\"")
    elseif(path MATCHES "[${_PARVOX_RESOURCES_CONTROLS}]")
        set(reason "a control character")
    else()
        return()
    endif()
    message(FATAL_ERROR "parvox_add_resources(${target}): cannot embed '${path}': the path "
        "contains ${reason}, which CMake cannot pass on unchanged; rename the file or its "
        "directory")
endfunction()

function(parvox_add_resources target)
    if(NOT TARGET ${target})
        message(FATAL_ERROR "parvox_add_resources: '${target}' is not a target")
    endif()
    get_target_property(target_dir ${target} SOURCE_DIR)
    if(NOT target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
        message(FATAL_ERROR "parvox_add_resources(${target}): call it in the directory that "
            "creates the target (${target_dir})")
    endif()
    get_target_property(finished ${target} PARVOX_RESOURCES_FINISHED)
    if(finished)
        message(FATAL_ERROR "parvox_add_resources(${target}): the resources are already written")
    endif()

    get_target_property(kinds ${target} PARVOX_RESOURCES_KINDS)
    get_target_property(ids ${target} PARVOX_RESOURCES_IDS)
    get_target_property(names ${target} PARVOX_RESOURCES_NAMES)
    get_target_property(sources ${target} PARVOX_RESOURCES_SOURCES)
    get_target_property(keys ${target} PARVOX_RESOURCES_KEYS)
    get_target_property(files ${target} PARVOX_RESOURCES_FILES)
    get_target_property(projects ${target} PARVOX_RESOURCES_PROJECTS)
    get_target_property(started ${target} PARVOX_RESOURCES_STARTED)
    if(NOT started)
        # First call: the source is written once every call of this directory has been made.
        set_target_properties(${target} PROPERTIES PARVOX_RESOURCES_STARTED TRUE)
        set(kinds "")
        set(ids "")
        set(names "")
        set(sources "")
        set(keys "")
        set(files "")
        set(projects "")
        # A deferred call expands its arguments when it runs, so the name goes in literally.
        cmake_language(EVAL CODE
            "cmake_language(DEFER CALL _parvox_resources_finish [==[${target}]==])")
    endif()

    # ARGV<n> rather than ARGN: an unquoted list expansion would drop empty texts and split
    # texts that hold semicolons.
    set(kind "")
    set(i 1)
    set(checked TRUE)
    if(ARGC GREATER 1 AND ARGV1 STREQUAL "UNCHECKED")
        set(checked FALSE)
        set(i 2)
    endif()
    while(i LESS ARGC)
        set(arg "${ARGV${i}}")
        if(arg MATCHES "^(RCDATA|RCDATA_ID|ICON|STRING)$")
            set(kind "${arg}")
            math(EXPR i "${i} + 1")
            continue()
        endif()
        if(arg STREQUAL "UNCHECKED")
            message(FATAL_ERROR "parvox_add_resources(${target}): UNCHECKED must come right "
                "after the target")
        endif()
        if(kind STREQUAL "")
            message(FATAL_ERROR "parvox_add_resources(${target}): '${arg}' comes before "
                "RCDATA, RCDATA_ID, ICON or STRING")
        endif()
        math(EXPR j "${i} + 1")
        if(j GREATER_EQUAL ARGC)
            message(FATAL_ERROR "parvox_add_resources(${target}): ${kind} '${arg}' lacks its "
                "file or text")
        endif()
        set(value "${ARGV${j}}")
        math(EXPR i "${i} + 2")

        if(kind STREQUAL "RCDATA_ID")
            if(NOT arg MATCHES "^[0-9]+$" OR arg LESS 1 OR arg GREATER 65535)
                message(FATAL_ERROR "parvox_add_resources(${target}): RCDATA_ID '${arg}' is "
                    "not a number from 1 to 65535")
            endif()
            math(EXPR id "${arg}")
            set(name_hex "")
            set(stored_kind "RCDATA")
            set(key "RCDATA#${id}")
        else()
            if(arg STREQUAL "")
                message(FATAL_ERROR "parvox_add_resources(${target}): empty ${kind} name")
            endif()
            if(kind STREQUAL "RCDATA" AND CMAKE_SYSTEM_NAME STREQUAL "Windows"
               AND NOT arg MATCHES "^[A-Z_][A-Z0-9_]*$")
                message(FATAL_ERROR "parvox_add_resources(${target}): RCDATA '${arg}': a Windows "
                    "resource name is stored in capitals, so only capital ASCII letters, digits "
                    "and '_' (not first) keep it as written")
            endif()
            set(id 0)
            string(HEX "${arg}" name_hex)
            set(stored_kind "${kind}")
            if(kind STREQUAL "ICON")
                string(TOLOWER "${arg}" folded)
                string(HEX "${folded}" key)
            else()
                set(key "${name_hex}")
            endif()
            set(key "${kind}:${key}")
        endif()
        if(key IN_LIST keys)
            message(FATAL_ERROR "parvox_add_resources(${target}): ${kind} '${arg}' is declared twice")
        endif()
        list(APPEND keys "${key}")

        if(CMAKE_SYSTEM_NAME STREQUAL "Windows" AND kind MATCHES "^(ICON|STRING)$")
            # The resource script takes these names and texts from files (see the top).
            list(LENGTH kinds index)
            set(rc_base "${CMAKE_CURRENT_BINARY_DIR}/parvox_resources/${target}.${index}")
            _parvox_resources_write_if_changed("${rc_base}.name" "${arg}")
            if(kind STREQUAL "STRING")
                _parvox_resources_write_if_changed("${rc_base}.txt" "${value}")
            endif()
        endif()
        if(kind STREQUAL "STRING")
            string(HEX "${value}" source)
        else()
            cmake_path(ABSOLUTE_PATH value BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
                NORMALIZE OUTPUT_VARIABLE source)
            _parvox_resources_check_path(${target} "${source}")
            if(NOT EXISTS "${source}" OR IS_DIRECTORY "${source}")
                message(FATAL_ERROR "parvox_add_resources(${target}): no file '${source}'")
            endif()
            list(APPEND files "${source}")
            # The projects the manager will load: raw data named with its prefix.
            if(checked AND kind STREQUAL "RCDATA" AND arg MATCHES "^PARVOXLANG")
                list(APPEND projects "${source}")
            endif()
        endif()
        # Empty names and texts would vanish from a CMake list, so each element gets a prefix.
        list(APPEND kinds "${stored_kind}")
        list(APPEND ids "${id}")
        list(APPEND names "h${name_hex}")
        list(APPEND sources "s${source}")
    endwhile()

    set_target_properties(${target} PROPERTIES
        PARVOX_RESOURCES_KINDS "${kinds}"
        PARVOX_RESOURCES_IDS "${ids}"
        PARVOX_RESOURCES_NAMES "${names}"
        PARVOX_RESOURCES_SOURCES "${sources}"
        PARVOX_RESOURCES_KEYS "${keys}"
        PARVOX_RESOURCES_FILES "${files}"
        PARVOX_RESOURCES_PROJECTS "${projects}")
endfunction()

function(_parvox_resources_finish target)
    set_target_properties(${target} PROPERTIES PARVOX_RESOURCES_FINISHED TRUE)
    get_target_property(kinds ${target} PARVOX_RESOURCES_KINDS)
    get_target_property(ids ${target} PARVOX_RESOURCES_IDS)
    get_target_property(names ${target} PARVOX_RESOURCES_NAMES)
    get_target_property(sources ${target} PARVOX_RESOURCES_SOURCES)
    get_target_property(files ${target} PARVOX_RESOURCES_FILES)
    get_target_property(projects ${target} PARVOX_RESOURCES_PROJECTS)
    if(NOT files)
        set(files "")
    endif()

    set(dir "${CMAKE_CURRENT_BINARY_DIR}/parvox_resources")
    if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
        _parvox_resources_finish_windows(${target} "${dir}")
        return()
    endif()
    set(manifest "${dir}/${target}.manifest.cmake")
    set(output "${dir}/${target}_resources.cpp")

    set(name_items "")
    set(source_items "")
    foreach(n IN LISTS names)
        string(APPEND name_items " \"${n}\"")
    endforeach()
    foreach(s IN LISTS sources)
        _parvox_resources_bracket("${s}" b)
        string(APPEND source_items " ${b}")
    endforeach()
    string(MAKE_C_IDENTIFIER "parvox_resources_${target}" anchor)
    _parvox_resources_write_if_changed("${manifest}" "\
set(PARVOX_RES_ANCHOR ${anchor})
set(PARVOX_RES_KINDS ${kinds})
set(PARVOX_RES_IDS ${ids})
set(PARVOX_RES_NAMES${name_items})
set(PARVOX_RES_SOURCES${source_items})
")

    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" "-DPARVOX_RES_MANIFEST=${manifest}"
                "-DPARVOX_RES_OUTPUT=${output}" -P "${_PARVOX_RESOURCES_MODULE}"
        DEPENDS "${manifest}" "${_PARVOX_RESOURCES_MODULE}" ${files}
        COMMENT "Embedding resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE "${output}")
    set_property(SOURCE "${output}" APPEND PROPERTY
        INCLUDE_DIRECTORIES "${PARVOX_RESOURCES_INCLUDE_DIR}")

    # Every project the manager will load is read at build time by the library's own reader
    # (Parvox::validate), so that a broken one fails the build, naming the file, instead of
    # leaving the application untranslated without a word. The stamp exists only once all of
    # them read; it is built before the target's objects but is no input of the embedded data,
    # so a new reader re-reads the projects without recompiling them. A cross build skips the
    # check, as its validator runs on the target's system and not on the build host.
    if(NOT projects STREQUAL "" AND NOT CMAKE_CROSSCOMPILING)
        if(NOT TARGET Parvox::validate)
            message(FATAL_ERROR "parvox_add_resources(${target}): Parvox::validate, which reads "
                "the embedded projects at build time, is not defined (find_package(Parvox) "
                "defines it)")
        endif()
        list(REMOVE_DUPLICATES projects)
        set(stamp "${dir}/${target}.projects-read")
        add_custom_command(
            OUTPUT "${stamp}"
            COMMAND "$<TARGET_FILE:Parvox::validate>" ${projects}
            COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
            DEPENDS ${projects} "$<TARGET_FILE:Parvox::validate>"
            COMMENT "Reading the projects embedded in ${target}"
            VERBATIM)
        target_sources(${target} PRIVATE "${stamp}")
    endif()

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
        target_link_options(${target} INTERFACE "LINKER:--undefined=${anchor}")
    endif()
endfunction()

# A string in a resource script: quoted, its quotes doubled.
function(_parvox_resources_rc_string value out_var)
    string(REPLACE "\"" "\"\"" value "${value}")
    set(${out_var} "\"${value}\"" PARENT_SCOPE)
endfunction()

# The resource script of a Windows target (see the top of this file). An icon or a string takes
# its entry's place in the declaration, from 1, as its number; parvox_add_resources wrote its
# name and a string's text as UTF-8 files beside the script, which refers to every file by its
# path.
function(_parvox_resources_finish_windows target dir)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
        message(FATAL_ERROR "parvox_add_resources(${target}): on Windows the resources belong "
            "to the executable; call it on the executable")
    endif()
    get_target_property(kinds ${target} PARVOX_RESOURCES_KINDS)
    get_target_property(ids ${target} PARVOX_RESOURCES_IDS)
    get_target_property(names ${target} PARVOX_RESOURCES_NAMES)
    get_target_property(sources ${target} PARVOX_RESOURCES_SOURCES)
    get_target_property(files ${target} PARVOX_RESOURCES_FILES)
    if(NOT files)
        set(files "")
    endif()
    set(script "${dir}/${target}.rc")
    set(text "// Generated by ParvoxResources.cmake; do not edit.\n")
    list(LENGTH kinds count)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            list(GET kinds ${i} kind)
            list(GET ids ${i} id)
            list(GET names ${i} name_hex)
            list(GET sources ${i} source)
            string(SUBSTRING "${name_hex}" 1 -1 name_hex)
            string(SUBSTRING "${source}" 1 -1 source)
            if(kind STREQUAL "RCDATA")
                if(id GREATER 0)
                    set(name "${id}")
                else()
                    # Checked by parvox_add_resources: capitals, digits and "_" only.
                    _parvox_resources_unhex("${name_hex}" name)
                endif()
                _parvox_resources_rc_string("${source}" file)
                string(APPEND text "${name} RCDATA ${file}\n")
                continue()
            endif()
            set(rc_base "${dir}/${target}.${i}")
            if(kind STREQUAL "ICON")
                set(type PARVOXICON)
                set(data "${source}")
            else()
                set(type PARVOXSTRING)
                set(data "${rc_base}.txt")
            endif()
            math(EXPR number "${i} + 1")
            _parvox_resources_rc_string("${data}" data)
            _parvox_resources_rc_string("${rc_base}.name" name_file)
            string(APPEND text "${number} ${type} ${data}\n${number} ${type}NAME ${name_file}\n")
        endforeach()
    endif()
    _parvox_resources_write_if_changed("${script}" "${text}")
    target_sources(${target} PRIVATE "${script}")
    # The resource compiler's dependency scan sees included headers, not the embedded files.
    set_property(SOURCE "${script}" APPEND PROPERTY OBJECT_DEPENDS ${files})
endfunction()

# The ASCII text whose bytes `hex` gives in hexadecimal (as string(HEX) writes them).
function(_parvox_resources_unhex hex out_var)
    set(text "")
    string(LENGTH "${hex}" n)
    set(i 0)
    while(i LESS n)
        string(SUBSTRING "${hex}" ${i} 2 byte)
        math(EXPR code "0x${byte}")
        string(ASCII ${code} char)
        string(APPEND text "${char}")
        math(EXPR i "${i} + 2")
    endwhile()
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()
