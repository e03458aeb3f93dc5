# Unity builds: the listed libraries, test and benchmark programs compile their .cpp files in
# batches, each batch one translation unit, several times less processor time than one compiler run
# per file (the headers, GoogleTest's among them, are parsed once per batch instead of once per file).
# Names local to a file (constants, helpers, fixtures) must therefore differ across the files of a
# target: the whole-target check below compiles each target's files as one unit, so a clash fails
# it whichever batches the files fall in. A file that cannot share a translation unit (one that
# compiles a third-party implementation in) sets SKIP_UNITY_BUILD_INCLUSION on itself.
# -DMORVANE_UNITY=OFF compiles every file on its own, as does a target left off the lists. The fuzz
# targets make batches of their own (fuzz/CMakeLists.txt: each file's entry point takes its own name).
#
# A file's batch is a bucket chosen by a hash of its file name, out of a fixed number of buckets for
# its target (MORVANE_UNITY_BUCKETS): adding, removing or renaming one file changes its own batch
# only, never brings two other files together. A target that has outgrown its buckets gets more in
# that table, which makes new batches of all its files once.
#
# The batch files are our own rather than CMake's: CMake's include each file by its absolute path,
# so a batch compiled in one clone of the checkout never matches the compiler cache in another
# (a CI run's fresh clone would compile everything again). Ours include each file by its path from
# the checkout's root, found through the root on the include path, which ccache takes as relative
# (CCACHE_BASEDIR): the batch files of two clones are the same, byte for byte.
option(MORVANE_UNITY "Compile the listed libraries, test and benchmark programs as unity builds (batches chosen by file name)" ON)
# The area libraries, then the tools' libraries of several files (tools/**/CMakeLists.txt opt each
# in by its name). app_wiring stays file by file: test programs link some of its files only, and a
# batch would bring in its batch-mates' references to the program's own startup code (app/*.cpp).
set(MORVANE_UNITY_TARGETS world core sprites launcher game ui platform SoundEngine display input Network catalogue interface_windowkit
                          interface_chat interface_social interface_items interface_chests interface_character interface_hud
                          interface_options interface_gm
                          demo_data testserver_script sprite_writer soundgen_synth)
set(MORVANE_UNITY_TESTS Interface game core Network world catalogue launcher sprites platform ui display SoundEngine input)
# The number of batches (buckets) of each target, about one for fifteen files: every batch parses
# the headers again (two test batches compiled as one took a fifth less processor time than apart),
# while more batches only spread a build over more processors. A target not named has one. The
# fuzz targets' set is "fuzz". Change a number only when a target's batches have grown far beyond
# that: every file of the target may move.
set(MORVANE_UNITY_BUCKETS
    interface_chat 1 interface_social 2 interface_items 1 interface_chests 1 interface_character 2 interface_hud 2
    world 3 core 2 sprites 2 launcher 2 game 2 ui 2 platform 1 SoundEngine 1 display 1
    input 1 catalogue 2 interface_windowkit 1 demo_data 3 testserver_script 2 soundgen_synth 1
    test_Interface 5 test_game 3 test_core 2 test_Network 2 test_world 2 test_catalogue 2
    test_launcher 2 test_sprites 2 test_platform 1 test_ui 1 test_display 1 test_SoundEngine 1
    bench_Interface 2 bench_catalogue 1
    fuzz 6)

# The whole-target check (target unity_whole_check, which scripts/test builds in the normal
# build): every unity-built target's files, and the fuzz targets' files, included all in one unit
# and compiled syntax only with the target's own options (cmake/syntax-only), so that any two of a
# target's files with the same file-local name fail it, not only two that share a batch today. The
# targets named here still hold files with the same file-local names: they keep their batches of
# eight files by their place (which compile, as they did before the buckets) and are left out of
# unity_whole_check (their whole_<target> can still be built by name). None does today. Take a
# target off the list once its files' names are apart: it then gets its buckets and the check.
set(MORVANE_WHOLE_CHECK_EXEMPT)
# A gcc build's whole-target checks are compiled by clang when the machine has it: syntax only,
# clang takes a fifth to a half less processor time than gcc over the same unit (the most on the
# large test programs, the larger part of the check's cost), and two files' clashing names fail both
# compilers alike. The options are the target's own; clang passes over the gcc-only warning
# options among them. The files themselves are compiled by the build's own compiler, whose
# warnings they pass in their batches.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  find_program(MORVANE_CLANGXX clang++)
endif()
if(MORVANE_CLANGXX)
  set(_whole_check_clang_default ON)
else()
  set(_whole_check_clang_default OFF)
endif()
option(MORVANE_WHOLE_CHECK_CLANG "Compile a gcc build's whole-target checks with clang" ${_whole_check_clang_default})
set(MORVANE_SYNTAX_ONLY ${PROJECT_SOURCE_DIR}/cmake/syntax-only)
if(MORVANE_WHOLE_CHECK_CLANG AND MORVANE_CLANGXX)
  list(APPEND MORVANE_SYNTAX_ONLY --compiler ${MORVANE_CLANGXX})
endif()
if(NOT TARGET unity_whole_check)
  add_custom_target(unity_whole_check)
endif()

# morvane_unity_bucket(<file> <target> <variable>): the bucket (0, 1, ...) of the file among the
# target's buckets, from its file name alone.
function(morvane_unity_bucket file target variable)
  set(buckets 1)
  list(FIND MORVANE_UNITY_BUCKETS ${target} at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET MORVANE_UNITY_BUCKETS ${at} buckets)
  endif()
  cmake_path(GET file FILENAME name)
  string(MD5 hash "${name}")
  string(SUBSTRING "${hash}" 0 7 hash)
  math(EXPR bucket "0x${hash} % ${buckets}")
  set(${variable} ${bucket} PARENT_SCOPE)
endfunction()

# morvane_batch_name(<bucket> <variable>): the bucket's batch as its file names write it, two digits
# at least and counted from 1 (batch_01.cpp).
function(morvane_batch_name bucket variable)
  math(EXPR number "${bucket} + 1")
  set(name "${number}")
  if(number LESS 10)
    set(name "0${number}")
  endif()
  set(${variable} "${name}" PARENT_SCOPE)
endfunction()

# morvane_whole_check(<name> <content> [<target>]): whole_<name>, the unit <content> (the includes
# of every file of the target) compiled syntax only, with the options, definitions, include folders
# and libraries <target> has, as a part of unity_whole_check unless exempt. Its object file is
# empty: it stands for the check having passed, so that the build repeats it only when one of the
# files changes.
function(morvane_whole_check name content)
  set(target "${ARGN}")
  set(whole_file ${CMAKE_CURRENT_BINARY_DIR}/whole_${name}.cpp)
  file(CONFIGURE OUTPUT ${whole_file} CONTENT "${content}" @ONLY)
  add_library(whole_${name} OBJECT EXCLUDE_FROM_ALL ${whole_file})
  if(target)
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES)
      get_target_property(value ${target} ${property})
      if(value)
        set_property(TARGET whole_${name} PROPERTY ${property} "${value}")
      endif()
    endforeach()
  endif()
  # (Every whole unit is C++: the C launcher stays the plain one.)
  set_target_properties(whole_${name} PROPERTIES
                        CXX_COMPILER_LAUNCHER "${MORVANE_SYNTAX_ONLY}"
                        C_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/syntax-only)
  if(NOT name IN_LIST MORVANE_WHOLE_CHECK_EXEMPT)
    add_dependencies(unity_whole_check whole_${name})
  endif()
endfunction()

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
# run in that order (a suite may span files): a batch keeps its files in their order, and the
# batches link in the order of their first files, so a suite of one file runs its cases in the
# order of its source. A second program of some of test_<area>'s files (tsan_<area>) puts together
# only files that share a batch there: files never compiled together might not build together.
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


# morvane_batch_sources(<target> [<model>]): the target's .cpp files below the checkout's root go
# into batch files in <build folder>/<target>.batches/, batch_<bucket>.cpp including the files of
# that bucket (morvane_unity_bucket) in their order; each batch file takes its place in the target
# where its first file stood. With a model (a target batched before, in the same folder), files go
# together only where they are together in the model's batches, and a file the model lacks is
# compiled on its own; without one, the target's files also make its whole-target check
# (morvane_whole_check) when they make more than one batch. Called at the end of the folder that
# made the target, after every file has been added to it. A batch file is rewritten only when its
# list changes, so a new configure rebuilds nothing.
function(morvane_batch_sources target)
  set(model "${ARGN}")
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.batches)
  set(result "")
  set(keys "")
  set(index 0)
  set(whole "// Generated by the build: every file of ${target} in one unit, for the whole-target check.\n")
  foreach(source ${sources})
    set(member "")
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
    if(member STREQUAL "")
      list(APPEND result ${source})
      continue()
    endif()
    string(APPEND whole "#include \"${member}\"\n")
    # The member's bucket: by its file name, or its batch in the model.
    if(model)
      get_property(key GLOBAL PROPERTY "morvane_batch:${model}:${member}")
      if(key STREQUAL "")
        list(APPEND result ${source})
        continue()
      endif()
    elseif(target IN_LIST MORVANE_WHOLE_CHECK_EXEMPT)
      # Eight at a time by their place, as they compiled before the buckets.
      math(EXPR key "${index} / 8")
      math(EXPR index "${index} + 1")
      set_property(GLOBAL PROPERTY "morvane_batch:${target}:${member}" "${key}")
    else()
      morvane_unity_bucket(${member} ${target} key)
      set_property(GLOBAL PROPERTY "morvane_batch:${target}:${member}" "${key}")
    endif()
    if(NOT key IN_LIST keys)
      # The batch stands where its first file stood.
      list(APPEND keys ${key})
      morvane_batch_name(${key} name)
      list(APPEND result ${batch_dir}/batch_${name}.cpp)
      set(content_${key} "// Generated by the build: one translation unit of ${target}'s files.\n")
    endif()
    string(APPEND content_${key} "#include \"${member}\"\n")
  endforeach()
  foreach(key ${keys})
    morvane_batch_name(${key} name)
    file(CONFIGURE OUTPUT ${batch_dir}/batch_${name}.cpp CONTENT "${content_${key}}" @ONLY)
  endforeach()
  set_target_properties(${target} PROPERTIES SOURCES "${result}")
  # A target of one batch is compiled as one unit by the build itself.
  list(LENGTH keys batches)
  if(NOT model AND batches GREATER 1)
    morvane_whole_check(${target} "${whole}" ${target})
  endif()
endfunction()
