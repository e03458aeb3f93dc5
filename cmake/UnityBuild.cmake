# Unity builds: the listed libraries, test and benchmark programs compile their .cpp files eight
# at a time as one translation unit, several times less processor time than one compiler run per
# file (the headers, GoogleTest's among them, are parsed once per batch instead of once per file).
# Names local to a file (constants, helpers, fixtures) must therefore differ across the files of a
# target. A file that cannot share a translation unit (one that compiles a third-party
# implementation in) sets SKIP_UNITY_BUILD_INCLUSION on itself. -DMORVANE_UNITY=OFF compiles every
# file on its own, as does a target left off the lists. The fuzz targets make batches of their own
# (fuzz/CMakeLists.txt: each file's entry point takes its own name).
#
# The batch files are our own rather than CMake's: CMake's include each file by its absolute path,
# so a batch compiled in one clone of the checkout never matches the compiler cache in another
# (a CI run's fresh clone would compile everything again). Ours include each file by its path from
# the checkout's root, found through the root on the include path, which ccache takes as relative
# (CCACHE_BASEDIR): the batch files of two clones are the same, byte for byte.
option(MORVANE_UNITY "Compile the listed libraries, test and benchmark programs as unity builds (batches of 8 files)" ON)
set(MORVANE_UNITY_BATCH_SIZE 8)
# The area libraries, then the tools' libraries of several files (tools/**/CMakeLists.txt opt each
# in by its name). app_wiring stays file by file: test programs link some of its files only, and a
# batch would bring in its batch-mates' references to the program's own startup code (app/*.cpp).
set(MORVANE_UNITY_TARGETS world core sprites launcher game ui platform SoundEngine display input Network catalogue interface_windowkit
                          interface_chat interface_social interface_items interface_chests interface_character interface_hud
                          interface_options interface_gm
                          demo_data testserver_script sprite_writer soundgen_synth)
set(MORVANE_UNITY_TESTS Interface game core Network world catalogue launcher sprites platform ui display SoundEngine input)

# The batches are made at the end of the folder that made the target, once every file is in it.
# (A deferred call reads its arguments when it runs: the name is written into it now.)
macro(morvane_defer_batches target)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL morvane_batch_sources [[${target}]] ${ARGN})")
endmacro()

# morvane_unity_build(<target>): a unity build for the library if it is listed above.
function(morvane_unity_build target)
  if(MORVANE_UNITY AND target IN_LIST MORVANE_UNITY_TARGETS)
    morvane_defer_batches(${target})
  endif()
endfunction()

# morvane_unity(<target> <area>): a unity build of the test program when its area is listed above.
# GoogleTest registers the cases in the order the program's objects are linked, and a suite's cases
# run in that order (a suite may span files): the batches take the files in their order and link
# in theirs, so the cases run in the same order as in a build file by file. A second program of
# some of test_<area>'s files (tsan_<area>) puts together only files that share a batch there:
# files never compiled together might not build together.
function(morvane_unity target area)
  if(NOT MORVANE_UNITY OR NOT area IN_LIST MORVANE_UNITY_TESTS)
    return()
  endif()
  if(target STREQUAL "test_${area}")
    morvane_unity_program(${target})
  else()
    morvane_unity_program(${target} test_${area})
  endif()
endfunction()

# morvane_unity_program(<target> [<model>]): a test or benchmark program in batches (after those of
# the model, see morvane_batch_sources). Every benchmark program bench_<area> calls it: Google
# Benchmark runs the benchmarks in the order they were registered, which no result depends on.
function(morvane_unity_program target)
  if(NOT MORVANE_UNITY)
    return()
  endif()
  morvane_defer_batches(${target} ${ARGN})
  # A test or benchmark built on a fixture of an unnamed namespace, in a batch: gcc warns that its
  # class has internal linkage through its base, which is all the same to it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# morvane_batch_name(<number> <variable>): the batch's number as its file names write it, two digits
# at least (batch_01.cpp).
function(morvane_batch_name number variable)
  set(name "${number}")
  if(number LESS 10)
    set(name "0${number}")
  endif()
  set(${variable} "${name}" PARENT_SCOPE)
endfunction()

# morvane_batch_sources(<target> [<model>]): the target's .cpp files below the checkout's root,
# eight at a time in their order, become batch files in <build folder>/<target>.batches/ that
# include them; the batch files take their place in the target, where the first of them stood.
# With a model (a target batched before, in the same folder), files go together only where they
# are together in the model's batches. Called at the end of the folder that made the target, after
# every file has been added to it. A batch file is rewritten only when its list changes, so a new
# configure rebuilds nothing.
function(morvane_batch_sources target)
  set(model "${ARGN}")
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.batches)
  set(result "")
  set(pending "")
  set(pending_key "")
  set(batch 0)
  set(index 0)
  foreach(source ${sources} "")
    set(member "")
    if(NOT source STREQUAL "")
      if(IS_ABSOLUTE "${source}")
        set(path "${source}")
      else()
        set(path "${source_dir}/${source}")
      endif()
      cmake_path(NORMAL_PATH path)
      get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE below_root)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE generated)
      if(below_root AND NOT generated AND NOT skip AND path MATCHES "\\.cpp$")
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE member)
      endif()
    endif()
    # The batch a member belongs to: its place among the members, or its batch in the model.
    set(key "")
    if(NOT member STREQUAL "")
      math(EXPR key "${index} / ${MORVANE_UNITY_BATCH_SIZE}")
      math(EXPR index "${index} + 1")
      if(model)
        get_property(key GLOBAL PROPERTY "morvane_batch:${model}:${member}")
        if(key STREQUAL "")
          set(key "alone:${member}")
        endif()
      endif()
    endif()
    # A batch ends with the target's files or where the key changes (files that stay apart, in
    # between, do not end it).
    if(pending AND (source STREQUAL "" OR (NOT member STREQUAL "" AND NOT key STREQUAL pending_key)))
      set(content "// Generated by the build: one translation unit of ${target}'s files.\n")
      foreach(member_path ${pending})
        string(APPEND content "#include \"${member_path}\"\n")
      endforeach()
      file(CONFIGURE OUTPUT ${batch_file} CONTENT "${content}" @ONLY)
      set(pending "")
    endif()
    if(NOT member STREQUAL "")
      if(NOT pending)
        # The batch stands where its first file stood.
        math(EXPR batch "${batch} + 1")
        morvane_batch_name(${batch} name)
        set(batch_file ${batch_dir}/batch_${name}.cpp)
        list(APPEND result ${batch_file})
        set(pending_key "${key}")
      endif()
      list(APPEND pending ${member})
      set_property(GLOBAL PROPERTY "morvane_batch:${target}:${member}" "${batch}")
    elseif(NOT source STREQUAL "")
      list(APPEND result ${source})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES SOURCES "${result}")
endfunction()
