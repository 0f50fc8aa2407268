# Shared build helpers: warnings, sanitizers, and the one list of engine/game libraries.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)

add_library(ash_options INTERFACE)
target_compile_options(ash_options INTERFACE -Wall -Wextra -Wpedantic)
# The libraries every part of the engine and game uses.
target_link_libraries(ash_options INTERFACE spdlog::spdlog fmt::fmt nlohmann_json::nlohmann_json glm::glm
  PkgConfig::PUGIXML Threads::Threads)
target_include_directories(ash_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(ash_options INTERFACE
  ASH_SOURCE_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
  GLM_FORCE_XYZW_ONLY=0 GLM_ENABLE_EXPERIMENTAL)
if(ASH_SANITIZE)
  # GCC leaves float-to-integer overflow out of "undefined"; data readers need it checked.
  target_compile_options(ash_options INTERFACE -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(ash_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()

set_property(GLOBAL PROPERTY ASH_LIBRARIES "")

# ash_add_library(NAME SOURCES ... [DEPS ...])
# A static library of the engine or the game. Every such library is linked whole into the game and
# the tests, because components register themselves with static initialisers. Other ash_* libraries
# named in DEPS are therefore not linked here (that would link them twice), only ordered.
function(ash_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  set(external "")
  foreach(dep IN LISTS A_DEPS)
    if(dep MATCHES "^ash_")
      add_dependencies(${name} ${dep})
    else()
      list(APPEND external ${dep})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ash_options ${external})
  set_property(GLOBAL APPEND PROPERTY ASH_LIBRARIES ${name})
endfunction()

# Links every registered library (whole archives) into an executable.
function(ash_link_all target)
  get_property(libs GLOBAL PROPERTY ASH_LIBRARIES)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${libs}>" ash_options)
  foreach(lib IN LISTS libs)
    get_target_property(deps ${lib} LINK_LIBRARIES)
    if(deps)
      target_link_libraries(${target} PRIVATE ${deps})
    endif()
  endforeach()
endfunction()
