# Text files as a Windows user opens them: with Windows' line ends (CR LF),
# which every version of Notepad shows as lines, and a text that is not
# plain ASCII marked as UTF-8 by a byte order mark, without which older
# versions read it in the system's code page. Written at configure time into
# the build tree, and rewritten only when their text changes.
#   windows_text(<output> <text>)
#   windows_text_file(<output> <input> [FROM <first words> TO <last words>])
# FROM and TO keep only the part of the input that starts with the one and
# ends with the other; a part that is not there is an error.
include_guard(GLOBAL)

function(windows_text output text)
    string(ASCII 239 187 191 byte_order_mark)
    string(FIND "${text}" "${byte_order_mark}" at)
    if(at EQUAL 0)
        string(SUBSTRING "${text}" 3 -1 text)
    endif()
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    if(text MATCHES "[^\t\r\n -~]")
        string(PREPEND text "${byte_order_mark}")
    endif()
    file(WRITE "${output}.new" "${text}")
    file(COPY_FILE "${output}.new" "${output}" ONLY_IF_DIFFERENT)
    file(REMOVE "${output}.new")
endfunction()

function(windows_text_file output input)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "FROM;TO" "")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${input}")
    file(READ "${input}" text)
    if(DEFINED arg_FROM)
        string(FIND "${text}" "${arg_FROM}" start)
        if(start LESS 0)
            message(FATAL_ERROR "${input} has no \"${arg_FROM}\"")
        endif()
        string(SUBSTRING "${text}" ${start} -1 text)
        string(FIND "${text}" "${arg_TO}" end)
        if(end LESS 0)
            message(FATAL_ERROR "${input} has no \"${arg_TO}\" after \"${arg_FROM}\"")
        endif()
        string(LENGTH "${arg_TO}" length)
        math(EXPR end "${end} + ${length}")
        string(SUBSTRING "${text}" 0 ${end} text)
        string(APPEND text "\n")
    endif()
    windows_text("${output}" "${text}")
endfunction()
