# The notices of the MinGW-w64 runtime DLLs that the Windows package copies
# from the compiler (DeployWindowsRuntime.cmake), installed in
# licenses\MinGW-w64: the licence of winpthreads; the GNU GPL version 3 and
# the GCC Runtime Library Exception that libstdc++ and libgcc are under;
# Debian's copyright files of the packages the DLLs come from, whole (the
# one of mingw-w64 also covers the C runtime code linked into every .exe and
# .dll); and SOURCE.txt, naming those packages and their exact versions.
# Found through dpkg: with a compiler that no Debian package installed,
# they are left out, with a warning.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsText.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/DebianPackage.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCopyright.cmake)

set(_mingw_notices ${PROJECT_BINARY_DIR}/notices/MinGW-w64)
set(_mingw_packages "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    debian_package_of(_from "${path}")
    if(_from_PACKAGE STREQUAL "")
        message(WARNING "${dll} (${path}) comes from no Debian package: the Windows "
                        "package goes without the MinGW-w64 runtime's notices")
        return()
    endif()
    string(MAKE_C_IDENTIFIER "${_from_PACKAGE}" key)
    if(NOT _from_PACKAGE IN_LIST _mingw_packages)
        list(APPEND _mingw_packages ${_from_PACKAGE})
        set(_mingw_${key}_text "${_from_PACKAGE} ${_from_VERSION},
    built from the source package ${_from_SOURCE}")
        set(_mingw_${key}_copyright ${_from_COPYRIGHT})
    endif()
    list(APPEND _mingw_${key}_dlls ${dll})
    set(_mingw_${dll}_copyright ${_from_COPYRIGHT})
    set(_mingw_${dll}_package ${_from_PACKAGE})
endforeach()

set(_mingw_files "")
set(_mingw_list "")
foreach(package IN LISTS _mingw_packages)
    string(MAKE_C_IDENTIFIER "${package}" key)
    list(JOIN _mingw_${key}_dlls ", " dlls)
    string(APPEND _mingw_list "  ${dlls}\n    ${_mingw_${key}_text}\n\n")
    windows_text_file(${_mingw_notices}/copyright-${package}.txt ${_mingw_${key}_copyright})
    list(APPEND _mingw_files ${_mingw_notices}/copyright-${package}.txt)
endforeach()

debian_copyright_excerpt(_winpthreads ${_mingw_libwinpthread-1.dll_copyright}
                         "winpthreads/" EXCLUDE "tests_pthread")
windows_text(${_mingw_notices}/winpthreads.txt "\
winpthreads, the POSIX threads library of MinGW-w64 (libwinpthread-1.dll):
its copyright and licence, from Debian's copyright file of the package
${_mingw_libwinpthread-1.dll_package}.

${_winpthreads}")
windows_text_file(${_mingw_notices}/GCC-RUNTIME-LIBRARY-EXCEPTION.txt
                  ${_mingw_libstdc++-6.dll_copyright}
                  FROM "GCC RUNTIME LIBRARY EXCEPTION"
                  TO "requirements of the license of GCC.")
windows_text_file(${_mingw_notices}/GPL-3.0.txt /usr/share/common-licenses/GPL-3)
windows_text(${_mingw_notices}/SOURCE.txt "\
The MinGW-w64 runtime DLLs beside the program were copied from these
Debian packages, whose source packages are their source:

${_mingw_list}\
libstdc++ and libgcc are under the GNU General Public License, version 3
or later (GPL-3.0.txt), with the GCC Runtime Library Exception, version
3.1 (GCC-RUNTIME-LIBRARY-EXCEPTION.txt), which lets programs built with
GCC use them under terms of their own; winpthreads is under the licence in
winpthreads.txt. The files copyright-<package>.txt are Debian's copyright
files of those packages, whole; the one of the MinGW-w64 package also
covers the MinGW-w64 C runtime, which is linked into every .exe and .dll
here.
")
install(FILES ${_mingw_notices}/SOURCE.txt ${_mingw_notices}/winpthreads.txt
              ${_mingw_notices}/GCC-RUNTIME-LIBRARY-EXCEPTION.txt
              ${_mingw_notices}/GPL-3.0.txt ${_mingw_files}
        DESTINATION licenses/MinGW-w64)
foreach(package IN LISTS _mingw_packages)
    string(MAKE_C_IDENTIFIER "${package}" key)
    unset(_mingw_${key}_dlls)
    unset(_mingw_${key}_text)
    unset(_mingw_${key}_copyright)
endforeach()
unset(_mingw_packages)
unset(_mingw_files)
unset(_mingw_list)
unset(_mingw_notices)
unset(_winpthreads)
