# debian_copyright_excerpt(<variable> <copyright file> <files regex> [EXCLUDE <regex>])
# From a copyright file in Debian's machine-readable format: the paragraphs
# whose Files field matches <files regex> (and not EXCLUDE), each followed
# by the stand-alone License paragraphs that hold the text of the licences
# they only name. What the copyright and licence of one part of a package
# are, in the package's own words.
include_guard(GLOBAL)

function(debian_copyright_excerpt variable file files_regex)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "EXCLUDE" "")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" rest)
    string(REPLACE "\r\n" "\n" rest "${rest}")
    string(REGEX REPLACE "\n[ \t]*\n([ \t]*\n)*" "\n\n" rest "${rest}")
    string(APPEND rest "\n\n")

    # Paragraphs are separated by empty lines. A Files field may go on over
    # indented lines; the test is on the whole field.
    set(excerpt "")
    set(named "")
    while(NOT rest STREQUAL "")
        string(FIND "${rest}" "\n\n" end)
        string(SUBSTRING "${rest}" 0 ${end} paragraph)
        math(EXPR end "${end} + 2")
        string(SUBSTRING "${rest}" ${end} -1 rest)
        if(paragraph MATCHES "^Files:(([^\n]|\n[ \t])*)")
            set(files "${CMAKE_MATCH_1}")
            if(NOT files MATCHES "${files_regex}"
               OR (DEFINED arg_EXCLUDE AND files MATCHES "${arg_EXCLUDE}"))
                continue()
            endif()
            string(APPEND excerpt "${paragraph}\n\n")
            # Licences named on the paragraph's last line ("A", "A and B",
            # "A or B") have their texts in paragraphs of their own.
            if(paragraph MATCHES "\nLicense: *([^\n]+)$")
                string(REGEX REPLACE " +(and|or) +" "|" names "${CMAKE_MATCH_1}")
                string(APPEND named "|${names}|")
            endif()
        elseif(paragraph MATCHES "^License: *([^\n]+)\n")
            string(STRIP "${CMAKE_MATCH_1}" name)
            string(MAKE_C_IDENTIFIER "${name}" key)
            set(license_${key} "${paragraph}")
        endif()
    endwhile()
    if(excerpt STREQUAL "")
        message(FATAL_ERROR "${file} has no Files paragraph matching ${files_regex}")
    endif()

    # Each licence once, in the order the paragraphs name them.
    string(REGEX MATCHALL "[^|]+" names "${named}")
    list(REMOVE_DUPLICATES names)
    foreach(name IN LISTS names)
        string(STRIP "${name}" name)
        string(MAKE_C_IDENTIFIER "${name}" key)
        if(NOT DEFINED license_${key})
            message(FATAL_ERROR "${file} names the licence ${name} but holds no text of it")
        endif()
        string(APPEND excerpt "${license_${key}}\n\n")
    endforeach()
    string(REGEX REPLACE "\n\n$" "\n" excerpt "${excerpt}")
    set(${variable} "${excerpt}" PARENT_SCOPE)
endfunction()
