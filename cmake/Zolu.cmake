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
