# Cross toolchain for the 32-bit Windows modules: mingw-w64 i686 with the posix
# thread model, whose shared runtime lets exceptions and dynamic_cast cross DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(_quorvel_triple i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${_quorvel_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_quorvel_triple}-g++-posix)
set(CMAKE_RC_COMPILER  ${_quorvel_triple}-windres)
set(CMAKE_AR           ${_quorvel_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       ${_quorvel_triple}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${_quorvel_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and tools run through Wine in a prefix of the build tree's own.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
endif()
