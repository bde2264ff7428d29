# Runs castle for one frame under each way of naming the data folder and
# checks the folder it made, and that it made none where it should not.
file(REMOVE_RECURSE ${WORK})

# name | --data-dir (or -) | XDG_DATA_HOME (or -) | the folder expected
set(cases
  "xdg|-|${WORK}/xdg/xdg-home|${WORK}/xdg/xdg-home/castle"
  "home|-|-|${WORK}/home/home/.local/share/castle"
  "option-over-xdg|${WORK}/option/chosen|${WORK}/option/xdg-home|${WORK}/option/chosen")

foreach(row IN LISTS cases)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 option)
  list(GET row 2 xdg)
  list(GET row 3 expected)
  set(ENV{HOME} "${WORK}/${name}/home")
  if(xdg STREQUAL "-")
    unset(ENV{XDG_DATA_HOME})
  else()
    set(ENV{XDG_DATA_HOME} "${xdg}")
  endif()
  set(args --headless --frames 1)
  if(NOT option STREQUAL "-")
    list(APPEND args --data-dir ${option})
  endif()
  execute_process(COMMAND ${PROGRAM} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: castle exited ${rc}\n${out}${err}")
  endif()
  if(NOT IS_DIRECTORY ${expected})
    message(FATAL_ERROR "${name}: ${expected} was not made\n${out}${err}")
  endif()
  foreach(other "${xdg}/castle" "$ENV{HOME}/.local/share/castle")
    if(NOT other STREQUAL expected AND NOT other MATCHES "^-/" AND EXISTS ${other})
      message(FATAL_ERROR "${name}: ${other} was made as well")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${WORK})
