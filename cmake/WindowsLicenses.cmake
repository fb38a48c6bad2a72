# The notices the Windows program travels with, installed beside it and so
# in the zip and the installer: its own licence as LICENSE.txt, and in
# licenses\ those of the Qt DLLs and of the MinGW-w64 runtime DLLs, with the
# exact Debian packages they were built from or copied out of, which is
# where their source is. Text files with Windows' line ends.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsText.cmake)

set(_notices ${PROJECT_BINARY_DIR}/notices)
windows_text_file(${_notices}/LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE)
install(FILES ${_notices}/LICENSE.txt DESTINATION .)

# Qt: tools/qt-windows keeps in its prefix the licences Qt is used under,
# Debian's copyright file of qt6-base (which also covers the third-party
# code built into the DLLs) and the source package's name and version.
set(_qt_doc ${QT6_INSTALL_PREFIX}/share/doc/qt6-base)
if(EXISTS ${_qt_doc}/source-package)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_qt_doc}/source-package)
    file(STRINGS ${_qt_doc}/source-package _qt_source LIMIT_COUNT 1)
    if(NOT _qt_source MATCHES "^(qt6-base) ([^ ]+)$")
        message(FATAL_ERROR "${_qt_doc}/source-package does not name qt6-base and its version")
    endif()
    set(_qt_source_version "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
    windows_text_file(${_notices}/Qt/LGPL-3.0-only.txt ${_qt_doc}/LGPL-3.0-only.txt)
    windows_text_file(${_notices}/Qt/GPL-3.0-only.txt ${_qt_doc}/GPL-3.0-only.txt)
    windows_text_file(${_notices}/Qt/copyright.txt ${_qt_doc}/copyright)
    windows_text(${_notices}/Qt/SOURCE.txt "\
The Qt DLLs beside the program, Qt6*.dll and those in platforms\\ and
styles\\, were built for Windows, with no changes of their own, from
Debian's source package

    ${_qt_source}

as \"apt-get source ${_qt_source_version}\" unpacks it on Debian, with
Debian's changes. That package is their source; Debian's snapshot archive
keeps every version of it.

Qt is used here under the GNU Lesser General Public License, version 3
(LGPL-3.0-only.txt), which adds its permissions to the GNU General Public
License, version 3 (GPL-3.0-only.txt). Under it you may replace those DLLs
with your own build of that source, changed or not.

copyright.txt is Debian's copyright file of that source package: who holds
the copyright in each part of it and under which licence, including the
third-party code built into the DLLs (zlib, libpng, PCRE2, HarfBuzz,
double-conversion, md4c and more), with the texts of those licences.
")
    install(FILES ${_notices}/Qt/LGPL-3.0-only.txt ${_notices}/Qt/GPL-3.0-only.txt
                  ${_notices}/Qt/copyright.txt ${_notices}/Qt/SOURCE.txt
            DESTINATION licenses/Qt)
else()
    message(WARNING "${_qt_doc} holds no licences of Qt (tools/qt-windows puts them "
                    "there): the Windows package goes without them")
endif()

if(MINGW)
    include(${CMAKE_CURRENT_LIST_DIR}/MinGWRuntimeNotices.cmake)
endif()
unset(_notices)
unset(_qt_doc)
unset(_qt_source)
unset(_qt_source_version)
