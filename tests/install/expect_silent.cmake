# cmake -P expect_silent.cmake -- COMMAND [ARG...]: runs the command and fails
# unless it exits with status 0 and prints nothing at all. Linters report
# warnings on either stream, often with status 0.

math(EXPR last "${CMAKE_ARGC} - 1")
set(command "")
set(seen_separator OFF)
foreach(i RANGE 1 ${last})
  if(seen_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(seen_separator ON)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "usage: cmake -P expect_silent.cmake -- COMMAND [ARG...]")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  list(JOIN command " " shown)
  message(FATAL_ERROR "${shown}\nstatus ${status}\n${out}${err}")
endif()
