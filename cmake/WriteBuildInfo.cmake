# Writes the build record "Settings/build.yaml" from git, at build time (cmake -P).
#   -DSOURCE_DIR=<repository> -DOUTPUT=<file> -DVERSION=<project version>
# Without git (or outside a checkout) every field says "unknown" and the numbers are 0. The file
# is rewritten only when its text changes, so an unchanged tree does not rebuild anything.

function(git_output result)
  execute_process(COMMAND git -C "${SOURCE_DIR}" ${ARGN}
                  OUTPUT_VARIABLE out ERROR_QUIET RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0 AND NOT out STREQUAL "")
    set(${result} "${out}" PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

git_output(commit rev-parse HEAD)
git_output(count rev-list --count HEAD)
git_output(branch rev-parse --abbrev-ref HEAD)

if(commit STREQUAL "")
  set(commit "unknown")
  set(id 0)
else()
  # The id is the commit's first seven hex digits as a number: unique enough, and it fits 32 bits.
  string(SUBSTRING "${commit}" 0 7 short)
  math(EXPR id "0x${short}" OUTPUT_FORMAT DECIMAL)
endif()
if(count STREQUAL "")
  set(count 0)
endif()
if(branch STREQUAL "" OR branch STREQUAL "HEAD")
  set(branch "unknown")
endif()
if(VERSION STREQUAL "")
  set(VERSION "unknown")
endif()

set(text "# Generated at build time from git; do not edit.\nid: ${id}\nnumber: ${count}\nversion: \"${VERSION}\"\ncommit: \"${commit}\"\nbranch: \"${branch}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
