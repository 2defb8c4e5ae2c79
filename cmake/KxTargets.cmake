# Shared target setup: one warnings target, sanitizer flags and the per-layer library helper.

add_library(kx_warnings INTERFACE)
target_compile_options(kx_warnings INTERFACE -Wall -Wextra)
if(KX_WERROR)
  target_compile_options(kx_warnings INTERFACE -Werror)
endif()
# Every Czech literal must be an explicit QStringLiteral / u""_s, never a mis-decoded const char*.
target_compile_definitions(kx_warnings INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

# lld links the test programs (hundreds of MB of debug information each) several times faster
# than the default linker; every build links with it when the compiler can.
option(KX_LLD "Link with lld when the compiler supports it" ON)
if(KX_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld KX_HAVE_LLD)
  if(KX_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(KX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  # GCC's flow analysis over the instrumented, optimised code reports uninitialised reads in
  # std::variant moves that the plain builds (which keep the warning) do not see.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=thread)
endif()
if(KX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# kx_add_layer(<name> [DEPS <targets>...] [UI_DEPS <targets>...])
# Builds kx_<name> from src/<name>/ and its folders by concern (no Qt Widgets) and, when
# src/<name>/ui has sources, kx_<name>_ui from them with Qt Widgets. Logic targets never link
# Widgets, so an include of a widget header outside ui/ fails to build. A layer without code gets
# no target, and the layers above skip it until it has code.
function(kx_add_layer name)
  cmake_parse_arguments(L "" "" "DEPS;UI_DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  file(GLOB_RECURSE qrcs CONFIGURE_DEPENDS ${dir}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "^${dir}/ui/")
  list(FILTER qrcs EXCLUDE REGEX "^${dir}/ui/")
  file(GLOB_RECURSE uisrcs CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  set(uicpps ${uisrcs})
  list(FILTER uicpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps AND NOT uicpps)
    return()
  endif()
  kx_existing(deps ${L_DEPS})
  kx_existing(uideps ${L_UI_DEPS})

  if(cpps)
    add_library(kx_${name} STATIC ${srcs} ${qrcs})
    target_include_directories(kx_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(kx_${name} PUBLIC ${deps} PRIVATE kx_warnings)
  else()
    add_library(kx_${name} INTERFACE)
    target_include_directories(kx_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(kx_${name} INTERFACE ${deps})
  endif()
  add_library(kx::${name} ALIAS kx_${name})

  if(uicpps)
    add_library(kx_${name}_ui STATIC ${uisrcs})
    target_link_libraries(kx_${name}_ui PUBLIC kx_${name} ${uideps} Qt6::Widgets PRIVATE kx_warnings)
  else()
    add_library(kx_${name}_ui INTERFACE)
    target_link_libraries(kx_${name}_ui INTERFACE kx_${name} ${uideps} Qt6::Widgets)
  endif()
  add_library(kx::${name}_ui ALIAS kx_${name}_ui)
endfunction()

# kx_existing(<out> <targets>...): the targets without the project's layers that have no target.
function(kx_existing out)
  set(kept "")
  foreach(t IN LISTS ARGN)
    if(t MATCHES "^kx::" AND NOT TARGET ${t})
      continue()
    endif()
    list(APPEND kept ${t})
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# Start-up: before main the loader looks up every symbol that the program and each shared library
# it loads refer to, through every library loaded, so each library the program adds costs all of
# them. What only the program uses comes without a library of its own where that is at hand: the
# file log's formatting compiled in, SQLite from its static archive.
add_library(kx_spdlog INTERFACE)
target_link_libraries(kx_spdlog INTERFACE spdlog::spdlog_header_only fmt::fmt-header-only)
find_library(KX_SQLITE3_ARCHIVE NAMES libsqlite3.a)
mark_as_advanced(KX_SQLITE3_ARCHIVE)
if(KX_SQLITE3_ARCHIVE)
  find_package(Threads REQUIRED)
  add_library(kx_sqlite3 STATIC IMPORTED)
  set_target_properties(kx_sqlite3 PROPERTIES
    IMPORTED_LOCATION ${KX_SQLITE3_ARCHIVE}
    INTERFACE_INCLUDE_DIRECTORIES "${SQLite3_INCLUDE_DIRS}"
    INTERFACE_LINK_LIBRARIES "ZLIB::ZLIB;Threads::Threads;${CMAKE_DL_LIBS};m")
else()
  add_library(kx_sqlite3 INTERFACE)
  target_link_libraries(kx_sqlite3 INTERFACE SQLite::SQLite3)
endif()

# kx_program(<target>): links a program that starts the windows with Qt's libraries and the C++
# library first among those it needs (the link line's order would put them last), so that the
# loader's look-ups, most of them into these, find their symbols first.
function(kx_program target)
  target_link_libraries(${target} PRIVATE kx::shell_ui kx_warnings)
  target_link_options(${target} BEFORE PRIVATE
    $<TARGET_LINKER_FILE:Qt6::Widgets> $<TARGET_LINKER_FILE:Qt6::Gui> $<TARGET_LINKER_FILE:Qt6::Core> -lstdc++)
endfunction()
