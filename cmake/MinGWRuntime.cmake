# mingw_runtime_dirs(<variable>): the folders that hold the MinGW-w64
# runtime DLLs (libstdc++, libgcc, winpthread) that the program's
# executables import: beside the compiler in MinGW distributions for
# Windows, in the compiler's library folders in Debian's.
function(mingw_runtime_dirs variable)
    get_filename_component(dirs "${CMAKE_CXX_COMPILER}" DIRECTORY)
    foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        get_filename_component(dir "${path}" DIRECTORY)
        if(dir)
            list(APPEND dirs "${dir}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    set(${variable} "${dirs}" PARENT_SCOPE)
endfunction()
