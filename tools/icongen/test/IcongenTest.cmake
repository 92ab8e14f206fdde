# cmake -DTOOL=<icongen> -DCASES=<this folder> -DWORK=<scratch> -P IcongenTest.cmake
#
# bad_*.txt: each must fail with exit status 1, write nothing, and say what its
# first line ("# expect: <regex>") expects on stderr.
# good_corners.txt: must give the exact .ico layout, each marked corner pixel in its
# place (DIB rows bottom up, the left pixel in the high nibble, mask bit 0x80 first).

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../ToolTest.cmake)

file(GLOB bad_maps ${CASES}/bad_*.txt)
if(NOT bad_maps)
    fail("no bad_*.txt cases in ${CASES}")
endif()
foreach(map IN LISTS bad_maps)
    get_filename_component(name ${map} NAME_WE)
    file(STRINGS ${map} first LIMIT_COUNT 1)
    string(REGEX REPLACE "^# expect: " "" expect "${first}")
    expect_refused(NAME ${name} INPUT ${map} OUTPUT ${WORK}/${name}.ico EXPECT "${expect}")
endforeach()

set(out ${WORK}/good_corners.ico)
execute_process(COMMAND ${TOOL} ${CASES}/good_corners.txt ${out}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${out})
    fail("good_corners: exit status ${rc}, stderr '${err}'")
else()
    file(SIZE ${out} size)
    # 6 ICONDIR + 16 entry + 40 header + 64 palette + 512 colour bits + 128 mask
    if(NOT size EQUAL 766)
        fail("good_corners: ${size} bytes, expected 766")
    endif()
    file(READ ${out} hex HEX)

    # byte offset | length | expected hex (empty: all zero) | what it is
    set(checks
        "0|22|0000010001002020100001000400e802000016000000|ICONDIR and its one entry: 32x32, 16 colours, 1 plane, 4 bits, 744 bytes at 22"
        "22|40|28000000200000004000000001000400000000008002000000000000000000000000000000000000|BITMAPINFOHEADER: height 64 (colour bits and mask), 4 bits, BI_RGB"
        "62|64|00000000000080000080000000808000800000008000800080800000c0c0c000808080000000ff0000ff000000ffff00ff000000ff00ff00ffff0000ffffff00|the standard 16-colour palette as blue, green, red, 0"
        "126|16|90000000000000000000000000000000|bottom row first: red at the left in the high nibble, the transparent pixel black"
        "622|16|c000000000000000000000000000000f|top row last: blue at the left, white at the right"
        "638|4|00000001|mask of the bottom row: only its last pixel transparent"
        "642|124||the rest of the mask clear")
    foreach(check IN LISTS checks)
        string(REPLACE "|" ";" check "${check}")
        list(GET check 0 offset)
        list(GET check 1 length)
        list(GET check 2 expect)
        list(GET check 3 what)
        if(expect STREQUAL "")
            string(REPEAT "00" ${length} expect)
        endif()
        math(EXPR hex_offset "${offset} * 2")
        math(EXPR hex_length "${length} * 2")
        string(SUBSTRING "${hex}" ${hex_offset} ${hex_length} got)
        string(LENGTH "${expect}" expect_length)
        if(NOT expect_length EQUAL hex_length)
            fail("good_corners: the expected bytes of '${what}' are ${expect_length} digits, not ${hex_length}")
        elseif(NOT got STREQUAL expect)
            fail("good_corners: ${what}: bytes ${offset}..+${length} are ${got}, expected ${expect}")
        endif()
    endforeach()
endif()

finish_tool_test(icongen)
