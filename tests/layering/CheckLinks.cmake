# Fails when a program linking only `engine` and `game` pulls in SDL, GL,
# epoxy, ImGui or libcurl, as a shared library or as linked-in symbols.
execute_process(COMMAND ldd ${PROBE} OUTPUT_VARIABLE libs RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd failed on ${PROBE}")
endif()
if(libs MATCHES "libSDL|libGL|libEGL|libepoxy|libimgui|libcurl")
  message(FATAL_ERROR "headless libraries link platform code:\n${libs}")
endif()
execute_process(COMMAND nm -C ${PROBE} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(symbols MATCHES "ImGui::|SDL_[A-Za-z]+|glClear|epoxy_|curl_[a-z_]+")
  message(FATAL_ERROR "headless libraries carry platform symbols")
endif()
message(STATUS "engine and game link no platform code")
