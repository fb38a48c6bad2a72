# The Windows program as a zip, `cpack -G ZIP` in the build directory:
# butterfly.exe with the Qt and compiler runtime DLLs it loads and the two
# Qt plugins Qt loads at run time, the Windows platform and the style, so
# that it runs from any folder on a machine without Qt; and the licences of
# all of them (WindowsLicenses.cmake).

# Qt finds its plugins in folders named for their kind beside the executable.
# The style is Qt's modern Windows style (Qt 6.7 and later), which draws the
# look of Windows 11, and on Windows 10 that of the Vista style it replaces.
if(NOT TARGET Qt6::QModernWindowsStylePlugin)
    message(FATAL_ERROR "The Windows build needs Qt 6.7 or later, with its modern Windows "
                        "style (Qt6::QModernWindowsStylePlugin); tools/qt-windows builds one")
endif()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION styles)

# The DLLs are found at install time from what the executable and the
# plugins import (DeployWindowsRuntime.cmake): Qt's own beside Qt, the
# compiler's where MinGWRuntime.cmake finds them. Windows' own DLLs are left
# to Windows. With MSVC, windeployqt does this instead (README).
if(MINGW)
    include(${CMAKE_CURRENT_LIST_DIR}/MinGWRuntime.cmake)
    mingw_runtime_dirs(_butterfly_runtime_dirs)
    set(_butterfly_dll_dirs $<TARGET_FILE_DIR:Qt6::Core> ${_butterfly_runtime_dirs})
    install(CODE "
        set(BUTTERFLY_EXECUTABLE \"$<TARGET_FILE:butterfly>\")
        set(BUTTERFLY_MODULES \"$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>;$<TARGET_FILE:Qt6::QModernWindowsStylePlugin>\")
        set(BUTTERFLY_DLL_DIRS \"${_butterfly_dll_dirs}\")
        set(BUTTERFLY_OBJDUMP \"${CMAKE_OBJDUMP}\")
        set(BUTTERFLY_STRIP \"${CMAKE_STRIP}\")
        set(BUTTERFLY_PLUGIN_FILES \"platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>;styles/$<TARGET_FILE_NAME:Qt6::QModernWindowsStylePlugin>\")
    ")
    install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/DeployWindowsRuntime.cmake)
    unset(_butterfly_dll_dirs)
    unset(_butterfly_runtime_dirs)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/WindowsLicenses.cmake)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME butterfly)
set(CPACK_PACKAGE_VENDOR "${BUTTERFLY_VENDOR}")
set(CPACK_PACKAGE_FILE_NAME butterfly-${PROJECT_VERSION}-win64)
# Unpacked, the zip gives one folder with the program in it.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
# The same zip from the same files, whenever and wherever it is packed.
list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/NormalizeZip.cmake)
# The same program as a per-user installer, `cpack -G NSIS`.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsInstaller.cmake)
include(CPack)
