# debian_package_of(<prefix> <file>): the Debian package that installed
# <file> on the build machine, for the notices of what the build copies
# from it. Sets <prefix>_PACKAGE, <prefix>_VERSION, <prefix>_SOURCE (the
# source package and its version, "name version") and <prefix>_COPYRIGHT
# (the package's copyright file); <prefix>_PACKAGE is empty where dpkg is
# missing or no package holds the file.
include_guard(GLOBAL)
find_program(DPKG_QUERY_EXECUTABLE dpkg-query)

function(debian_package_of prefix file)
    set(${prefix}_PACKAGE "" PARENT_SCOPE)
    if(NOT DPKG_QUERY_EXECUTABLE)
        return()
    endif()
    # dpkg knows the file by the path it installed, without ".." or links.
    file(REAL_PATH "${file}" path)
    execute_process(COMMAND ${DPKG_QUERY_EXECUTABLE} -S "${path}"
                    OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT owner MATCHES "^([^:, ]+)(:[^:, ]+)?: ")
        return()
    endif()
    set(package "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    execute_process(COMMAND ${DPKG_QUERY_EXECUTABLE} -W -f
                            "\${Version}\\n\${source:Package} \${source:Version}\\n" "${package}"
                    OUTPUT_VARIABLE fields RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT fields MATCHES "^([^\n]+)\n([^\n]+)\n$")
        return()
    endif()
    set(${prefix}_VERSION "${CMAKE_MATCH_1}" PARENT_SCOPE)
    set(${prefix}_SOURCE "${CMAKE_MATCH_2}" PARENT_SCOPE)
    set(${prefix}_PACKAGE "${package}" PARENT_SCOPE)
    string(REGEX REPLACE ":.*" "" name "${package}")
    set(${prefix}_COPYRIGHT "/usr/share/doc/${name}/copyright" PARENT_SCOPE)
endfunction()
