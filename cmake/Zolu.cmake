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
