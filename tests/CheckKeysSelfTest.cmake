cmake_minimum_required(VERSION 3.25)
# The key check must fail on a document key written as a literal, in the model or in a window, and
# pass on results, derived lines, the settings' keys and the schema's constants.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/src/model/common" "${SCRATCH}/src/workspace/ui")
file(WRITE "${SCRATCH}/src/model/common/Klice.keys" "# a schema\nPlochaM  float\nNorma    int\n")
file(WRITE "${SCRATCH}/src/model/common/Good.cpp"
  "double a = ReadFloat(klic::PlochaM);\nWriteResult(u\"SPB\"_s, 1);\nReadFloat(u\"*Pvyp*\"_s);\n"
  "WriteStr(u\"<Error>\"_s, e);\nReadStr(u\"PredchoziStav.GUID\"_s);\n")
file(WRITE "${SCRATCH}/src/workspace/ui/Good.cpp"
  "int n = data.ReadInteger(section, klic::Norma.Name(), 0);\n"
  "int w = _Ini().ReadInteger(u\"_ShowForm\"_s, u\"Sirka\"_s, 0);\n"
  "bool m = ini.ReadBool(p, u\"Norma\"_s, false);\n"
  "QString e = data.ReadString(u\"\\\\Desktop\\\\\"_s, klic::Norma.Name(), QString());\n"
  "QString x = data.ReadString(section, u\"NeniVeSchematu\"_s, QString());\n")

function(run_check expect_ok what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -P ${ROOT}/scripts/check-keys.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "the check refused sound sources: ${err}")
  elseif(NOT expect_ok AND NOT err MATCHES "document key\\(s\\) written as literals")
    message(FATAL_ERROR "the check let through ${what}: ${err}")
  endif()
endfunction()

run_check(TRUE "")
file(WRITE "${SCRATCH}/src/model/common/Bad.cpp" "double p = usek->ReadFloat(u\"PlochaMM\"_s);\n")
run_check(FALSE "a key written as a literal")
file(WRITE "${SCRATCH}/src/model/common/Bad.cpp" "if (ReadBool(u\"Zástupce\"_s)) {}\n")
run_check(FALSE "a key with diacritics written as a literal")
file(REMOVE "${SCRATCH}/src/model/common/Bad.cpp")
file(WRITE "${SCRATCH}/src/workspace/ui/Bad.cpp" "if (usek->ReadInteger(u\"Cx\"_s) == 3) {}\n")
run_check(FALSE "a window's key written as a literal")
file(WRITE "${SCRATCH}/src/workspace/ui/Bad.cpp" "data.WriteInteger(ObjektSection(), u\"norma\"_s, 2);\n")
run_check(FALSE "a schema key written as a literal at a call of the data file")
file(WRITE "${SCRATCH}/src/workspace/ui/Bad.cpp" "data.DeleteValue(Section(), u\"PlochaM\"_s, true);\n")
run_check(FALSE "a schema key deleted by its literal")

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
