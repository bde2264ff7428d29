# Every dependency comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)

# Recast/Detour ship no CMake config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(${lib}_LIBRARY NAMES ${lib} REQUIRED)
endforeach()
add_library(castle_recast INTERFACE)
target_include_directories(castle_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(castle_recast INTERFACE ${DetourCrowd_LIBRARY} ${DetourTileCache_LIBRARY} ${Detour_LIBRARY} ${Recast_LIBRARY})

# Only the platform library and the app may use these.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Only src/platform/net and the tools that download may link libcurl.
find_package(CURL REQUIRED)

if(CASTLE_TESTS)
  find_package(GTest CONFIG REQUIRED)
  # The loopback server of the download tests; Debian builds it as a library.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  # Certificates made while the HTTPS tests run.
  find_package(OpenSSL REQUIRED)
endif()
if(CASTLE_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
