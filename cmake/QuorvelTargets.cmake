# The modules. vcl35 and quorvel are declared before their folders, so each folder
# adds its own sources to them (target_sources) and an absent folder is skipped.

# Quorvel::rtl, Quorvel::nav and Quorvel::script name "the portable code" the
# same way in every preset: the static libraries natively, the DLLs that hold that
# code on Win32.
function(quorvel_declare_link_targets)
    add_library(quorvel_link_rtl INTERFACE)
    add_library(Quorvel::rtl ALIAS quorvel_link_rtl)
    add_library(quorvel_link_nav INTERFACE)
    add_library(Quorvel::nav ALIAS quorvel_link_nav)
    add_library(quorvel_link_script INTERFACE)
    add_library(Quorvel::script ALIAS quorvel_link_script)
    if(QUORVEL_WIN32)
        target_link_libraries(quorvel_link_rtl INTERFACE vcl35)
        target_link_libraries(quorvel_link_nav INTERFACE quorvel)
        target_link_libraries(quorvel_link_script INTERFACE quorvel)
    else()
        target_link_libraries(quorvel_link_rtl INTERFACE rtl)
        target_link_libraries(quorvel_link_nav INTERFACE quorvel_nav)
        target_link_libraries(quorvel_link_script INTERFACE quorvel_script)
    endif()
endfunction()

# A module DLL: every symbol exported (no dllexport anywhere in the sources; ld
# exports all and importers resolve data through auto-import).
function(quorvel_package_dll tgt)
    set_target_properties(${tgt} PROPERTIES
        OUTPUT_NAME ${tgt} PREFIX "" SUFFIX ".bpl"
        IMPORT_PREFIX "lib" IMPORT_SUFFIX ".dll.a")
    target_link_options(${tgt} PRIVATE -Wl,--export-all-symbols -Wl,--enable-auto-import)
    add_dependencies(${tgt} quorvel_runtime)
    quorvel_split_debug(${tgt})
endfunction()

# Moves a module's debug information into FILE.debug beside it (gdb finds it
# through the module's debug link). Debug sections are part of a mingw image, and
# Wine reads every section of a module it loads: left in, they were most of the
# bytes each start read (vcl35.bpl 13 MB of image for 3 MB of code and data).
function(quorvel_split_debug tgt)
    if(NOT QUORVEL_WIN32 OR NOT CMAKE_OBJCOPY)
        return()
    endif()
    add_custom_command(TARGET ${tgt} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${tgt}> $<TARGET_FILE:${tgt}>.debug
        COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:${tgt}>.debug
                $<TARGET_FILE:${tgt}>
        VERBATIM)
endfunction()

# bin/vcl35.bpl: the class library stand-in (host/rtl objects, host/vcl,
# host/ide/intf).
function(quorvel_declare_vcl35)
    add_library(vcl35 SHARED ${QUORVEL_EMPTY_SOURCE})
    quorvel_package_dll(vcl35)
    target_include_directories(vcl35 PUBLIC
        ${PROJECT_SOURCE_DIR}
        ${PROJECT_SOURCE_DIR}/host/rtl
        ${PROJECT_SOURCE_DIR}/host/vcl
        ${PROJECT_SOURCE_DIR}/host/ide/intf)
    target_link_libraries(vcl35 PUBLIC user32 gdi32 comctl32 advapi32 version)
endfunction()

# bin/quorvel.bpl: the package (nav, script, script_form, expert).
function(quorvel_declare_package)
    add_library(quorvel SHARED ${QUORVEL_EMPTY_SOURCE})
    quorvel_package_dll(quorvel)
    target_include_directories(quorvel PUBLIC
        ${PROJECT_SOURCE_DIR}/nav
        ${PROJECT_SOURCE_DIR}/script
        ${PROJECT_SOURCE_DIR}/script_form
        ${PROJECT_SOURCE_DIR}/expert)
    target_link_libraries(quorvel PUBLIC vcl35 user32 advapi32)
endfunction()

# A package the demo IDE loads when no --package is given, after the ones declared
# before it (so a package comes after those it requires). quorvel_write_default_packages
# lists them beside the IDE's executable, in bin/<ide>.packages.
function(quorvel_default_package tgt)
    set_property(GLOBAL APPEND PROPERTY QUORVEL_DEFAULT_PACKAGES ${tgt})
endfunction()

# Once every folder is read: the list file of the executable target ide, and ide
# depends on the packages, so building the IDE builds what it loads.
function(quorvel_write_default_packages ide)
    if(NOT TARGET ${ide})
        return()
    endif()
    get_property(packages GLOBAL PROPERTY QUORVEL_DEFAULT_PACKAGES)
    set(lines "# The packages ${ide} loads when no --package is given, in order.\n")
    foreach(pkg IN LISTS packages)
        string(APPEND lines "$<TARGET_FILE_NAME:${pkg}>\n")
        add_dependencies(${ide} ${pkg})
    endforeach()
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/bin/${ide}.packages CONTENT "${lines}")
endfunction()

# The shared C++ runtime next to the binaries. Found through the compiler, so
# the copy always matches the runtime we link against.
function(quorvel_win32_runtime)
    set(dlls)
    foreach(name libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know ${name} (got '${path}'); "
                "is the posix mingw-w64 runtime installed? Run scripts/bootstrap.sh")
        endif()
        get_filename_component(path "${path}" REALPATH)
        list(APPEND dlls "${path}")
    endforeach()
    set(outputs)
    foreach(dll IN LISTS dlls)
        get_filename_component(name "${dll}" NAME)
        set(out ${PROJECT_BINARY_DIR}/bin/${name})
        # Without the toolchain's debug sections, which Wine would read on every
        # start (libstdc++ carries 17 MB of them); the toolchain keeps its own copy.
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_OBJCOPY} --strip-debug ${dll} ${out}
            DEPENDS ${dll}
            COMMENT "Copying ${name} into bin/ without its debug sections"
            VERBATIM)
        list(APPEND outputs ${out})
    endforeach()
    add_custom_target(quorvel_runtime ALL DEPENDS ${outputs})
endfunction()

# A Win32 executable of ours, in bin/ with its runtime.
function(quorvel_win32_executable tgt)
    if(QUORVEL_WIN32)
        add_dependencies(${tgt} quorvel_runtime)
        quorvel_split_debug(${tgt})
    endif()
endfunction()
