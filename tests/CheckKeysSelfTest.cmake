cmake_minimum_required(VERSION 3.25)
# The key check must fail on a document key written as a literal and pass on results, derived lines
# and the schema's constants.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/src/model/common")
file(WRITE "${SCRATCH}/src/model/common/Good.cpp"
  "double a = ReadFloat(klic::PlochaM);\nWriteResult(u\"SPB\"_s, 1);\nReadFloat(u\"*Pvyp*\"_s);\n"
  "WriteStr(u\"<Error>\"_s, e);\nReadStr(u\"PredchoziStav.GUID\"_s);\n")

function(run_check expect_ok what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -P ${ROOT}/scripts/check-keys.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "the check refused sound sources: ${err}")
  elseif(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "the check let through ${what}")
  endif()
endfunction()

run_check(TRUE "")
file(WRITE "${SCRATCH}/src/model/common/Bad.cpp" "double p = usek->ReadFloat(u\"PlochaMM\"_s);\n")
run_check(FALSE "a key written as a literal")
file(WRITE "${SCRATCH}/src/model/common/Bad.cpp" "if (ReadBool(u\"Zástupce\"_s)) {}\n")
run_check(FALSE "a key with diacritics written as a literal")

# The schema generator refuses a key in two schemas (compared without case), an unknown type and
# two keys of one C++ name, and makes the constants of a sound schema.
function(run_schema expect_ok what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DOUTPUT=${SCRATCH}/Klice.h
                          "-DSCHEMAS=klic=${SCRATCH}/a.keys;klic02=${SCRATCH}/b.keys"
                          -P ${ROOT}/cmake/KeySchema.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "the generator refused a sound schema: ${err}")
  elseif(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "the generator let through ${what}")
  endif()
endfunction()

file(WRITE "${SCRATCH}/a.keys" "# common\nPlochaM  float\nZástupce bool\nPlocha   float|text 1,5\n")
file(WRITE "${SCRATCH}/b.keys" "Kp1M float\n_TauC bool\nTauC bool\n")
run_schema(TRUE "")
file(READ "${SCRATCH}/Klice.h" header)
foreach(expected "tKlic Zastupce{u\"Zástupce\", dtBool, dtNone, u\"0\"}"
                 "tKlic Plocha{u\"Plocha\", dtFloat, dtString, u\"1,5\"}"
                 "tKlic TauC_{u\"_TauC\", dtBool" "&klic02::Kp1M")
  string(FIND "${header}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the generated header lacks ${expected}")
  endif()
endforeach()
file(WRITE "${SCRATCH}/b.keys" "plocham float\n")
run_schema(FALSE "a key in two schemas")
file(WRITE "${SCRATCH}/b.keys" "Kp1M number\n")
run_schema(FALSE "an unknown type")
file(WRITE "${SCRATCH}/b.keys" "Pr-a int\nPr_a int\n")
run_schema(FALSE "two keys of one C++ name")
