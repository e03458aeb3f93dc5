# Precompiled headers. The standard headers nearly every file includes (and GoogleTest, for the
# tests) take a large part of a file's compile time: with clang they are parsed once per build,
# by a holder target, and the libraries and programs reuse what it made (clang reads only the
# parts of it a file uses). gcc reads its whole precompiled header (70 to 100 MB) into every
# file's compiler: that costs as much system time as the parsing it saves, so gcc builds go
# without by default. A holder is compiled with the options of the targets that reuse it, or the
# compiler refuses what it made (another optimisation level, position-independent code for a
# library against a program's).
#
# With a compiler cache the build goes without them: a precompiled header holds the absolute paths
# of the clone it was made in, and ccache hashes it into every file that uses it, so no such object
# would ever serve another clone (each CI run's fresh clone would compile everything again). A
# clone that finds its objects in the cache saves far more than the headers' parsing.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(_pch_default ON)
else()
  set(_pch_default OFF)
endif()
option(MORVANE_PCH "Precompile the common standard headers and GoogleTest" ${_pch_default})

set(MORVANE_PCH_STD_HEADERS
    <algorithm> <array> <atomic> <chrono> <condition_variable> <cstdint> <cstdio> <cstdlib> <cstring>
    <deque> <functional> <map> <memory> <mutex> <optional> <string> <string_view> <thread>
    <unordered_map> <utility> <vector>)

# morvane_reuse_pch(<target> library|program|tests): <target> reuses the holder of its kind: the
# area libraries', the programs' (benchmarks), or the test programs' (built with their options,
# see morvane_area_tests, and GoogleTest's header).
function(morvane_reuse_pch target kind)
  if(NOT MORVANE_PCH)
    return()
  endif()
  set(holder pch_${kind})
  if(NOT TARGET ${holder})
    if(kind STREQUAL "library")
      add_library(${holder} STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
      target_precompile_headers(${holder} PRIVATE ${MORVANE_PCH_STD_HEADERS})
    elseif(kind STREQUAL "program")
      add_executable(${holder} ${PROJECT_SOURCE_DIR}/cmake/empty_main.cpp)
      target_precompile_headers(${holder} PRIVATE ${MORVANE_PCH_STD_HEADERS})
    elseif(kind STREQUAL "tests")
      add_executable(${holder} ${PROJECT_SOURCE_DIR}/cmake/empty_main.cpp)
      target_link_libraries(${holder} PRIVATE GTest::gtest)
      target_compile_options(${holder} PRIVATE ${MORVANE_TEST_FILE_OPTIONS})
      target_precompile_headers(${holder} PRIVATE ${MORVANE_PCH_STD_HEADERS} <filesystem> <fstream> <set>
                                <gtest/gtest.h>)
    else()
      message(FATAL_ERROR "morvane_reuse_pch: no holder of kind ${kind}")
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()
