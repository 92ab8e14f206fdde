# What the tools' own checks share (the cmake -P scripts in tools/<name>/test, run
# with -DTOOL=<the tool> -DCASES=<their folder> -DWORK=<scratch>): a fresh scratch
# folder, fail() that counts, a refused input checked in one call, and the verdict.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failures 0)

macro(fail msg)
    message(SEND_ERROR "${msg}")
    math(EXPR failures "${failures} + 1")
endmacro()

# expect_refused(NAME what INPUT file OUTPUT file EXPECT regex [OLDER_OUTPUT])
# `TOOL INPUT OUTPUT` must exit with status 1, say on stderr what EXPECT matches,
# and leave neither OUTPUT nor OUTPUT.tmp behind; with OLDER_OUTPUT, not even the
# file that stood at OUTPUT before.
function(expect_refused)
    cmake_parse_arguments(R "OLDER_OUTPUT" "NAME;INPUT;OUTPUT;EXPECT" "" ${ARGN})
    if(R_OLDER_OUTPUT)
        file(WRITE ${R_OUTPUT} "an older output")
    endif()
    execute_process(COMMAND ${TOOL} ${R_INPUT} ${R_OUTPUT}
        RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE ignored)
    if(NOT rc EQUAL 1)
        fail("${R_NAME}: exit status ${rc}, expected 1")
    endif()
    if(NOT err MATCHES "${R_EXPECT}")
        fail("${R_NAME}: stderr '${err}' does not match '${R_EXPECT}'")
    endif()
    if(EXISTS ${R_OUTPUT} OR EXISTS ${R_OUTPUT}.tmp)
        fail("${R_NAME}: a refused input left a file behind")
    endif()
    set(failures ${failures} PARENT_SCOPE)
endfunction()

# The verdict, once every check has run.
macro(finish_tool_test tool)
    if(failures GREATER 0)
        message(FATAL_ERROR "${tool}: ${failures} check(s) failed")
    endif()
    message(STATUS "${tool}: all checks passed")
endmacro()
