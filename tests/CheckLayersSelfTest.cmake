cmake_minimum_required(VERSION 3.25)
# The layering check must fail on an upward include and on a window header outside ui/, and pass
# on the same tree without them.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/src/model" "${SCRATCH}/src/core/ui" "${SCRATCH}/src/core")
file(WRITE "${SCRATCH}/src/core/ui/Edit.h" "#pragma once\n")
file(WRITE "${SCRATCH}/src/core/Text.h" "#pragma once\n")
file(WRITE "${SCRATCH}/src/model/Good.cpp" "#include \"core/Text.h\"\n")

function(run_check expect_ok what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -P ${ROOT}/scripts/check-layers.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "the check refused a sound tree: ${err}")
  elseif(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "the check let through ${what}")
  endif()
endfunction()

run_check(TRUE "")
file(WRITE "${SCRATCH}/src/core/Upward.cpp" "#include \"model/Usek.h\"\n")
run_check(FALSE "core including model")
file(REMOVE "${SCRATCH}/src/core/Upward.cpp")
file(WRITE "${SCRATCH}/src/model/Logic.cpp" "#include \"core/ui/Edit.h\"\n")
run_check(FALSE "a window header in logic code")
file(REMOVE "${SCRATCH}/src/model/Logic.cpp")
file(WRITE "${SCRATCH}/src/model/Sideways.cpp" "#include \"platform/Registry.h\"\n")
run_check(FALSE "model including platform")
