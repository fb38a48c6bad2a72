# butterfly_gzip(target file) makes file.gz beside file, the way Debian wants
# its manual pages and changelogs compressed: gzip's best compression, and no
# name or timestamp in the header, so the same text always gives the same
# bytes. The target builds it as part of `all`.
include_guard(GLOBAL)
find_program(GZIP_EXECUTABLE gzip REQUIRED)

function(butterfly_gzip target file)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${file}.gz
        COMMAND ${GZIP_EXECUTABLE} -9 -n -k -f ${file}
        DEPENDS ${file}
        COMMENT "Compressing ${name}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${file}.gz)
endfunction()
