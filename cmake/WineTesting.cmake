# The tests of the Windows build run on the build machine under Wine: each
# test program through tests/windows/wine-run, configured here as the
# cross-compiling emulator with the build's own Wine prefix and the folders
# of the Qt and compiler runtime DLLs. The tests expect an X server with a
# window manager (make test runs them under tools/with-x11).
find_program(WINE_EXECUTABLE wine)
if(NOT WINE_EXECUTABLE)
    message(FATAL_ERROR "wine not found: the Windows tests run under Wine "
                        "(the windows line of debian-packages)")
endif()

# Wine maps the Linux file system to drive Z:.
include(${CMAKE_CURRENT_LIST_DIR}/MinGWRuntime.cmake)
mingw_runtime_dirs(_butterfly_runtime_dirs)
set(BUTTERFLY_WINE_DLL_PATH "Z:$<TARGET_FILE_DIR:Qt6::Core>")
foreach(dir IN LISTS _butterfly_runtime_dirs)
    string(APPEND BUTTERFLY_WINE_DLL_PATH ";Z:${dir}")
endforeach()
set(BUTTERFLY_WINE_PLUGIN_PATH "Z:$<TARGET_FILE_DIR:Qt6::QWindowsIntegrationPlugin>/..")
set(BUTTERFLY_WINEPREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
# wine-run names it in single quotes, which a "'" in the build's path closes.
string(REPLACE "'" "'\\''" BUTTERFLY_WINEPREFIX_QUOTED "${BUTTERFLY_WINEPREFIX}")

configure_file(${PROJECT_SOURCE_DIR}/tests/windows/wine-run.in
               ${PROJECT_BINARY_DIR}/wine-run.configured @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/wine-run
     INPUT ${PROJECT_BINARY_DIR}/wine-run.configured
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
# Tests that run a program under Wine need the prefix (the wine_prefix
# fixture of tests/windows).
set(BUTTERFLY_WINE_TESTS ON)
unset(_butterfly_runtime_dirs)
