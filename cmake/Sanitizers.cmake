# BUTTERFLY_SANITIZE builds the program's code, the program and the tests with
# AddressSanitizer and UndefinedBehaviorSanitizer (`make check-sanitizers`).
# Any finding ends the process with an error. Targets link
# butterfly_sanitizers; without the option it is empty.
option(BUTTERFLY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(butterfly_sanitizers INTERFACE)

if(BUTTERFLY_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "BUTTERFLY_SANITIZE needs GCC or Clang")
    endif()
    set(_butterfly_sanitize_flags
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(butterfly_sanitizers INTERFACE ${_butterfly_sanitize_flags})
    target_link_options(butterfly_sanitizers INTERFACE ${_butterfly_sanitize_flags})
    unset(_butterfly_sanitize_flags)
endif()
