# Runs castle in a window once without input and once per row of CASES
# ("script:same" or "script:differs", |-separated), each with
# INPUT_DIR/<script>.json, and checks each last-frame screenshot against the
# unscripted one. ARGS (|-separated) are the options every run shares.
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" cases "${CASES}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_castle name)
  execute_process(COMMAND ${PROGRAM} ${args} --data-dir ${WORK}/data-${name} --screenshot ${WORK}/${name}.png ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc STREQUAL "0" OR NOT EXISTS ${WORK}/${name}.png)
    message(FATAL_ERROR "castle ${name}: exit ${rc}, no screenshot\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  # The run logs a broken script and goes on without it; a row must not pass that way.
  if("${out}${err}" MATCHES "input script")
    message(FATAL_ERROR "castle ${name}: the input script was not used\n${out}${err}")
  endif()
endfunction()

run_castle(unscripted)
file(SHA256 ${WORK}/unscripted.png plain)
set(failed "")
foreach(row IN LISTS cases)
  string(REPLACE ":" ";" parts "${row}")
  list(GET parts 0 script)
  list(GET parts 1 expect)
  run_castle(${script} --input ${INPUT_DIR}/${script}.json)
  file(SHA256 ${WORK}/${script}.png shot)
  if(shot STREQUAL plain)
    set(got same)
  else()
    set(got differs)
  endif()
  if(NOT got STREQUAL expect)
    list(APPEND failed "${script}: the screenshot ${got} from the unscripted run, expected ${expect}")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "${text}\n(screenshots in ${WORK})")
endif()
