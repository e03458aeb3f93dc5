# Test programs compiled as unity builds: the program's files, eight at a time and in their order,
# are joined into one translation unit each. GoogleTest's headers and the areas' headers are then
# parsed once per batch instead of once per file, a fraction of the compile time (most of all in the
# sanitizer builds). A program joins by its area's name below, once its files compile together:
# names local to a file (constants, helpers, fixtures) must differ across the files of a program.
# A file that can't share its translation unit sets SKIP_UNITY_BUILD_INCLUSION on itself.
option(MORVANE_UNITY "Compile the test programs that allow it as unity builds" ON)
set(MORVANE_UNITY_TESTS Interface game core Network world catalogue launcher sprites platform ui display SoundEngine input)

# morvane_unity(<target> <area>): a unity build of the target when its area has joined.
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
endfunction()
