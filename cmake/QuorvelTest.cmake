# Tests: one executable and one CTest test per module (every Wine start costs),
# run under Wine on Win32 and under ASan/UBSan natively.

set(QUORVEL_WINE_RUN ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh)
set(QUORVEL_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)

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

# quorvel_add_test(NAME n SOURCES ... [LIBRARIES ...] [WIN32_ONLY|NATIVE_ONLY]
#                  [OWN_MAIN] [TIMEOUT seconds] [LABELS ...] [RESOURCE_LOCK ...])
# OWN_MAIN: the sources bring main() (e.g. to set up the application first).
# RESOURCE_LOCK: state that tests running side by side would share; all Win32
# tests run in one prefix, so e.g. `hkcu` for a test that writes the package's
# registry key (ctest then never runs two such tests at once).
function(quorvel_add_test)
    cmake_parse_arguments(T "WIN32_ONLY;NATIVE_ONLY;OWN_MAIN" "NAME;TIMEOUT" "SOURCES;LIBRARIES;LABELS;RESOURCE_LOCK" ${ARGN})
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
    add_test(NAME ${T_NAME} COMMAND ${exe} WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    set(env GTEST_COLOR=no)
    if(QUORVEL_WIN32)
        quorvel_win32_executable(${exe})
        list(APPEND env QUORVEL_WINEPREFIX=${QUORVEL_WINEPREFIX})
        set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED wine LABELS "win32;${T_LABELS}")
    else()
        list(APPEND env
            ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
            UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)
        set_tests_properties(${T_NAME} PROPERTIES LABELS "native;${T_LABELS}")
    endif()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
    if(QUORVEL_WIN32 AND T_NAME IN_LIST QUORVEL_HKCU_TESTS)
        list(APPEND T_RESOURCE_LOCK hkcu)
    endif()
    if(T_RESOURCE_LOCK)
        set_property(TEST ${T_NAME} APPEND PROPERTY RESOURCE_LOCK ${T_RESOURCE_LOCK})
    endif()
endfunction()

# One Wine server for the whole test run, so each test process starts fast; ctest
# starts it before the first Win32 test and stops it after the last.
function(quorvel_wine_fixture)
    if(NOT QUORVEL_WIN32 OR TEST wine_server_start)
        return()
    endif()
    add_test(NAME wine_server_start
        COMMAND ${QUORVEL_WINE_RUN} --prefix ${QUORVEL_WINEPREFIX} --server-start)
    add_test(NAME wine_server_stop
        COMMAND ${QUORVEL_WINE_RUN} --prefix ${QUORVEL_WINEPREFIX} --server-stop)
    set_tests_properties(wine_server_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300 LABELS win32)
    set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60 LABELS win32)
endfunction()
