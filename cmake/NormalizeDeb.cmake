# Run by CPack once it has made its packages (CPACK_POST_BUILD_SCRIPTS of
# Packaging.cmake). CPack's Installed-Size adds up the sizes of the files
# and of the folders as the file system it packs on gives them, and a
# folder's size is 4 KiB on ext4 but the length of its entries on tmpfs or
# btrfs: the same files would make another package elsewhere. This gives the
# field the value dpkg-gencontrol computes (each file's size in KiB rounded
# up, 1 KiB for each folder or link) and packs the control files again as
# CPack packs them: owned by root, mode 644, in the same order, dated
# SOURCE_DATE_EPOCH (or now), with GNU ar's deterministic archive members.
cmake_policy(VERSION 3.22)

find_program(TAR_EXECUTABLE tar)
find_program(GZIP_EXECUTABLE gzip)
find_program(AR_EXECUTABLE ar)
if(NOT TAR_EXECUTABLE OR NOT GZIP_EXECUTABLE OR NOT AR_EXECUTABLE)
    message(FATAL_ERROR "GNU tar, gzip and ar are needed to normalise the package")
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(date "@$ENV{SOURCE_DATE_EPOCH}")
else()
    string(TIMESTAMP date "@%s")
endif()

function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${work}"
                    OUTPUT_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: failed")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(work "${package}.normalize")
    file(REMOVE_RECURSE "${work}")
    file(MAKE_DIRECTORY "${work}/control")
    run(${CMAKE_COMMAND} -E tar xf "${package}")
    file(GLOB data RELATIVE "${work}" "${work}/data.tar.*")
    if(NOT EXISTS "${work}/debian-binary" OR NOT EXISTS "${work}/control.tar.gz" OR NOT data)
        message(FATAL_ERROR "${package} does not hold debian-binary, control.tar.gz and data.tar")
    endif()

    run(${CMAKE_COMMAND} -E tar tvf "${data}")
    string(REGEX MATCHALL "[^\n]+" entries "${output}")
    set(kib 0)
    foreach(entry IN LISTS entries)
        if(entry MATCHES "^-[^ ]* +[0-9]+ +[^ ]+ +[^ ]+ +([0-9]+) ")
            math(EXPR kib "${kib} + (${CMAKE_MATCH_1} + 1023) / 1024")
        else()
            math(EXPR kib "${kib} + 1")
        endif()
    endforeach()

    run(${TAR_EXECUTABLE} -tzf control.tar.gz)
    string(REGEX MATCHALL "[^\n]+" members "${output}")
    run(${TAR_EXECUTABLE} -xzf control.tar.gz -C control)
    file(READ "${work}/control/control" control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
    file(WRITE "${work}/control/control" "${control}")
    run(${TAR_EXECUTABLE} -cf control.tar -C control --format=gnu --owner=0 --group=0
        --numeric-owner --mode=0644 --mtime=${date} --no-recursion ${members})
    run(${GZIP_EXECUTABLE} -9 -n -f control.tar)

    file(REMOVE "${package}")
    run(${AR_EXECUTABLE} qcD "${package}" debian-binary control.tar.gz ${data})
    file(REMOVE_RECURSE "${work}")
endforeach()
