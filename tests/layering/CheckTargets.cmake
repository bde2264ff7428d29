# Fails when the declared link graph of `engine` or `game` names a platform library or libcurl.
file(READ ${LINKS} links)
foreach(item ${links})
  if(item MATCHES "SDL2|epoxy|EPOXY|imgui|IMGUI|OpenGL|GL$|castle_platform|^platform$|^platform_net$|CURL|curl")
    message(FATAL_ERROR "headless library depends on ${item}")
  endif()
endforeach()
message(STATUS "link graph of engine and game is headless: ${links}")
