# butterfly_reproducible: the same object code wherever the source tree and
# the build directory are. The compiler writes their paths into __FILE__
# strings and the debug information, and the linker's build-id hashes the
# debug information, so a build in another folder would give another
# program. Targets link it; with GCC or Clang it maps the source directory
# to "." and the build directory to "build" (the later map wins for a build
# directory inside the source tree). The rest of what varies between builds
# (times, the umask, file order) is the packaging's: tools/release.
add_library(butterfly_reproducible INTERFACE)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(butterfly_reproducible INTERFACE
        -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
        -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()
