# The layering check on a small tree: a library may include itself and its DEPS, not what is above it.
foreach(lib lib_high lib_low)
  execute_process(COMMAND ${PYTHON} ${CHECK} --root ${FIXTURE}/src --layers ${FIXTURE}/layers.txt --library ${lib}
                  RESULT_VARIABLE rc_${lib} ERROR_VARIABLE err_${lib})
endforeach()
if(NOT rc_lib_high EQUAL 0)
  message(FATAL_ERROR "lib_high includes only itself and its DEPS, yet the check failed:\n${err_lib_high}")
endif()
if(rc_lib_low EQUAL 0)
  message(FATAL_ERROR "lib_low includes a header of lib_high, above it, and the check passed")
endif()
if(NOT err_lib_low MATCHES "low/Bad.cpp:2: lib_low includes \"high/High.h\" of lib_high")
  message(FATAL_ERROR "the failure does not name the file, line and library:\n${err_lib_low}")
endif()
string(REGEX MATCHALL "includes" found "${err_lib_low}")
list(LENGTH found count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "only Bad.cpp:2 is forbidden (system headers and non-library folders are not):\n${err_lib_low}")
endif()

# Declaring the upward dependency does not make the include right.
execute_process(COMMAND ${PYTHON} ${CHECK} --root ${FIXTURE}/src --layers ${FIXTURE}/upward.txt --library lib_low
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "lib_low \\(level 0\\) declares a dependency on lib_high")
  message(FATAL_ERROR "an upward dependency was let through:\n${err}")
endif()
