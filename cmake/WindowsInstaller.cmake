# The per-user Windows installer, `cpack -G NSIS` in the build directory:
# butterfly-<version>-win64-setup.exe, a 64-bit NSIS installer made from the
# program's copy of CPack's template (cmake/nsis). Run by a user, without
# administrator rights, it installs what the zip holds into the user's own
# %LOCALAPPDATA%\Programs\Butterfly, with a Start Menu shortcut and an
# uninstall entry in HKCU; installed over an older version, it first runs
# that version's uninstaller. Included by WindowsPackage.cmake before CPack.

set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
# The name and version of the file, and its version resource, follow the
# version cpack packs (cpack -R), so they are set at packing time.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/WindowsPackageOptions.cmake)
set(CPACK_BUTTERFLY_COPYRIGHT "${BUTTERFLY_COPYRIGHT}")
if(CMAKE_HOST_UNIX)
    set(CPACK_NSIS_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/nsis/makensis-at-source-date)
endif()

set(CPACK_NSIS_PACKAGE_NAME "Анимация")
set(CPACK_NSIS_DISPLAY_NAME "Анимация")
# An ASCII folder name: Wine follows no shortcut to a path with Cyrillic
# letters. The uninstall entry's key has no version, so that an upgrade
# replaces the entry of the version it replaces.
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Butterfly)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Butterfly)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# One LZMA stream for all the files: 8.3 MB rather than 8.6.
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")

set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/windows/butterfly.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/windows/butterfly.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME butterfly.exe)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# The licence page shows the program's licence, and the notice of CMake's
# template that the installer's own code is made from, as that licence asks
# of a binary (cmake/nsis/COPYING.CMake). UTF-8 with a byte order mark,
# without which NSIS reads the Cyrillic in the system's code page.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsText.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_LIST_DIR}/nsis/COPYING.CMake)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _license)
file(READ ${CMAKE_CURRENT_LIST_DIR}/nsis/COPYING.CMake _template_notice)
string(FIND "${_template_notice}" "Copyright:" _at)
string(SUBSTRING "${_template_notice}" ${_at} -1 _template_notice)
windows_text(${PROJECT_BINARY_DIR}/notices/installer-license.txt "${_license}
-----

This installer's own code is made from CPack's NSIS template, a part of
CMake:

${_template_notice}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/notices/installer-license.txt)
unset(_license)
unset(_template_notice)
unset(_at)
# "Run Анимация" on the last page.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN butterfly.exe)

# One shortcut, in the user's Start Menu itself, with the program's icon.
# (CPack writes these into its configuration unescaped: NSIS's single
# quotes, and four backslashes for one.)
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "CreateShortCut '$SMPROGRAMS\\\\Анимация.lnk' '$INSTDIR\\\\butterfly.exe' '' '$INSTDIR\\\\butterfly.exe' 0")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\\\Анимация.lnk'")
