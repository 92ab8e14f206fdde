# cmake -DTOOL=<dfm2bin> -DCASES=<this folder> -DWORK=<scratch> -P Dfm2binTest.cmake
#
# Each refused layout must fail with exit status 1, name file:line:column on stderr
# and leave no output behind, even where an older output was there before.
# good_small.dfm must give the exact bytes of its binary form stream.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../ToolTest.cmake)

# input | regex stderr must match
set(refused
    "bad_missing_equals.dfm|bad_missing_equals\\.dfm:2:8: expected '=' after the property name 'Left'"
    "bad_open_string.dfm|bad_open_string\\.dfm:2:17: the string that starts at 2:13 is not closed"
    "bad_missing_end.dfm|bad_missing_end\\.dfm:5:1: expected 'object' or 'end' in 'Form1'"
    "no_such_file.dfm|no_such_file\\.dfm: cannot read the file")
foreach(case IN LISTS refused)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 input)
    list(GET case 1 expect)
    expect_refused(NAME ${input} INPUT ${CASES}/${input} OUTPUT ${WORK}/${input}.bin EXPECT "${expect}"
        OLDER_OUTPUT)
endforeach()

execute_process(COMMAND ${TOOL} ${CASES}/good_small.dfm
    RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "usage: dfm2bin")
    fail("one argument: exit status ${rc}, stderr '${err}'")
endif()

set(out ${WORK}/good_small.bin)
file(WRITE ${out} "an older output")
execute_process(COMMAND ${TOOL} ${CASES}/good_small.dfm ${out}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${out})
    fail("good_small: exit status ${rc}, stderr '${err}'")
else()
    file(READ ${out} hex HEX)
    string(CONCAT expect
        "54504630"                                  # TPF0
        "0654466f726d31" "05466f726d31"             # TForm1, Form1
        "044c656674" "03c800"                       # Left: vaInt16 200
        "0743617074696f6e" "06024869"               # Caption: vaString 'Hi'
        "0756697369626c65" "09"                     # Visible: vaTrue
        "00"                                        # end of the form's properties
        "f60201"                                    # inline + child position, vaInt8 1
        "07544672616d6531" "054672616d65"           # TFrame1, Frame
        "07416e63686f7273" "0b" "06616b4c656674" "05616b546f70" "00"  # Anchors: vaSet
        "03546167" "02ff"                           # Tag: vaInt8 -1
        "0000"                                      # frame: end of properties, of children
        "00")                                       # form: end of children
    if(NOT hex STREQUAL expect)
        fail("good_small: bytes\n  ${hex}\nexpected\n  ${expect}")
    endif()
    if(EXISTS ${out}.tmp)
        fail("good_small: the temporary file was left behind")
    endif()
endif()

finish_tool_test(dfm2bin)
