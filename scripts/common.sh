# Shared by scripts/test and scripts/run: runs the setup script and configures a build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc)}"
# ccache (when the build finds it) takes paths below the checkout as relative and leaves the build
# folder out of its hash: a second clone on the same machine, such as a CI run's, reuses what the
# first one compiled. (Only the debugger's compile folder of a reused object names the other clone.)
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# Runs the setup script, its lines going to standard error as they come (through the descriptor
# itself: reopening /dev/stderr would truncate a log file it is redirected to), and answers the
# prefix from its last line.
deps_prefix() {
  local out
  out=$("$ROOT/scripts/setup" | { last=""; while IFS= read -r line; do printf '%s\n' "$line" >&2; last=$line; done
                                  printf '%s\n' "$last"; })
  case "$out" in DEPS_PREFIX=*) echo "${out#DEPS_PREFIX=}" ;; *) echo "setup failed" >&2; return 1 ;; esac
}

# The user folder of runs and tests: never the real home's. Settings, logs, saves and screenshots
# go to "$XDG_DATA_HOME/Quillmont"; caches and configuration of libraries stay under build/ too.
use_own_user_folder() {  # <folder>
  export XDG_DATA_HOME="$1/data" XDG_CACHE_HOME="$1/cache" XDG_CONFIG_HOME="$1/config"
  mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"
}

# The environment of every test run (scripts/test, scripts/replay-whole): the dependencies'
# libraries, SDL's headless drivers, the sanitizers' options, and a missing test prerequisite
# (fonts, Xvfb, libX11, xdotool, which scripts/setup installed) failing its test instead of
# skipping it (tests/Prerequisites.h; the CMake checks of tests/).
use_test_environment() {  # <dependencies' prefix>
  export LD_LIBRARY_PATH="$1/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  export SDL_VIDEO_DRIVER=dummy SDL_AUDIO_DRIVER=dummy
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
  export TSAN_OPTIONS="second_deadlock_stack=1"
  export MORVANE_REQUIRE_TEST_PREREQUISITES=1
}

# --- Each test program of a build whole (scripts/test's phase, scripts/replay-whole): every case
# in one process, its suites and cases shuffled (ctest runs a suite a process, which hides a suite
# that reads what another left, or leaves what another reads).
# The seeds of a program: a fixed one, and the program's own, taken from its list of tests (the
# first eight hex digits of its hash, folded into 1 to 99999, the seeds GoogleTest takes). The
# order of a shuffled run follows from the seed and the list alone: while a program's tests stay
# the same, its runs keep their order, and a change that touches no test (a comment, a page of the
# docs) cannot turn them red; a test added, renamed or removed gives the program a new seed, and
# so new neighbours to every case. MORVANE_WHOLE_PROGRAM_SEEDS, when set, gives the seeds of
# every program instead (a failed run's seed, to run it again the same way).
WHOLE_PROGRAM_FIXED_SEED=20261217
program_seed() {  # <program>
  local list hash
  list=$(cd "$(dirname "$1")" && "$1" --gtest_list_tests 2>/dev/null) || return 1
  # The names only: a parameter's comment after them ("# GetParam() = ...") may print addresses.
  hash=$(printf '%s\n' "$list" | sed 's/ *#.*$//' | sha256sum)
  echo $(( (16#${hash:0:8} % 99999) + 1 ))
}
whole_program_seeds() {  # <program>
  echo "${MORVANE_WHOLE_PROGRAM_SEEDS:-$WHOLE_PROGRAM_FIXED_SEED $(program_seed "$1")}"
}
# Programs whose suites do not stand alone yet (a case there still reads what another suite left):
# named, and left out until they do.
WHOLE_PROGRAM_PENDING=""

# The user folder and the output of one run: whole-programs/<program>-<seed>.log in the build
# folder, and user/whole-programs/<program>-<seed> there.
whole_run_user() { echo "$1/user/whole-programs/$(basename "$2")-$3"; }  # <build dir> <program> <seed>
# A replay's user folder: one of its own beside the failed run's, which keeps what that run left.
whole_replay_user() { echo "$(whole_run_user "$@").replay"; }  # <build dir> <program> <seed>
# One run of a program whole with a seed, from the program's folder, in a fresh user folder (the
# run's, or the one given), its output in a file. Answers the program's exit status (124: it
# outlasted the limit). scripts/test and scripts/replay-whole both run a program through this
# alone, in use_test_environment.
run_program_whole() {  # <build dir> <program> <seed> <log file> <time limit, seconds> [<user folder>]
  local user=${6:-}
  [ -n "$user" ] || user=$(whole_run_user "$1" "$2" "$3")
  rm -rf "$user" && mkdir -p "$user/data" "$user/config" "$user/cache" || return
  (cd "$(dirname "$2")" && XDG_DATA_HOME="$user/data" XDG_CONFIG_HOME="$user/config" XDG_CACHE_HOME="$user/cache" \
     timeout "$5" "$2" --gtest_shuffle --gtest_random_seed="$3" >"$4" 2>&1)
}
# What a failed run says: its seed, its failed cases, the command that replays it and the end of
# its output. A case is named by GoogleTest's line of its end and again in the closing list, each
# time after "[  FAILED  ]", the first time with its time (" (12 ms)"); the list's heading there
# ("[  FAILED  ] 2 tests, listed below:") starts with a number, which no suite's name does.
report_whole_run() {  # <build dir> <program> <seed> <exit status> <log file> <time limit>
  local name
  name=$(basename "$2")
  if [ "$4" = 124 ]; then echo "TIMED OUT after $6 s: $name (seed $3)"; else echo "FAILED: $name (seed $3, exit $4)"; fi
  grep "^\[  FAILED  \] [A-Za-z_]" "$5" | sed 's/ ([0-9]* ms)$//' | sort -u
  printf -- '-- replay: %q %q %q %q\n' "$ROOT/scripts/replay-whole" "$2" "$3" "$1"
  echo "-- the end of $5:"
  tail -n 20 "$5"
}

# Every test program of a build whole, once with each of its seeds. The programs run side by
# side, each program's runs one after the other (some of its cases write to the build folder: a
# test server's log, the golden frames, which two runs of it side by side would share); a failing
# run is reported (report_whole_run). Exits non-zero when one fails or outlasts the timeout.
run_whole_programs() {  # <build dir> <timeout>
  local dir=$1 out="$1/whole-programs" name
  rm -rf "$out" "$dir/user/whole-programs" && mkdir -p "$out"
  for name in $WHOLE_PROGRAM_PENDING; do echo "not run whole yet: $name"; done
  export -f program_seed whole_program_seeds whole_run_user run_program_whole report_whole_run
  export ROOT WHOLE_PROGRAM_FIXED_SEED
  find "$dir/tests" -mindepth 2 -maxdepth 2 -type f -name 'test_*' -perm -u+x | sort |
    grep -v -x -F -f <(for name in $WHOLE_PROGRAM_PENDING; do echo "$dir/tests/${name#test_}/$name"; done; echo /) |
    xargs -r -P "$JOBS" -I{} bash -c '
      dir=$1 program=$2 limit=$3 name=$(basename "$2") failed=0
      seeds=$(whole_program_seeds "$program") || { echo "FAILED: $name: its tests could not be listed"; exit 1; }
      for seed in $seeds; do
        log="$dir/whole-programs/$name-$seed.log"
        run_program_whole "$dir" "$program" "$seed" "$log" "$limit"
        rc=$?
        if [ "$rc" = 0 ]; then echo "passed: $name (seed $seed)"; continue; fi
        failed=1
        # One block a run, written at once: the programs end side by side.
        report=$(report_whole_run "$dir" "$program" "$seed" "$rc" "$log" "$limit" 2>&1)
        printf "%s\n" "$report"
      done
      exit "$failed"' _ "$dir" {} "$2"
}

# The demo's settings in a user folder that has none yet: the demo character is a returning
# player's, so the first start does not open the help book over the town (F1 opens it), and the
# language is English, the language of the stand-in texts (without the setting the client speaks
# French: the launcher's rules page and the characters' farewells). A qyx.ini already there is
# left as it is, except that one naming no language gets English in its SETTINGS section.
seed_demo_settings() {  # <data folder (XDG_DATA_HOME)>
  local folder="$1/Quillmont" ini
  ini="$folder/qyx.ini"
  if [ ! -e "$ini" ]; then
    mkdir -p "$folder"
    printf '[SETTINGS]\nFIRST_TIME_CONNECTION = 0\nGAME_LANGUAGE = 0\n' >"$ini"
    return 0
  fi
  # The key as the client reads it: in SETTINGS, blanks around the name and the section trimmed.
  awk '/^[ \t]*\[.*\][ \t]*$/ { gsub(/^[ \t]*\[[ \t]*|[ \t]*\][ \t]*$/, ""); section = $0; next }
       section == "SETTINGS" && /^[ \t]*GAME_LANGUAGE[ \t]*=/ { found = 1 }
       END { exit !found }' "$ini" && return 0
  local updated="$ini.demo-settings"
  awk 'BEGIN { done = 0 }
       { print }
       !done && /^[ \t]*\[[ \t]*SETTINGS[ \t]*\][ \t]*$/ { print "GAME_LANGUAGE = 0"; done = 1 }
       END { if (!done) { print "[SETTINGS]"; print "GAME_LANGUAGE = 0" } }' "$ini" >"$updated" &&
    mv "$updated" "$ini"
}

# configure <build-dir> <cmake args...>
configure() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_PREFIX_PATH="$DEPS_PREFIX" "$@" >/dev/null
}

# Configures the build of a preset of CMakePresets.json (build/<preset>, except sanitize-gcc:
# build/sanitize), with the dependencies' prefix from the set-up. Extra cmake arguments may follow.
configure_preset() {  # <preset> [cmake args...]
  local preset="$1"; shift
  (cd "$ROOT" && MORVANE_DEPS_PREFIX="$DEPS_PREFIX" cmake --preset "$preset" "$@" >/dev/null)
}

# --- The client's character screens, passed with Enter presses (xdotool) under Xvfb: used by
# scripts/run and scripts/soak. These read CLIENT_PID (the client), TRACE (its trace log) and
# TRACE_FROM (the byte of the trace log where this run begins: the log grows across runs).
screen_name() {
  case "$1" in
    3) echo "the introduction page" ;; 5) echo "the menu" ;; 10) echo "the character list" ;;
    14) echo "an error page" ;; 15) echo "the message page" ;; 17) echo "the character list (opening)" ;;
    18) echo "the version page" ;; 22) echo "the connection-lost page" ;; 25) echo "the world (entering)" ;;
    "") echo "no character screen yet (login or loading)" ;; *) echo "character screen $1" ;;
  esac
}
run_trace() { tail -c +"$TRACE_FROM" "$TRACE" 2>/dev/null || true; }
screen_now() { run_trace | sed -n 's/.*front end: screen \([0-9]*\).*/\1/p' | tail -n1; }
on_screen() { [ "$(screen_now)" = "$1" ]; }
in_world() { run_trace | grep -q "game: in the world"; }
any_screen() { [ -n "$(screen_now)" ]; }
# The client's mapped window (its title and its process), asked anew each time: the client
# replaces its first window while it starts.
client_window() { xdotool search --all --onlyvisible --pid "$CLIENT_PID" --name "^Morvane" 2>/dev/null | tail -n1 || true; }
# Waits up to $1 seconds for the command in the other arguments; 2 when the client has ended.
wait_until() {
  local end=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $end ]; do
    kill -0 "$CLIENT_PID" 2>/dev/null || return 2
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
# The client's window holds the focus (given to it when it does not).
focused() {
  local w
  w=$(client_window)
  [ -n "$w" ] || return 1
  timeout 5 xdotool windowfocus --sync "$w" 2>/dev/null || true
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ]
}
# screens_fail <who> <what went wrong> <status of the wait: 2 when the client ended>: says what
# went wrong and answers 1, or 2 when the client ended.
screens_fail() {
  if [ "${3:-1}" = 2 ]; then
    echo "$1: the client ended while the character screens were being passed" >&2
    return 2
  fi
  echo "$1: $2; the client is on $(screen_name "$(screen_now)")" >&2
  [ -n "$(client_window)" ] || echo "$1: the client has no mapped window" >&2
  return 1
}
# press_enter <who> <screen now> <test for the next screen> <what comes>: Enter, until the next
# screen comes (three presses at most: a press that came before the screen took keys is sent again).
press_enter() {
  local who=$1 now=$2 next=$3 what=$4 r
  for _ in 1 2 3; do
    wait_until 20 focused || { r=$?; screens_fail "$who" "the client's window did not take the focus on $(screen_name "$now")" $r; return; }
    on_screen "$now" || break
    xdotool key Return 2>/dev/null || true
    r=0
    wait_until 10 $next || r=$?
    [ "$r" = 0 ] && return 0
    [ "$r" = 2 ] && { screens_fail "$who" "" 2; return; }
  done
  wait_until 20 $next || { r=$?; screens_fail "$who" "$what did not come after Enter on $(screen_name "$now")" $r; return; }
}
# pass_character_screens <who>: from the start to the world (the message page unless the
# settings skip it, the menu, the character list, the first character). 0 in the world; 1 (said
# on standard error) when a screen did not come; 2 when the client ended.
pass_character_screens() {
  local who=$1 r
  wait_until 90 any_screen || { r=$?; screens_fail "$who" "the character screens did not come" $r; return; }
  if on_screen 15; then
    press_enter "$who" 15 "on_screen 5" "the menu" || return
    press_enter "$who" 5 "on_screen 10" "the character list" || return
  fi
  wait_until 20 on_screen 10 || { r=$?; screens_fail "$who" "the character list did not come" $r; return; }
  press_enter "$who" 10 in_world "the world"
}
