# Two headless runs of castle over a fresh data folder: the first, on a
# Japanese device, must store "Language" = "Japanese" in the preferences;
# the second, with the device switched to English, must leave it unchanged.
#   -DPROGRAM=<castle> -DDATA_DIR=<folder>

function(run_castle locale)
  set(ENV{LC_ALL} ${locale})
  set(ENV{LANG} ${locale})
  execute_process(COMMAND ${PROGRAM} --headless --frames 10 --data-dir ${DATA_DIR}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "castle (${locale}) exited with ${rc}:\n${out}${err}")
  endif()
endfunction()

function(stored_language out)
  if(NOT EXISTS ${DATA_DIR}/prefs.json)
    message(FATAL_ERROR "no preferences written in ${DATA_DIR}")
  endif()
  file(READ ${DATA_DIR}/prefs.json prefs)
  string(JSON language ERROR_VARIABLE error GET "${prefs}" Language string)
  if(error)
    message(FATAL_ERROR "no \"Language\" text in the preferences: ${error}\n${prefs}")
  endif()
  set(${out} ${language} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})

run_castle(ja_JP.UTF-8)
stored_language(first)
if(NOT first STREQUAL "Japanese")
  message(FATAL_ERROR "first run stored \"${first}\", expected \"Japanese\"")
endif()

run_castle(en_US.UTF-8)
stored_language(second)
if(NOT second STREQUAL "Japanese")
  message(FATAL_ERROR "second run changed the stored language to \"${second}\"")
endif()
