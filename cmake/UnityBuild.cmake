# Unity builds: the libraries listed here compile their .cpp files eight at a time as one
# translation unit, several times less processor time than one compiler run per file (headers
# parsed once per batch instead of once per file). A file that cannot share a translation unit
# (one that compiles a third-party implementation in) sets SKIP_UNITY_BUILD_INCLUSION.
# -DMORVANE_UNITY=OFF compiles every file on its own, as does a library left off the list.
option(MORVANE_UNITY "Compile the listed libraries as unity builds (batches of 8 files)" ON)
set(MORVANE_UNITY_TARGETS Interface world core sprites launcher game ui platform SoundEngine display input Network catalogue interface_windowkit interface_options interface_gm)
# app_wiring stays file by file: test programs link some of its files only, and a batch would
# bring in its batch-mates' references to the program's own startup code (app/*.cpp).

# morvane_unity_build(<target>): a unity build for the target if it is listed above.
function(morvane_unity_build target)
  if(MORVANE_UNITY AND target IN_LIST MORVANE_UNITY_TARGETS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()
