# Installs BUILD_DIR into the scratch prefix WORK_DIR/prefix and checks that it
# holds exactly INSTALLED (paths relative to the prefix, space-separated), that
# every .gz there is reproducible gzip -9n output of its source (the pages of
# MAN_DIR, the CHANGELOG; GZIP reads them), and that the installed fdpreserve
# runs: --version names VERSION, and EXAMPLE.txt gives EXAMPLE.expected.

include(${CMAKE_CURRENT_LIST_DIR}/run_checked.cmake)

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
run_checked(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
separate_arguments(expected UNIX_COMMAND "${INSTALLED}")
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "installed: ${found}\nexpected:  ${expected}")
endif()

foreach(path IN LISTS expected)
  if(path MATCHES "^share/man/man[1-9]/(.*)\\.gz$")
    set(source ${MAN_DIR}/${CMAKE_MATCH_1})
  elseif(path MATCHES "/changelog\\.gz$")
    set(source ${CHANGELOG})
  elseif(path MATCHES "\\.gz$")
    message(FATAL_ERROR "${path}: no source known to compare it with")
  else()
    continue()
  endif()
  # The header of gzip -9n: magic, deflate, no flags (so no name), time stamp
  # 0, extra flags 2 (best compression); the OS byte may be anything.
  file(READ ${prefix}/${path} header LIMIT 9 HEX)
  if(NOT header STREQUAL "1f8b08000000000002")
    message(FATAL_ERROR "${path}: the gzip header ${header} is not that of gzip -9n")
  endif()
  run_checked(${GZIP} -dc ${prefix}/${path})
  file(READ ${source} original)
  if(NOT out STREQUAL original)
    message(FATAL_ERROR "${path} does not decompress to ${source}")
  endif()
endforeach()

set(tool ${prefix}/bin/fdpreserve)
run_checked(${tool} --version)
if(NOT out STREQUAL "fdpreserve ${VERSION}\n" OR NOT err STREQUAL "")
  message(FATAL_ERROR "${tool} --version printed '${out}' '${err}', not 'fdpreserve ${VERSION}'")
endif()

set(result ${WORK_DIR}/example.out)
run_checked(${tool} ${EXAMPLE}.txt ${result})
if(NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "${tool} ${EXAMPLE}.txt: the console was not silent: '${out}' '${err}'")
endif()
run_checked(${CMAKE_COMMAND} -E compare_files ${result} ${EXAMPLE}.expected)
