# Install-time script (see WindowsPackage.cmake): copies the DLLs that the
# installed program and its Qt plugins import, directly or through each
# other, from BUTTERFLY_DLL_DIRS beside the program, and strips them with the
# plugins when the install strips. Windows' own DLLs, which none of those
# folders holds, are left to Windows.
#
# file(GET_RUNTIME_DEPENDENCIES) would do this, but it lowercases the names
# of the DLLs before it looks for them, which finds nothing on a
# case-sensitive file system such as that of a Linux build machine.

cmake_policy(VERSION 3.22)

set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# The DLL files of the folders, by lowercase name: Windows ignores case.
foreach(dir IN LISTS BUTTERFLY_DLL_DIRS)
    file(GLOB candidates "${dir}/*.dll" "${dir}/*.DLL")
    foreach(candidate IN LISTS candidates)
        get_filename_component(name "${candidate}" NAME)
        string(TOLOWER "${name}" key)
        if(NOT DEFINED "dll_${key}")
            set("dll_${key}" "${candidate}")
        endif()
    endforeach()
endforeach()

# From the program and the plugins through everything they import.
set(pending "${BUTTERFLY_EXECUTABLE}" ${BUTTERFLY_MODULES})
set(deployed "")
while(pending)
    list(POP_FRONT pending file)
    execute_process(COMMAND "${BUTTERFLY_OBJDUMP}" -p "${file}"
                    OUTPUT_VARIABLE headers RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${BUTTERFLY_OBJDUMP} cannot read ${file}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: *" "" name "${import}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" key)
        if(key IN_LIST deployed)
            continue()
        endif()
        if(DEFINED "dll_${key}")
            list(APPEND deployed "${key}")
            list(APPEND pending "${dll_${key}}")
        elseif(key MATCHES "^(qt6|lib)")
            # Qt's or the compiler's, not Windows': the program would not start.
            message(FATAL_ERROR "${name}, which ${file} imports, is in none of ${BUTTERFLY_DLL_DIRS}")
        endif()
    endforeach()
endwhile()

set(installed ${BUTTERFLY_PLUGIN_FILES})
foreach(key IN LISTS deployed)
    file(INSTALL "${dll_${key}}" DESTINATION "${prefix}" FOLLOW_SYMLINK_CHAIN)
    get_filename_component(name "${dll_${key}}" NAME)
    list(APPEND installed "${name}")
endforeach()

if(CMAKE_INSTALL_DO_STRIP AND BUTTERFLY_STRIP)
    foreach(file IN LISTS installed)
        # All symbols: what a DLL exports is in its export table.
        execute_process(COMMAND "${BUTTERFLY_STRIP}" "${prefix}/${file}"
                        RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "could not strip ${prefix}/${file}")
        endif()
    endforeach()
endif()
