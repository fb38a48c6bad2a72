# GNU windres hands the resource script's path and its include folders to
# the preprocessor through the shell, with only the spaces escaped, so a
# checkout whose path holds "(", "'" or "&" would stop the build. With it,
# resource scripts are compiled through windres-relative, which names them
# relative to the folder the compile runs in (from a build folder
# inside the checkout, no part of the checkout's own path is in them).
# Included after enable_language(RC).
if(CMAKE_HOST_UNIX AND CMAKE_RC_COMPILER MATCHES "windres")
    set(CMAKE_RC_COMPILE_OBJECT
        "\"${CMAKE_CURRENT_LIST_DIR}/windres-relative\" <CMAKE_RC_COMPILER> -O coff <DEFINES> <INCLUDES> <FLAGS> <SOURCE> <OBJECT>")
endif()
