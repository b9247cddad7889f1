# The fuzz build's YAML parser: libfyaml compiled from its Debian source package (fetched and
# checked by tools/fuzz/fetch-libfyaml-source) with coverage and AddressSanitizer, so that the
# fuzzer sees the branches inside the parser and a fault there is caught where it happens.
#
# Sets ORVANE_LIBFYAML to the target to link: the instrumented static library when
# ORVANE_FUZZ_LIBFYAML_SOURCE names an unpacked source tree, the packaged library otherwise.

find_package(PkgConfig REQUIRED)
set(ORVANE_FUZZ_LIBFYAML_SOURCE "" CACHE PATH
    "Unpacked libfyaml source to compile with coverage (fuzz builds only; empty: the packaged library)")

if(NOT ORVANE_BUILD_FUZZ OR ORVANE_FUZZ_LIBFYAML_SOURCE STREQUAL "")
  pkg_check_modules(LIBFYAML REQUIRED IMPORTED_TARGET libfyaml)
  set(ORVANE_LIBFYAML PkgConfig::LIBFYAML)
  return()
endif()

set(source "${ORVANE_FUZZ_LIBFYAML_SOURCE}")
if(NOT EXISTS "${source}/src/lib/fy-parse.c" OR NOT EXISTS "${source}/include/libfyaml.h")
  message(FATAL_ERROR "ORVANE_FUZZ_LIBFYAML_SOURCE=${source} is no libfyaml source tree")
endif()
# The version the package was built from, for fy_library_version(); the headers must be the ones
# the rest of the build compiles against, so the installed version has to match.
pkg_check_modules(LIBFYAML_PACKAGED REQUIRED libfyaml)
if(NOT source MATCHES "libfyaml-${LIBFYAML_PACKAGED_VERSION}$")
  message(FATAL_ERROR "${source} is not the source of the installed libfyaml ${LIBFYAML_PACKAGED_VERSION}")
endif()

# The library's own list of C files (src/Makefile.am, libfyaml_la_SOURCES).
set(files fy-parse fy-utf8 fy-types fy-diag fy-dump fy-atom fy-ctype fy-token fy-input fy-docstate fy-doc
    fy-docbuilder fy-emit fy-utils fy-event fy-accel fy-walk fy-path fy-composer)
list(TRANSFORM files PREPEND "${source}/src/lib/")
list(TRANSFORM files APPEND ".c")
add_library(orvane_fuzz_libfyaml STATIC ${files} "${source}/src/xxhash/xxhash.c")
target_include_directories(orvane_fuzz_libfyaml SYSTEM PUBLIC "${source}/include")
target_include_directories(orvane_fuzz_libfyaml PRIVATE "${source}/src/lib" "${source}/src/xxhash")
# What Debian's configure finds on this system (glibc), without running the package's scripts.
target_compile_definitions(orvane_fuzz_libfyaml PRIVATE _GNU_SOURCE HAVE_QSORT_R=1
                           VERSION="${LIBFYAML_PACKAGED_VERSION}")
target_compile_options(orvane_fuzz_libfyaml PRIVATE -O1 -g -w
                       -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
target_link_options(orvane_fuzz_libfyaml INTERFACE -fsanitize=address)
target_link_libraries(orvane_fuzz_libfyaml PRIVATE m)
set(ORVANE_LIBFYAML orvane_fuzz_libfyaml)
message(STATUS "libfyaml: compiled with coverage from ${source}")
