# Build-time tools (tools/<name>/): native programs that run while building.
# Natively they are ordinary targets of this build. On Win32 the whole build uses
# the cross compiler, so tools/ is built as a project of its own with the host
# compiler (ExternalProject) into <build>/host-tools/bin.

include(ExternalProject)

function(quorvel_host_tools)
    if(NOT QUORVEL_WIN32)
        return()
    endif()
    find_program(QUORVEL_HOST_CXX NAMES g++ c++ REQUIRED)
    find_program(QUORVEL_HOST_CC NAMES gcc cc REQUIRED)
    set(dir ${PROJECT_BINARY_DIR}/host-tools)
    set(byproducts)
    file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*)
    foreach(child IN LISTS children)
        if(EXISTS ${child}/CMakeLists.txt)
            get_filename_component(name ${child} NAME)
            list(APPEND byproducts ${dir}/bin/${name})
        endif()
    endforeach()
    ExternalProject_Add(quorvel_host_tools
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools
        BINARY_DIR ${dir}
        CMAKE_ARGS
            -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_C_COMPILER=${QUORVEL_HOST_CC}
            -DCMAKE_CXX_COMPILER=${QUORVEL_HOST_CXX}
            -DQUORVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS ${byproducts}
        USES_TERMINAL_BUILD ON)
endfunction()

# quorvel_tool(<name> <command-var> <depends-var>): how to run tools/<name>, and
# what a custom command running it must depend on.
function(quorvel_tool name command_var depends_var)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/tools/${name}/CMakeLists.txt)
        message(FATAL_ERROR "This build needs the tool tools/${name}: "
            "tools/${name}/CMakeLists.txt is missing.")
    endif()
    if(QUORVEL_WIN32)
        set(path ${PROJECT_BINARY_DIR}/host-tools/bin/${name})
        set(${command_var} ${path} PARENT_SCOPE)
        set(${depends_var} ${path} quorvel_host_tools PARENT_SCOPE)
    else()
        set(${command_var} $<TARGET_FILE:${name}> PARENT_SCOPE)
        set(${depends_var} ${name} PARENT_SCOPE)
    endif()
endfunction()
