# Read by cpack for each package it makes (CPACK_PROJECT_CONFIG_FILE), with
# the version it packs: the installer's name, and its version resource.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-win64-setup")
    # The zip's top folder; the installer has its own.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    # The four numbers of a Windows version: 1.0.0 is 1.0.0.0.
    string(REGEX MATCHALL "[0-9]+" _numbers "${CPACK_PACKAGE_VERSION}.0.0.0")
    list(SUBLIST _numbers 0 4 _numbers)
    list(JOIN _numbers . _windows_version)
    # A 64-bit installer (Debian's makensis makes 32-bit ones unless told),
    # and its version resource.
    set(CPACK_NSIS_DEFINES "
  Target amd64-unicode
  VIProductVersion ${_windows_version}
  VIFileVersion ${_windows_version}
  VIAddVersionKey /LANG=0 ProductName \"${CPACK_NSIS_PACKAGE_NAME}\"
  VIAddVersionKey /LANG=0 FileDescription \"${CPACK_NSIS_PACKAGE_NAME} ${CPACK_PACKAGE_VERSION} Setup\"
  VIAddVersionKey /LANG=0 CompanyName \"${CPACK_PACKAGE_VENDOR}\"
  VIAddVersionKey /LANG=0 LegalCopyright \"${CPACK_BUTTERFLY_COPYRIGHT}\"
  VIAddVersionKey /LANG=0 FileVersion \"${CPACK_PACKAGE_VERSION}\"
  VIAddVersionKey /LANG=0 ProductVersion \"${CPACK_PACKAGE_VERSION}\"
  VIAddVersionKey /LANG=0 OriginalFilename \"${CPACK_PACKAGE_FILE_NAME}.exe\"")
endif()
