# Compiler and linker settings per preset.

# An empty translation unit: vcl35.bpl and quorvel.bpl are declared before the
# folders that add their sources (target_sources), and a library needs a source
# when it is declared.
set(QUORVEL_EMPTY_SOURCE ${PROJECT_BINARY_DIR}/quorvel_empty.cpp)
if(NOT EXISTS ${QUORVEL_EMPTY_SOURCE})
    file(WRITE ${QUORVEL_EMPTY_SOURCE} "// The source a library is declared with; its folders add the real ones.\n")
endif()

if(QUORVEL_WIN32)
    enable_language(RC)
    add_compile_options(-Wall -Wextra -Wno-unused-parameter)
    # 8-bit text throughout (AnsiString), so the A entry points; Windows 7 API level.
    add_compile_definitions(NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
    # The shared C++ runtime and libgcc: one exception type hierarchy and one set of
    # type_info objects for the IDE and every package. A static runtime would give
    # each module its own unwinder, and a throw would not cross a DLL boundary.
    add_link_options($<$<LINK_LANGUAGE:CXX>:-shared-libgcc>)
elseif(QUORVEL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzz preset needs clang++ (libFuzzer); got ${CMAKE_CXX_COMPILER_ID}")
    endif()
    add_compile_options(-Wall -Wextra -Wno-unused-parameter
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
else()
    add_compile_options(-Wall -Wextra -Wno-unused-parameter)
    if(QUORVEL_SANITIZE)
        add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
            -fno-omit-frame-pointer)
        add_link_options(-fsanitize=address,undefined)
    endif()
endif()

# Headers are included either by folder ("host/rtl/System.h") or by name ("System.h").
set(QUORVEL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
