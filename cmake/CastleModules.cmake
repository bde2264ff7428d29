# Helpers that keep each module's CMakeLists short.

# While several people edit the tree, a module whose listed source is not
# written yet is skipped with a warning so everyone else keeps building.
# scripts/test turns this off: there a missing source is an error.
option(CASTLE_STRICT_SOURCES "Fail on a listed source that does not exist" OFF)

function(castle_sources_exist out)
  set(ok TRUE)
  foreach(src ${ARGN})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      set(ok FALSE)
      if(NOT CASTLE_STRICT_SOURCES)
        message(WARNING "skipping a target: ${src} does not exist yet")
      endif()
    endif()
  endforeach()
  if(CASTLE_STRICT_SOURCES)
    set(ok TRUE)
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

# castle_module(<target> SOURCES ... [DEPS ...])
# A static library whose include root is src/, so headers are included as
# "engine/kernel/Log.h" or "game/core/...".
function(castle_module target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  castle_sources_exist(ok ${ARG_SOURCES})
  if(NOT ok)
    return()
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${target} PUBLIC CASTLE_CONTENT_DIR="${CASTLE_CONTENT_DIR}")
endfunction()

# castle_test(<name> LABEL <label> SOURCES ... [LIBS ...])
# One GoogleTest executable per module, discovered before each run. The test
# script sets SDL_AUDIODRIVER and SDL_VIDEODRIVER for every test.
function(castle_test name)
  cmake_parse_arguments(ARG "" "" "LABEL;SOURCES;LIBS" ${ARGN})
  castle_sources_exist(ok ${ARG_SOURCES})
  if(NOT ok)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  list(GET ARG_LABEL 0 firstLabel)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${firstLabel}"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  # Discovery passes a label list on as separate properties, so a test with
  # several labels ("a;b") gets them from a file run after the discovered list.
  list(LENGTH ARG_LABEL labelCount)
  if(labelCount GREATER 1)
    set(labelsFile "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${labelsFile}"
         "if(DEFINED ${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABEL}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labelsFile}")
  endif()
endfunction()

# Adds every listed subfolder that already holds a CMakeLists.txt.
function(castle_add_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
