# butterfly_hardening: what the program's code and executable are built with
# so that a memory fault in it is harder to exploit. Targets link it; with
# GCC or Clang on ELF platforms it carries:
#   - position-independent code, and a position-independent executable,
#   - full RELRO (relocations read-only, all symbols bound at start),
#   - a stack that is not executable,
#   - stack protector canaries, and
#   - _FORTIFY_SOURCE=2 checks, which glibc only makes when optimising.
# Elsewhere it is empty.
add_library(butterfly_hardening INTERFACE)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    # Consumers become position independent; executables then link with -pie.
    set_target_properties(butterfly_hardening PROPERTIES
        INTERFACE_POSITION_INDEPENDENT_CODE ON)

    target_compile_options(butterfly_hardening INTERFACE -fstack-protector-strong)
    # The sanitizers check memory accesses themselves and do not go with the
    # fortified functions.
    if(NOT BUTTERFLY_SANITIZE)
        # Qt or the toolchain may have defined another level already.
        target_compile_options(butterfly_hardening INTERFACE
            $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
    endif()
    target_link_options(butterfly_hardening INTERFACE
        -Wl,-z,relro,-z,now -Wl,-z,noexecstack)
endif()
