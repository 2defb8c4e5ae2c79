# Fails when the model names a document key as a string literal at a typed read or write of an
# object (ReadFloat(u"PlochaM"_s)): such keys are the schema's constants (model/base/Klice.h), so
# that a misspelt one does not compile. Results ("<X>", "*X*") and the lines derived from a key
# ("X.GUID", "Hint X") stay literals. scripts/keys-convert.py turns literals into the constants.
# Run: cmake -DROOT=<project> -P scripts/check-keys.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/src/model/*.h" "${ROOT}/src/model/*.cpp")
set(faults "")
set(pattern "(Read|Write)(Str|Float|Integer|Bool)\\(u\"[^\"]*\"_s")
foreach(f IN LISTS files)
  file(STRINGS "${ROOT}/${f}" lines REGEX "${pattern}" ENCODING UTF-8)
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "${pattern}" calls "${line}")
    foreach(call IN LISTS calls)
      string(REGEX MATCH "u\"([^\"]*)\"_s" _ "${call}")
      set(key "${CMAKE_MATCH_1}")
      if(key MATCHES "^[<*]" OR key MATCHES "\\." OR key MATCHES "^Hint ")
        continue()
      endif()
      list(APPEND faults "${f}: ${call}")
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults n)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "${n} document key(s) written as literals, not as the schema's constants:\n  ${text}")
endif()
message(STATUS "the model names its document keys through the schema")
