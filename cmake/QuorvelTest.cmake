# Tests: one executable and one CTest test per module (every Wine start costs),
# run under Wine on Win32 and under ASan/UBSan natively.

set(QUORVEL_WINE_RUN ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh)
# Every Win32 test runs in a prefix of its own, build/<preset>/wine/<test>, copied
# afresh from one template for each run: no registry, focus or wineserver shared
# with another test, so ctest runs them side by side.
set(QUORVEL_WINE_TEMPLATE ${PROJECT_BINARY_DIR}/wine/template)

# The arguments of wine-run.sh that give test NAME its own fresh prefix.
function(quorvel_wine_prefix_args NAME OUT)
    set(${OUT} --prefix ${PROJECT_BINARY_DIR}/wine/${NAME} --template ${QUORVEL_WINE_TEMPLATE} --fresh
        PARENT_SCOPE)
endfunction()

# The GoogleTest suites that SOURCES define (TEST, TEST_F, TEST_P), in order.
function(quorvel_test_suites OUT)
    set(suites)
    foreach(src IN LISTS ARGN)
        if(NOT src MATCHES "\\.(cpp|cc|cxx)$")
            continue()
        endif()
        file(STRINGS ${src} lines REGEX "^[ \t]*TEST(_F|_P)?[ \t]*\\([ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*,")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*TEST(_F|_P)?[ \t]*\\([ \t]*([A-Za-z_][A-Za-z0-9_]*).*" "\\2" suite "${line}")
            list(APPEND suites ${suite})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES suites)
    set(${OUT} ${suites} PARENT_SCOPE)
endfunction()

# GoogleTest: natively the machine's own; on Win32 compiled by the cross compiler
# from the sources Debian installs (the machine's libraries are ELF).
macro(quorvel_find_gtest)
    if(QUORVEL_WIN32)
        if(NOT TARGET gtest)
            set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
            if(NOT EXISTS ${GTEST_SOURCE_DIR}/CMakeLists.txt)
                message(FATAL_ERROR "No GoogleTest sources in ${GTEST_SOURCE_DIR}; run scripts/bootstrap.sh")
            endif()
            set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
            set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
            set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
            set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
            add_subdirectory(${GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
            foreach(t gtest gtest_main gmock gmock_main)
                if(NOT TARGET GTest::${t})
                    add_library(GTest::${t} ALIAS ${t})
                endif()
                # Warnings of GoogleTest's own code are not ours to fix.
                target_compile_options(${t} PRIVATE -w)
            endforeach()
        endif()
    else()
        find_package(GTest REQUIRED)
    endif()
endmacro()

# GoogleTest's and GoogleMock's headers, compiled once for every test: they are
# most of what a test's source costs to compile. A test whose flags differ from
# the first one's simply reads the headers again (the compiler refuses a
# precompiled header made with other flags and falls back to the text).
function(quorvel_test_pch exe)
    if(NOT TARGET quorvel_test_pch)
        set(src ${PROJECT_BINARY_DIR}/quorvel_test_pch.cpp)
        if(NOT EXISTS ${src})
            file(WRITE ${src} "// The object that carries the tests' precompiled headers.\n")
        endif()
        add_library(quorvel_test_pch OBJECT ${src})
        target_link_libraries(quorvel_test_pch PRIVATE GTest::gmock GTest::gtest)
        target_precompile_headers(quorvel_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    target_precompile_headers(${exe} REUSE_FROM quorvel_test_pch)
endfunction()

# quorvel_add_test(NAME n SOURCES ... [LIBRARIES ...] [WIN32_ONLY|NATIVE_ONLY]
#                  [OWN_MAIN] [SPLIT_SUITES] [TIMEOUT seconds] [LABELS ...]
#                  [RESOURCE_LOCK ...])
# OWN_MAIN: the sources bring main() (e.g. to set up the application first).
# SPLIT_SUITES: one CTest test per GoogleTest suite of the sources, n.<Suite>, each
# in its own prefix on Win32, so that a long executable runs side by side.
# RESOURCE_LOCK: state outside the test's prefix that tests running side by side
# would share (ctest then never runs two such tests at once).
function(quorvel_add_test)
    cmake_parse_arguments(T "WIN32_ONLY;NATIVE_ONLY;OWN_MAIN;SPLIT_SUITES" "NAME;TIMEOUT"
        "SOURCES;LIBRARIES;LABELS;RESOURCE_LOCK" ${ARGN})
    if(NOT T_NAME OR NOT T_SOURCES)
        message(FATAL_ERROR "quorvel_add_test(NAME n SOURCES ...)")
    endif()
    if((T_WIN32_ONLY AND NOT QUORVEL_WIN32) OR (T_NATIVE_ONLY AND QUORVEL_WIN32))
        return()
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set(exe test_${T_NAME})
    add_executable(${exe} ${T_SOURCES})
    if(T_OWN_MAIN)
        set(gtest GTest::gtest)
    else()
        set(gtest GTest::gtest_main)
    endif()
    target_link_libraries(${exe} PRIVATE ${T_LIBRARIES} GTest::gmock ${gtest})
    target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    quorvel_test_pch(${exe})
    if(QUORVEL_WIN32)
        quorvel_win32_executable(${exe})
    endif()

    set(names ${T_NAME})
    set(filters "")
    if(T_SPLIT_SUITES)
        quorvel_test_suites(suites ${T_SOURCES})
        if(NOT suites)
            message(FATAL_ERROR "quorvel_add_test(${T_NAME} SPLIT_SUITES): no suites found in the sources")
        endif()
        set(names)
        set(filters)
        foreach(suite IN LISTS suites)
            list(APPEND names ${T_NAME}.${suite})
            # Instantiated parameterised suites are named Prefix/Suite.
            list(APPEND filters "--gtest_filter=${suite}.*:*/${suite}.*")
        endforeach()
    endif()

    list(LENGTH names count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        list(GET names ${i} name)
        set(args)
        if(T_SPLIT_SUITES)
            list(GET filters ${i} args)
        endif()
        set(env GTEST_COLOR=no)
        if(QUORVEL_WIN32)
            quorvel_wine_prefix_args(${name} prefix_args)
            add_test(NAME ${name} COMMAND ${QUORVEL_WINE_RUN} ${prefix_args} $<TARGET_FILE:${exe}> ${args}
                WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
            set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine LABELS "win32;${T_LABELS}")
        else()
            add_test(NAME ${name} COMMAND ${exe} ${args} WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
            list(APPEND env
                ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
                UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)
            set_tests_properties(${name} PROPERTIES LABELS "native;${T_LABELS}")
        endif()
        set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
        if(T_RESOURCE_LOCK)
            set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK ${T_RESOURCE_LOCK})
        endif()
    endforeach()
endfunction()

# The template prefix, made once before the first Win32 test (about 12 s, outside
# any test's time limit); each test copies it.
function(quorvel_wine_fixture)
    if(NOT QUORVEL_WIN32 OR TEST wine_template)
        return()
    endif()
    add_test(NAME wine_template COMMAND ${QUORVEL_WINE_RUN} --prefix ${QUORVEL_WINE_TEMPLATE} --init)
    set_tests_properties(wine_template PROPERTIES FIXTURES_SETUP wine TIMEOUT 300 LABELS win32)
endfunction()
