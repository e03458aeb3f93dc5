# Read by ctest (through the directory's TEST_INCLUDE_FILES) before it runs anything: registers one
# test per GoogleTest suite of a test program, each running every case of its suite in one process
# (--gtest_filter=<suite>.*). A process per case started thousands of programs, each mapping a
# large binary; a suite's cases run in the order of their source as they do by hand.
#
# Each suite has a user folder of its own (settings, logs, saves), so that what one suite writes
# there, such as the options a launcher page saves, never reaches a suite running beside or after
# it.
#
# Set by the including file: PROGRAM, ENV (the `env` assignments in front of the program),
# USER_DIR (the build's folder of the tests' user folders), WORKING_DIRECTORY, LISTING (where the
# program's list of suites is kept between runs).
if(NOT EXISTS "${PROGRAM}")
  # A program left out of this build (a build of some programs only): named, never run by a label.
  get_filename_component(_name "${PROGRAM}" NAME)
  add_test("${_name}_NOT_BUILT" "${_name}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${LISTING}" OR "${PROGRAM}" IS_NEWER_THAN "${LISTING}")
  execute_process(COMMAND env ${ENV} "XDG_DATA_HOME=${USER_DIR}/data" "XDG_CONFIG_HOME=${USER_DIR}/config"
                          "${PROGRAM}" --gtest_list_tests
                  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                  OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc TIMEOUT 120)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "listing the tests of ${PROGRAM} failed (${_rc}):\n${_out}\n${_err}")
  endif()
  # Suite lines start in the first column and end with '.', a type parameter's comment after it.
  string(REPLACE ";" "\\;" _out "${_out}")
  string(REPLACE "\n" ";" _lines "${_out}")
  set(_suites "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      list(APPEND _suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _suites)
  file(WRITE "${LISTING}" "${_suites}")
endif()
file(READ "${LISTING}" _suites)
foreach(_suite IN LISTS _suites)
  # Suites whose every case is disabled run nothing, as by hand.
  if(_suite MATCHES "^DISABLED_")
    continue()
  endif()
  set(_home "${USER_DIR}/suites/${_suite}")
  file(MAKE_DIRECTORY "${_home}/data" "${_home}/config")
  add_test("${_suite}" env ${ENV} "XDG_DATA_HOME=${_home}/data" "XDG_CONFIG_HOME=${_home}/config" "${PROGRAM}"
           "--gtest_filter=${_suite}.*")
  set_tests_properties("${_suite}" PROPERTIES WORKING_DIRECTORY "${WORKING_DIRECTORY}")
endforeach()
