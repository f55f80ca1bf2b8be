# fdp_gzip(OUTPUT SOURCE): a build rule that writes OUTPUT (SOURCE's name plus
# .gz, in the build tree) as Debian wants manual pages and changelogs: gzip -9n,
# best compression and neither name nor time stamp in the header, so the same
# source always gives the same bytes. The caller adds OUTPUT to a target.

find_program(FDP_GZIP gzip REQUIRED)

function(fdp_gzip output source)
  if(NOT output MATCHES "^(.+)\\.gz$")
    message(FATAL_ERROR "fdp_gzip: ${output} does not end in .gz")
  endif()
  set(plain ${CMAKE_MATCH_1})
  # gzip replaces the copy by plain.gz; -f overwrites an older one.
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND ${FDP_GZIP} -9nf ${plain}
    DEPENDS ${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
endfunction()
