# Run by CPack once it has made its packages (CPACK_POST_BUILD_SCRIPTS of
# WindowsPackage.cmake). A zip as CPack writes it tells when, where and by
# whom it was made: each entry's time in the local time zone, its mode from
# the umask, the entries in the order the file system lists them. When
# SOURCE_DATE_EPOCH is set, as tools/release sets it, strip-nondeterminism
# rewrites every zip with its entries in the order of their names, each
# dated SOURCE_DATE_EPOCH (read in UTC) and of mode 644, or 755 for what is
# executable.
cmake_policy(VERSION 3.22)

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.zip$")
        continue()
    endif()
    find_program(STRIP_NONDETERMINISM strip-nondeterminism)
    if(NOT STRIP_NONDETERMINISM)
        message(FATAL_ERROR "strip-nondeterminism not found (the windows line of "
                            "debian-packages): ${package} would differ from build to build")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                            ${STRIP_NONDETERMINISM} -t zip -T $ENV{SOURCE_DATE_EPOCH} ${package}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "strip-nondeterminism could not normalise ${package}")
    endif()
endforeach()
