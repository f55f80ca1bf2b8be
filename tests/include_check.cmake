# cmake -D SOURCE_DIR=... -P include_check.cmake: fails when a face (the
# writers in src/core/report/, the command line in src/cli/, the page's
# session in src/web/ and web/fdexplain_wasm.cc) sees, through any chain of
# includes, a header of the code that decides: core/engine/ and core/sets/,
# core/join/, core/repair/, core/lint/ and core/normal/ except the light
# result headers, and the references of src/reference/. The faces write results; they read
# them from explain/, the result headers and the store.
#
# Includes in double quotes are followed when they name a file under src/;
# anything else (the standard library, nlohmann, emscripten) is not ours.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -D SOURCE_DIR=<project> -P include_check.cmake")
endif()
set(src "${SOURCE_DIR}/src")

# The headers that decide, relative to src/, and the result headers among them.
set(deciding_pattern "^(core/(engine|sets|join|repair|lint|normal)|reference)/")
set(result_headers
  core/engine/outcome.h
  core/join/join_result.h
  core/repair/repair_result.h
  core/lint/warning.h
  core/normal/normal_forms_result.h
)

file(GLOB_RECURSE faces
  "${src}/core/report/*.h" "${src}/core/report/*.cc"
  "${src}/cli/*.h" "${src}/cli/*.cc"
  "${src}/web/*.h" "${src}/web/*.cc")
list(APPEND faces "${SOURCE_DIR}/web/fdexplain_wasm.cc")

# The headers under src/ that `file` includes in double quotes, relative to src/.
function(direct_includes file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(EXISTS "${src}/${header}")
      list(APPEND found "${header}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(failures "")
foreach(face IN LISTS faces)
  file(RELATIVE_PATH shown "${SOURCE_DIR}" "${face}")
  # A breadth-first walk; each header's first path from the face is kept to
  # show where a deciding header comes in.
  direct_includes("${face}" queue)
  set(seen "")
  foreach(header IN LISTS queue)
    set(path_${header} "${shown} -> ${header}")
  endforeach()
  while(queue)
    list(POP_FRONT queue header)
    if(header IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${header}")
    if(header MATCHES "${deciding_pattern}" AND NOT header IN_LIST result_headers)
      list(APPEND failures "${path_${header}}")
      continue()
    endif()
    direct_includes("${src}/${header}" next)
    foreach(included IN LISTS next)
      if(NOT included IN_LIST seen AND NOT DEFINED path_${included})
        set(path_${included} "${path_${header}} -> ${included}")
      endif()
      list(APPEND queue "${included}")
    endforeach()
  endwhile()
  foreach(header IN LISTS seen)
    unset(path_${header})
  endforeach()
endforeach()

list(LENGTH faces face_count)
if(face_count LESS 20)
  # The folders moved or the glob broke: a check over nothing proves nothing.
  message(FATAL_ERROR "include check: only ${face_count} files found under ${src}")
endif()
if(failures)
  list(JOIN failures "\n  " listed)
  message(FATAL_ERROR "a face includes a header that decides:\n  ${listed}")
endif()
message(STATUS "include check: ${face_count} files see only results")
