# Packaging: `cpack -G DEB` in the build directory makes an installable
# Debian package of what `cmake --install` installs.
include(GNUInstallDirs)

include(${PROJECT_SOURCE_DIR}/cmake/Addresses.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/DebianVersion.cmake)

# The license goes with every installed copy: on Linux inside the Debian
# copyright file (resources/debian), elsewhere as it is.
if(NOT (UNIX AND NOT APPLE))
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME butterfly)
set(CPACK_PACKAGE_VENDOR "${BUTTERFLY_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${BUTTERFLY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BUTTERFLY_DEBIAN_MAINTAINER}")
# Empty by default, and then the package has no Homepage field.
set(CPACK_PACKAGE_HOMEPAGE_URL "${BUTTERFLY_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated butterfly flying across a sky-blue scene (Анимация)")
set(CPACK_PACKAGE_DESCRIPTION "A small Qt program: in one window a butterfly flaps its wings and flies
across a sky-blue scene. Buttons start it at the normal or the fast speed
and stop it.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# butterfly_1.0.0-1~deb12u1_amd64.deb (or _arm64.deb): the version names the Debian release
# the package is for (cmake/DebianVersion.cmake), and so does the file.
set(CPACK_DEBIAN_PACKAGE_RELEASE "${BUTTERFLY_DEBIAN_REVISION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The package's architecture is the program's: CPack's own guess is the
# build machine's (dpkg --print-architecture), wrong in a cross build. Debian
# names the target's architecture from its multiarch triplet (arm64 for
# aarch64-linux-gnu).
if(CMAKE_CROSSCOMPILING)
    find_program(DPKG_ARCHITECTURE_EXECUTABLE dpkg-architecture)
    if(NOT DPKG_ARCHITECTURE_EXECUTABLE OR NOT CMAKE_LIBRARY_ARCHITECTURE)
        message(FATAL_ERROR "A cross build's Debian package needs dpkg-architecture (dpkg-dev) "
                            "and CMAKE_LIBRARY_ARCHITECTURE (the toolchain file)")
    endif()
    execute_process(COMMAND ${DPKG_ARCHITECTURE_EXECUTABLE} -t${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR CPACK_DEBIAN_PACKAGE_ARCHITECTURE STREQUAL "")
        message(FATAL_ERROR "dpkg-architecture knows no Debian architecture for ${CMAKE_LIBRARY_ARCHITECTURE}")
    endif()
endif()
# dpkg-shlibdeps reads the libraries the program links and names their packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform plugin, for running natively on Wayland desktops.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# The same package from the same files, on any file system.
list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/NormalizeDeb.cmake)

include(CPack)
