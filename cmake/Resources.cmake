# Resource collections (.qrc) are compiled by rcc through Qt's
# qt_add_resources(<variable> <qrc>), whose rule CMake quotes for the shell.
# AUTORCC is not used: the Makefile rule CMake 3.25 writes for it names the
# build folder escaped for make but not for the shell, so a folder named
# with "(" or "'" stops the build.
#
# butterfly_resources(<name> <qrc>) makes the object library <name> of a
# collection that several programs carry: each links its objects
# ($<TARGET_OBJECTS:<name>> among its sources), and they are built once.
function(butterfly_resources name qrc)
    qt_add_resources(sources ${qrc})
    add_library(${name} OBJECT ${sources})
    target_link_libraries(${name} PRIVATE Qt6::Core butterfly_hardening butterfly_reproducible)
endfunction()
