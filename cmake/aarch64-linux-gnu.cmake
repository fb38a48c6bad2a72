# Cross-compiling for 64-bit ARM Linux (Debian's arm64) with Debian's
# cross compilers (crossbuild-essential-arm64) against Debian's arm64 Qt,
# installed beside the build machine's Qt tools (qt6-base-dev-tools and the
# like, which run during the build). The arm64 build roots of
# tools/debian-arm64 have all of it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLE}-g++)
set(CMAKE_STRIP ${CROSS_TRIPLE}-strip CACHE FILEPATH "")
# Debian's multiarch folders: /usr/lib/aarch64-linux-gnu holds the arm64
# libraries and Qt's CMake files, and names the package's architecture
# (cmake/Packaging.cmake).
set(CMAKE_LIBRARY_ARCHITECTURE ${CROSS_TRIPLE})

# Libraries, headers and CMake packages of the target only, found in the
# cross compiler's folder and in the multiarch folders under /; programs
# that run during the build (Qt's moc, uic, rcc, lrelease) from the build
# machine.
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
