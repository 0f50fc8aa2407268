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
# Debug sections compressed: some seventy statically linked test programs otherwise fill a small disk.
target_compile_options(ash_options INTERFACE -gz)
target_link_options(ash_options INTERFACE -gz)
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

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set_property(GLOBAL PROPERTY ASH_LIBRARIES "")

# ash_add_library(NAME SOURCES ... [DEPS ...])
# A static library of the engine or the game. DEPS are linked for real (ash_* libraries and external
# ones), and the library may include headers only from itself and the ash_* libraries in its DEPS: a
# layering check runs before it compiles, so a forbidden #include fails the build. The levels, bottom
# up: 0 platform/core; 1 the other platform libraries; 2 the game's subsystems; 3 platform/headless and
# platform/sdl (the app sits on top of all). DEPS may point at the same level or below, never above.
function(ash_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  set(layers "")
  foreach(dep IN LISTS A_DEPS)
    if(dep MATCHES "^ash_")
      list(APPEND layers ${dep})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ash_options ${A_DEPS})
  file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY ASH_LIBRARIES ${name})
  list(JOIN layers " " layers)
  if(dir STREQUAL "platform/core")
    set(level 0)
  elseif(dir MATCHES "^platform/(headless|sdl)$")
    set(level 3)
  elseif(dir MATCHES "^platform/")
    set(level 1)
  else()
    set(level 2)
  endif()
  set_property(GLOBAL PROPERTY ASH_LAYER_${name} "${name} ${dir} ${level} ${layers}")
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layering/${name}.ok)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/check_layering.py --root ${CMAKE_SOURCE_DIR}/src
            --layers ${CMAKE_BINARY_DIR}/layering/layers.txt --library ${name} --stamp ${stamp}
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/check_layering.py ${CMAKE_BINARY_DIR}/layering/layers.txt
    COMMENT "Checking the includes of ${name} against its DEPS"
    VERBATIM)
  add_custom_target(${name}_layering DEPENDS ${stamp})
  add_dependencies(${name} ${name}_layering)
  # Every library's layer line is known only once all folders are read.
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CANCEL_CALL ash_write_layers)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} ID ash_write_layers CALL ash_write_layers)
endfunction()

# The layers file the check reads: NAME DIR LEVEL DEPS... per library. Written only when it changes, so
# that an unchanged configuration does not re-run every check.
function(ash_write_layers)
  get_property(libs GLOBAL PROPERTY ASH_LIBRARIES)
  set(text "")
  foreach(lib IN LISTS libs)
    get_property(line GLOBAL PROPERTY ASH_LAYER_${lib})
    string(APPEND text "${line}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layering/layers.txt CONTENT "${text}")
endfunction()

# Links every registered library into an executable as whole archives, because components register
# themselves with static initialisers that nothing else references.
function(ash_link_all target)
  get_property(libs GLOBAL PROPERTY ASH_LIBRARIES)
  # Every archive whole first; then the libraries as targets, which bring their own DEPS (and the build
  # order). The second mention of an archive adds nothing, its members are all in already.
  set(archives "")
  foreach(lib IN LISTS libs)
    list(APPEND archives $<TARGET_FILE:${lib}>)
  endforeach()
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${archives} -Wl,--no-whole-archive ${libs} ash_options)
endfunction()
