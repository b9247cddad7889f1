# Helpers shared by every module's CMakeLists.txt.
#
#   orvane_library(<target> SOURCES <files...> [PUBLIC_DEPS <targets...>] [PRIVATE_DEPS <targets...>])
#       A static library of one module. Includes are full paths from the repository root
#       ("engine/core/Vector3.h"), so every target sees the root as its include directory.
#   orvane_test(<target> SOURCES <files...> DEPS <targets...>)
#       A GoogleTest executable whose cases ctest discovers and runs one process each.
#   orvane_bench(<target> SOURCES <files...> DEPS <targets...>)
#       A Google Benchmark executable (not run by ctest).
#   orvane_generated_content(<target>)
#       Marks a target that writes content the game reads at run time (into
#       ORVANE_GENERATED_CONTENT_DIR), so that building the game alone ("orvane_game") builds it.

include_guard(GLOBAL)

# Every preset turns warnings of our own targets into errors (ORVANE_WARNINGS_AS_ERRORS).
function(orvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic)
  # GCC 12, when optimising, reports a bogus overlap inside libstdc++'s string concatenation
  # ("literal" + std::string, GCC bug 105651) and reads of "maybe uninitialized" members inside
  # moved-from strings, optionals and braced lists (GCC bugs 105562, 107138); both are fixed in
  # GCC 13. Uninitialised reads stay covered by -Wuninitialized and the sanitizer builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-maybe-uninitialized)
  endif()
  if(ORVANE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(orvane_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  orvane_warnings(${target})
endfunction()

function(orvane_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # Tests find the tree's files and the built binaries through these.
  target_compile_definitions(${target} PRIVATE ORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               ORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  orvane_warnings(${target})
  # Parameterised cases keep their own short names (no "# GetParam() = <bytes>" in the test name).
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

function(orvane_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  orvane_warnings(${target})
endfunction()

function(orvane_generated_content target)
  set_property(GLOBAL APPEND PROPERTY ORVANE_GENERATED_CONTENT_TARGETS ${target})
endfunction()

# ORVANE_ONLY: a development aid. A list of folders (e.g. "engine/core;tests/engine/core");
# when set, only those folders and the ones leading to them are configured.
set(ORVANE_ONLY "" CACHE STRING "Configure only these folders (empty: everything)")

function(orvane_wanted_directory rel result)
  if(NOT ORVANE_ONLY)
    set(${result} TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(wanted ${ORVANE_ONLY})
    string(FIND "${wanted}/" "${rel}/" atWanted)
    string(FIND "${rel}/" "${wanted}/" atRel)
    if(atWanted EQUAL 0 OR atRel EQUAL 0)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# Adds the listed subdirectories, in the given order (those ORVANE_ONLY leaves out are skipped).
# A listed folder that does not exist, or has no CMakeLists.txt, stops the configuration with a
# message naming it: a module missing from a checkout must not quietly drop out of the build.
function(orvane_add_subdirectories)
  file(RELATIVE_PATH listRel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_FILE})
  foreach(dir ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "${listRel} lists the module folder \"${rel}\", which does not exist")
    endif()
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${listRel} lists the module folder \"${rel}\", which has no CMakeLists.txt")
    endif()
    orvane_wanted_directory("${rel}" wanted)
    if(wanted)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
