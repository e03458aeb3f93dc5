# Precompiled headers. The standard headers nearly every file includes (and GoogleTest, for the
# tests) take about half of a file's compile time: they are parsed once per build, by a holder
# target, and the libraries and programs reuse what it made. A holder is compiled with the
# options of the targets that reuse it, or the compilers refuse what it made (clang another
# optimisation level, gcc code for a library in a program). -DMORVANE_PCH=OFF compiles every file
# on its own.
option(MORVANE_PCH "Precompile the common standard headers and GoogleTest" ON)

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
      target_compile_options(${holder} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
      target_precompile_headers(${holder} PRIVATE ${MORVANE_PCH_STD_HEADERS} <filesystem> <fstream> <set>
                                <gtest/gtest.h>)
    else()
      message(FATAL_ERROR "morvane_reuse_pch: no holder of kind ${kind}")
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()
