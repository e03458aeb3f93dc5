# morvane_area(<name> [DEPS <target>...] [EXCLUDE <folder>...])
# One static library per area: every .cpp under the folder but those of the EXCLUDE subfolders
# (which build libraries of their own). Headers are included as "<area>/<Header>.h" from the
# repository root.
set(MORVANE_AREAS "" CACHE INTERNAL "")
# The test files' own optimisation in an optimised build (see morvane_area_tests).
set(MORVANE_TEST_FILE_OPTIONS $<$<CONFIG:RelWithDebInfo,Release>:-O0>)

function(morvane_area name)
  cmake_parse_arguments(A "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(folder ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Threads::Threads ${A_DEPS})
  morvane_reuse_pch(${name} library)
  morvane_unity_build(${name})
  # Each function in a section of its own: the program's link keeps only those it reaches
  # (MORVANE_REACH_CENSUS, CMakeLists.txt).
  if(MORVANE_REACH_CENSUS)
    target_compile_options(${name} PRIVATE -ffunction-sections)
  endif()
  set(MORVANE_AREAS ${MORVANE_AREAS} ${name} CACHE INTERNAL "")
endfunction()

# Tests never touch the real home: their user folder (settings, logs, saves, screenshots) and the
# libraries' caches and configuration live under the build folder.
set(MORVANE_TEST_USER_DIR ${PROJECT_BINARY_DIR}/user)
file(MAKE_DIRECTORY ${MORVANE_TEST_USER_DIR}/data ${MORVANE_TEST_USER_DIR}/cache ${MORVANE_TEST_USER_DIR}/config)
set(MORVANE_TEST_USER_ENV
    "XDG_DATA_HOME=${MORVANE_TEST_USER_DIR}/data;XDG_CACHE_HOME=${MORVANE_TEST_USER_DIR}/cache;XDG_CONFIG_HOME=${MORVANE_TEST_USER_DIR}/config")

# morvane_area_tests(<area>): tests/<area>/*.cpp form one GoogleTest program test_<area>.
function(morvane_area_tests area)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${area} ${srcs})
  target_link_libraries(test_${area} PRIVATE ${area} ${MORVANE_AREAS} test_paths GTest::gmock GTest::gtest_main)
  # The code under test is the areas' libraries, built as the build type says. The test files
  # themselves (GoogleTest's macros expand to a great deal of code) compile without optimisation:
  # a third less processor time than -O1 (and a half less than -O2), where building the tests
  # from scratch is the largest single cost of a test run, and they spend their time in the
  # libraries' code.
  target_compile_options(test_${area} PRIVATE ${MORVANE_TEST_FILE_OPTIONS})
  morvane_reuse_pch(test_${area} tests)
  morvane_unity(test_${area} ${area})
  # ctest registers one test per suite of the program when it starts (cmake/TestSuites.cmake),
  # each running under `env` with the headless drivers and a user folder of its own under the
  # build's (the libraries' caches are shared).
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/test_${area}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(PROGRAM \"$<TARGET_FILE:test_${area}>\")
set(ENV SDL_VIDEO_DRIVER=dummy SDL_AUDIO_DRIVER=dummy XDG_CACHE_HOME=${MORVANE_TEST_USER_DIR}/cache)
set(USER_DIR \"${MORVANE_TEST_USER_DIR}\")
set(WORKING_DIRECTORY \"${CMAKE_CURRENT_BINARY_DIR}\")
set(LISTING \"${CMAKE_CURRENT_BINARY_DIR}/test_${area}_suites.txt\")
include(\"${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# morvane_tsan_test(<name> <area> <gtest filter> [SOURCES <test file>...] [LIBRARIES <target>...]):
# the cases of test_<area> matching the filter, as one test labelled tsan, for a ThreadSanitizer
# build (-DMORVANE_TSAN=ON: scripts/test builds the target tsan_programs there and runs
# `ctest -L tsan`). In the other builds they run twice, once with their suite and once here.
# With SOURCES (the test files holding those cases and the support files they need, relative to
# the calling folder), the ThreadSanitizer build runs them from a small program tsan_<area> of just
# those files, linked with LIBRARIES besides the areas', instead of compiling every test file of
# test_<area> for a dozen cases. A filter that selects no case there fails its test; the other
# builds check that the files hold every case the filter selects (test <name>_sources).
if(NOT TARGET tsan_programs)
  add_custom_target(tsan_programs)
endif()
function(morvane_tsan_test name area filter)
  cmake_parse_arguments(T "" "" "SOURCES;LIBRARIES" ${ARGN})
  set(program test_${area})
  if(MORVANE_TSAN AND T_SOURCES)
    set(program tsan_${area})
    list(TRANSFORM T_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    if(NOT TARGET ${program})
      list(SORT T_SOURCES)
      add_executable(${program} ${T_SOURCES})
      target_link_libraries(${program} PRIVATE ${area} ${MORVANE_AREAS} test_paths GTest::gmock GTest::gtest_main)
      target_compile_options(${program} PRIVATE ${MORVANE_TEST_FILE_OPTIONS})
      morvane_reuse_pch(${program} tests)
      morvane_unity(${program} ${area})
    else()
      # Several tests of one area share its program: each file is compiled once, and the files
      # keep the order they have in test_<area>, so the cases run in the same order.
      get_target_property(known ${program} SOURCES)
      list(APPEND known ${T_SOURCES})
      list(REMOVE_DUPLICATES known)
      list(SORT known)
      set_target_properties(${program} PROPERTIES SOURCES "${known}")
    endif()
    if(T_LIBRARIES)
      target_link_libraries(${program} PRIVATE ${T_LIBRARIES})
    endif()
  elseif(T_SOURCES)
    # Where test_<area> runs them, a check that those files hold every case the filter selects.
    list(TRANSFORM T_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set(relative "")
    foreach(source ${T_SOURCES})
      file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${source})
      list(APPEND relative ${source})
    endforeach()
    string(REPLACE ";" "|" relative "${relative}")
    add_test(NAME ${name}_sources
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:test_${area}> -DFILTER=${filter}
                     -DSOURCES=${relative} -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.json
                     -P ${PROJECT_SOURCE_DIR}/cmake/TsanSources.cmake)
    set_tests_properties(${name}_sources PROPERTIES
                         ENVIRONMENT "SDL_VIDEO_DRIVER=dummy;SDL_AUDIO_DRIVER=dummy;${MORVANE_TEST_USER_ENV}")
  endif()
  add_test(NAME ${name} COMMAND ${program} --gtest_filter=${filter})
  # GoogleTest passes a run of no case: a case moved out of the program's files must not.
  set_tests_properties(${name} PROPERTIES LABELS tsan FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests"
                       ENVIRONMENT "SDL_VIDEO_DRIVER=dummy;SDL_AUDIO_DRIVER=dummy;${MORVANE_TEST_USER_ENV}")
  add_dependencies(tsan_programs ${program})
endfunction()
