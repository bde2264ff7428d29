# Helpers that keep each module's CMakeLists short.

# castle_module(<target> SOURCES ... [DEPS ...])
# A static library whose include root is src/, so headers are included as
# "engine/kernel/Log.h" or "game/core/...".
function(castle_module target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${target} PUBLIC CASTLE_CONTENT_DIR="${CASTLE_CONTENT_DIR}")
endfunction()

# castle_test(<name> LABEL <label> SOURCES ... [LIBS ...])
# One GoogleTest executable per module, discovered before each run. The test
# script sets SDL_AUDIODRIVER and SDL_VIDEODRIVER for every test.
function(castle_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABEL}"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

# Adds every listed subfolder that already holds a CMakeLists.txt.
function(castle_add_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
