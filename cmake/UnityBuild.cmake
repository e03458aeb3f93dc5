# Unity builds: the listed libraries and test programs compile their .cpp files eight at a time as
# one translation unit, several times less processor time than one compiler run per file (the
# headers, GoogleTest's among them, are parsed once per batch instead of once per file). Names
# local to a file (constants, helpers, fixtures) must therefore differ across the files of a
# target. A file that cannot share a translation unit (one that compiles a third-party
# implementation in) sets SKIP_UNITY_BUILD_INCLUSION on itself. -DMORVANE_UNITY=OFF compiles every
# file on its own, as does a target left off the lists.
option(MORVANE_UNITY "Compile the listed libraries and test programs as unity builds (batches of 8 files)" ON)
set(MORVANE_UNITY_TARGETS Interface world core sprites launcher game ui platform SoundEngine display input Network catalogue interface_windowkit interface_options interface_gm)
# app_wiring stays file by file: test programs link some of its files only, and a batch would
# bring in its batch-mates' references to the program's own startup code (app/*.cpp).
set(MORVANE_UNITY_TESTS Interface game core Network world catalogue launcher sprites platform ui display SoundEngine input)

# morvane_unity_build(<target>): a unity build for the library if it is listed above.
function(morvane_unity_build target)
  if(MORVANE_UNITY AND target IN_LIST MORVANE_UNITY_TARGETS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# morvane_unity(<target> <area>): a unity build of the test program when its area is listed above.
#
# GoogleTest registers the cases in the order the program's objects are linked, and a suite's cases
# run in that order (a suite may span files). CMake links the batch objects last batch first, and
# takes named groups in the order of their names: the batches are named so that the objects link
# in the files' order. The names belong to the files (of this folder), so a second program of some
# of the same files (tsan_<area>) batches them the same way.
function(morvane_unity target area)
  if(NOT MORVANE_UNITY OR NOT area IN_LIST MORVANE_UNITY_TESTS)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(index 0)
  foreach(source ${sources})
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(group ${source} UNITY_GROUP)
    if(skip OR group OR NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    math(EXPR batch "999 - ${index} / 8")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP "batch${batch}")
    math(EXPR index "${index} + 1")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A test built on a fixture of an unnamed namespace, in a batch: gcc warns that the test's class
  # has internal linkage through its base, which is all the same to it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
