# zolu_add_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable per subsystem; tests run under Qt's offscreen
# platform so they need no display (cmake/OffscreenDefault.cpp).
function(zolu_add_test name)
    if(NOT ZOLU_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/OffscreenDefault.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 30)
endfunction()

# zolu_add_fuzz_target(<name> SOURCES ... LIBS ... CORPUS <folder>)
# A fuzz target is built twice over. In every build with tests, <name>_replay
# plays each file of the committed corpus through the target once as a ctest
# case, so a harness that no longer fits the program fails at once. With
# ZOLU_FUZZ (clang), <name> is the libFuzzer program that tools/fuzz.sh runs.
function(zolu_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    if(ZOLU_BUILD_TESTS)
        add_executable(${name}_replay ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/common/fuzz/ReplayMain.cpp)
        target_include_directories(${name}_replay PRIVATE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
        set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        add_test(NAME ${name}_corpus COMMAND ${name}_replay ${ARG_CORPUS})
        set_tests_properties(${name}_corpus PROPERTIES LABELS fuzz-corpus)
    endif()
    if(ZOLU_FUZZ)
        if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            message(FATAL_ERROR "ZOLU_FUZZ needs clang: configure with CXX=clang++ in a separate build folder")
        endif()
        set(flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        add_executable(${name} ${ARG_SOURCES})
        target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS})
        target_compile_options(${name} PRIVATE ${flags} -g -O1)
        target_link_options(${name} PRIVATE ${flags})
    endif()
endfunction()

# ---- build speed -----------------------------------------------------------------------------
# zolu_speed_up_build(): called once, after every folder is added, so that the
# targets other folders add later get the same treatment without asking.
#   - precompiled headers: one set per tier (standard only, Qt core, Qt widgets;
#     each with or without GoogleTest), compiled once by a small target of its
#     own and reused by every target of that tier;
#   - unity builds: each target's sources compiled a few at a time in one unit
#     (ZOLU_UNITY, ZOLU_UNITY_BATCH), save the ones listed in ZOLU_UNITY_ALONE;
#   - the tests' own sources compiled with ZOLU_TEST_OPTIMIZE;
#   - the faster linker, when one is installed (ZOLU_LINKER=mold|lld|default).

# Every target defined in <dir> and the folders below it.
function(_zolu_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        _zolu_targets_below(${sub} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether <target> reaches <wanted> through its links (project targets are followed).
function(_zolu_reaches target wanted out)
    set(seen ${target})
    set(queue ${target})
    set(found FALSE)
    while(queue AND NOT found)
        list(POP_FRONT queue current)
        set(links)
        get_target_property(type ${current} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
        if(iface)
            list(APPEND links ${iface})
        endif()
        foreach(link IN LISTS links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            if(link STREQUAL wanted)
                set(found TRUE)
                break()
            endif()
            if(TARGET ${link} AND NOT link IN_LIST seen AND NOT link MATCHES "::")
                list(APPEND seen ${link})
                list(APPEND queue ${link})
            endif()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Whether <file> sees a Qt header by itself, directly or through the project's
# own headers. Qt's headers define `slots`, `signals` and `emit` as macros: a
# file that never includes one may use those words as names, so it must not be
# given them by a precompiled header. Files not there yet (moc's) include Qt.
function(_zolu_sees_qt file out)
    get_property(known GLOBAL PROPERTY "_zolu_sees_qt:${file}" SET)
    if(known)
        get_property(answer GLOBAL PROPERTY "_zolu_sees_qt:${file}")
        set(${out} ${answer} PARENT_SCOPE)
        return()
    endif()
    set_property(GLOBAL PROPERTY "_zolu_sees_qt:${file}" FALSE) # a header cycle ends here
    set(answer FALSE)
    if(NOT EXISTS ${file})
        set(answer TRUE)
    else()
        file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
        get_filename_component(here ${file} DIRECTORY)
        foreach(line IN LISTS includes)
            if(line MATCHES "<Q[A-Za-z]")
                set(answer TRUE)
                break()
            endif()
            if(line MATCHES "\"([^\"]+)\"")
                set(header ${CMAKE_MATCH_1})
                foreach(candidate ${here}/${header} ${CMAKE_SOURCE_DIR}/${header})
                    if(EXISTS ${candidate})
                        _zolu_sees_qt(${candidate} inner)
                        if(inner)
                            set(answer TRUE)
                        endif()
                        break()
                    endif()
                endforeach()
                if(answer)
                    break()
                endif()
            endif()
        endforeach()
    endif()
    set_property(GLOBAL PROPERTY "_zolu_sees_qt:${file}" ${answer})
    set(${out} ${answer} PARENT_SCOPE)
endfunction()

# Sources that keep a unit of their own: each defines a file-local name
# another source of its target defines too. Paths from the top folder.
set(ZOLU_UNITY_ALONE
    cards/art/ClassicFaces.cpp
    game/net/tests/RejoinTest.cpp
    game/tests/RoundsTest.cpp
    game/tests/TurnTest.cpp
    registry/tests/RegistryDeployedTest.cpp
    registry/tests/RegistryServerTest.cpp
    registry/tests/RegistryTextTest.cpp
    registry/ui/SearchPanel.cpp
)

# <target>'s sources in units of at most ZOLU_UNITY_BATCH, sized evenly. The
# files that take the target's precompiled header (`shared_files`) and those
# that must not see Qt (`plain_files`) never share a unit.
function(_zolu_unity_groups target shared_files plain_files)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    foreach(kind shared plain)
        set(paths)
        foreach(path IN LISTS ${kind}_files)
            file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${path})
            if(NOT rel IN_LIST ZOLU_UNITY_ALONE)
                list(APPEND paths ${path})
            endif()
        endforeach()
        list(LENGTH paths count)
        if(count LESS 2)
            continue()
        endif()
        math(EXPR units "(${count} + ${ZOLU_UNITY_BATCH} - 1) / ${ZOLU_UNITY_BATCH}")
        set(i 0)
        foreach(path IN LISTS paths)
            math(EXPR unit "${i} * ${units} / ${count}")
            set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                                        PROPERTIES UNITY_GROUP ${target}_${kind}${unit})
            math(EXPR i "${i} + 1")
        endforeach()
        # The unit CMake writes for plain files keeps their precompiled-header
        # choice: it does not carry it over from the files by itself.
        if(kind STREQUAL "plain")
            get_target_property(binary_dir ${target} BINARY_DIR)
            math(EXPR last "${units} - 1")
            foreach(unit RANGE ${last})
                set_source_files_properties(
                    ${binary_dir}/CMakeFiles/${target}.dir/Unity/unity_${target}_plain${unit}_cxx.cxx
                    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
            endforeach()
        endif()
    endforeach()
endfunction()

option(ZOLU_PCH "Precompile the common headers" ON)
option(ZOLU_UNITY "Compile each target's sources a few at a time in one unit" ON)
set(ZOLU_UNITY_BATCH 8 CACHE STRING "How many sources go into one unit")
# A test's own code runs once per case and is not shipped: it is compiled
# lightly (the libraries it tests keep the release optimisation).
set(ZOLU_TEST_OPTIMIZE "-O1" CACHE STRING "Optimisation of the tests' own sources")
set(ZOLU_LINKER "auto" CACHE STRING "Linker: auto (mold, then lld, else the default), mold, lld or default")

function(zolu_speed_up_build)
    _zolu_targets_below(${CMAKE_SOURCE_DIR} targets)

    set(pch ${CMAKE_SOURCE_DIR}/cmake/pch)
    # ccache refuses every compile that uses a precompiled header unless told
    # that the header's macros and time stamps may be trusted.
    set(launcher "${CMAKE_CXX_COMPILER_LAUNCHER}")
    if(ZOLU_PCH AND launcher MATCHES "ccache")
        set(sloppiness "$ENV{CCACHE_SLOPPINESS}")
        list(APPEND sloppiness pch_defines time_macros)
        list(REMOVE_DUPLICATES sloppiness)
        string(REPLACE ";" "," sloppiness "${sloppiness}")
        set(launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${sloppiness} ${launcher})
    endif()
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY|SHARED_LIBRARY)$")
            continue()
        endif()
        # Libraries built with other flags (the fuzz targets) keep their own.
        get_target_property(options ${target} COMPILE_OPTIONS)
        if(options MATCHES "-fsanitize")
            continue()
        endif()
        _zolu_reaches(${target} Qt6::Widgets widgets)
        _zolu_reaches(${target} Qt6::Core core)
        if(NOT core)
            _zolu_reaches(${target} Qt6::Gui core)
        endif()
        _zolu_reaches(${target} GTest::gtest test)
        if(widgets)
            set(tier widgets)
            set(headers ${pch}/Widgets.h)
            set(libs Qt6::Widgets)
        elseif(core)
            set(tier core)
            set(headers ${pch}/Core.h)
            set(libs Qt6::Core)
        else()
            set(tier std)
            set(headers ${pch}/Std.h)
            set(libs)
        endif()
        if(test)
            string(APPEND tier _test)
            list(APPEND headers ${pch}/Test.h)
            list(APPEND libs GTest::gtest GTest::gmock)
            if(ZOLU_TEST_OPTIMIZE)
                target_compile_options(${target} PRIVATE ${ZOLU_TEST_OPTIMIZE})
            endif()
        endif()

        # The target's own C++ sources, and which of them may be given the
        # tier's headers: in a Qt tier only those that see a Qt header. Qt's
        # headers define `slots`, `signals` and `emit` as macros: a file that
        # never includes one may use those words as names, so neither a
        # precompiled header nor a unit shared with a Qt file may give them.
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        set(shared_files)
        set(plain_files)
        foreach(source IN LISTS sources)
            if(NOT source MATCHES "\\.(cpp|cxx|cc)$")
                continue()
            endif()
            get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
            set(sees TRUE)
            if(NOT tier MATCHES "^std")
                _zolu_sees_qt(${path} sees)
            endif()
            if(sees)
                list(APPEND shared_files ${path})
            else()
                list(APPEND plain_files ${path})
            endif()
        endforeach()

        if(ZOLU_PCH)
            set(host zolu_pch_${tier})
            if(NOT TARGET ${host})
                add_library(${host} STATIC ${pch}/Empty.cpp)
                set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
                target_link_libraries(${host} PRIVATE ${libs})
                target_precompile_headers(${host} PRIVATE ${headers})
                # The header is compiled as the targets that reuse it are.
                if(test AND ZOLU_TEST_OPTIMIZE)
                    target_compile_options(${host} PRIVATE ${ZOLU_TEST_OPTIMIZE})
                endif()
            endif()
            target_precompile_headers(${target} REUSE_FROM ${host})
            if(NOT tier MATCHES "^std")
                foreach(path IN LISTS plain_files)
                    set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
                endforeach()
            endif()
            if(launcher MATCHES "ccache")
                set_target_properties(${target} ${host} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
            endif()
        endif()

        if(ZOLU_UNITY)
            _zolu_unity_groups(${target} "${shared_files}" "${plain_files}")
        endif()
    endforeach()

    set(linker ${ZOLU_LINKER})
    if(linker STREQUAL "auto")
        set(linker default)
        foreach(candidate mold lld)
            find_program(ZOLU_${candidate}_PROGRAM NAMES ${candidate} ld.${candidate})
            if(ZOLU_${candidate}_PROGRAM)
                set(linker ${candidate})
                break()
            endif()
        endforeach()
    endif()
    if(NOT linker STREQUAL "default")
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
                target_link_options(${target} PRIVATE -fuse-ld=${linker})
            endif()
        endforeach()
    endif()
    message(STATUS "ZOLU: linker ${linker}, precompiled headers ${ZOLU_PCH}, "
                   "units of ${ZOLU_UNITY_BATCH} sources ${ZOLU_UNITY}, tests ${ZOLU_TEST_OPTIMIZE}")
endfunction()
