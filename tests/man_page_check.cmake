# Renders the man page PAGE with groff's man macros, every warning on, and
# with man itself at 80 columns; either one failing or saying anything on
# standard error fails the check.
foreach(renderer IN ITEMS groff man)
  if(renderer STREQUAL "groff")
    set(command groff -man -ww -z ${PAGE})
  else()
    set(command man --warnings -l ${PAGE})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 MANPAGER=cat PAGER=cat ${command}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    list(JOIN command " " shown)
    message(FATAL_ERROR "${shown}: status ${status}\n${warnings}")
  endif()
endforeach()
