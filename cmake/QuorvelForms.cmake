# Resources made at build time: form layouts (.dfm -> binary form stream) and
# icons (pixel text -> .ico). Each lands in the target's binary dir, which is on
# that target's resource include path, so an .rc says
#     TSCRIPTFORM RCDATA "TSCRIPTFORM.bin"

# The class of a form: its layout's first line is "object Name: TClassName".
function(quorvel_form_class dfm out_var)
    file(STRINGS ${dfm} lines LIMIT_COUNT 5)
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*(object|inherited|inline)[ \t]+[A-Za-z_0-9]*[ \t]*:[ \t]*([A-Za-z_][A-Za-z_0-9]*)")
            set(${out_var} ${CMAKE_MATCH_2} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "${dfm}: the first line should read 'object Name: TClassName'")
endfunction()

# windres leaves no dependency information, so each .rc of the target is told
# about the generated files it may include once the target has all its sources.
function(_quorvel_rc_depends tgt)
    get_property(outputs GLOBAL PROPERTY QUORVEL_RC_INPUTS_${tgt})
    get_target_property(sources ${tgt} SOURCES)
    get_target_property(src_dir ${tgt} SOURCE_DIR)
    foreach(src IN LISTS sources)
        if(src MATCHES "\\.rc$" AND NOT src MATCHES "^\\$<")
            get_filename_component(src "${src}" ABSOLUTE BASE_DIR ${src_dir})
            set_property(SOURCE ${src} TARGET_DIRECTORY ${tgt} APPEND PROPERTY OBJECT_DEPENDS ${outputs})
        endif()
    endforeach()
endfunction()

function(_quorvel_add_generated tgt out tool input what)
    get_target_property(bin_dir ${tgt} BINARY_DIR)
    set(out ${bin_dir}/${out})
    quorvel_tool(${tool} tool_cmd tool_deps)
    add_custom_command(OUTPUT ${out}
        COMMAND ${tool_cmd} ${input} ${out}
        DEPENDS ${input} ${tool_deps}
        COMMENT "${what}"
        VERBATIM)
    get_filename_component(stem ${out} NAME)
    string(MAKE_C_IDENTIFIER "${tgt}_res_${stem}" gen_target)
    add_custom_target(${gen_target} DEPENDS ${out})
    add_dependencies(${tgt} ${gen_target})
    target_include_directories(${tgt} PRIVATE $<$<COMPILE_LANGUAGE:RC>:${bin_dir}>)
    get_property(seen GLOBAL PROPERTY QUORVEL_RC_INPUTS_${tgt} SET)
    set_property(GLOBAL APPEND PROPERTY QUORVEL_RC_INPUTS_${tgt} ${out})
    if(NOT seen)
        # A deferred call's arguments are expanded when it runs, so bake the name in now.
        cmake_language(EVAL CODE
            "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _quorvel_rc_depends [[${tgt}]])")
    endif()
endfunction()

# quorvel_add_form(TARGET tgt DFM path/File.dfm [NAME TSCRIPTFORM])
# NAME defaults to the form's class in capitals.
function(quorvel_add_form)
    cmake_parse_arguments(F "" "TARGET;DFM;NAME" "" ${ARGN})
    if(NOT F_TARGET OR NOT F_DFM)
        message(FATAL_ERROR "quorvel_add_form(TARGET tgt DFM file.dfm [NAME RESNAME])")
    endif()
    get_filename_component(dfm ${F_DFM} ABSOLUTE)
    if(NOT F_NAME)
        quorvel_form_class(${dfm} class)
        string(TOUPPER ${class} F_NAME)
    endif()
    _quorvel_add_generated(${F_TARGET} ${F_NAME}.bin dfm2bin ${dfm}
        "Form layout ${F_DFM} -> ${F_NAME}.bin")
endfunction()

# quorvel_add_icon(TARGET tgt SOURCE pixmap.txt OUTPUT name.ico)
function(quorvel_add_icon)
    cmake_parse_arguments(I "" "TARGET;SOURCE;OUTPUT" "" ${ARGN})
    if(NOT I_TARGET OR NOT I_SOURCE OR NOT I_OUTPUT)
        message(FATAL_ERROR "quorvel_add_icon(TARGET tgt SOURCE pixmap.txt OUTPUT name.ico)")
    endif()
    get_filename_component(src ${I_SOURCE} ABSOLUTE)
    _quorvel_add_generated(${I_TARGET} ${I_OUTPUT} icongen ${src}
        "Icon ${I_SOURCE} -> ${I_OUTPUT}")
endfunction()
