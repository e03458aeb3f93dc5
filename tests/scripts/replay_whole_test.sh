#!/usr/bin/env bash
# The replay line that scripts/test's phase of whole programs prints for a failed run runs the
# program again as the phase ran it: the same folder, arguments and environment (the headless
# drivers, the libraries, the required prerequisites, a user folder under the build folder, never
# the home), so that the seed that failed fails again, from a shell that has none of it. Its user
# folder is its own: what the failed run left in its folder stays as it was. The phase's report of
# the failed run lists its failed cases, and nothing else.
# Usage: replay_whole_test.sh <scripts/common.sh>
set -uo pipefail
common=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A build with one test program: it writes down where and how it runs, and fails under odd seeds.
build="$scratch/build"
mkdir -p "$build/tests/fake" "$scratch/prefix/lib" "$scratch/home"
echo "CMAKE_PREFIX_PATH:UNINITIALIZED=$scratch/prefix" >"$build/CMakeCache.txt"
cat >"$build/tests/fake/test_fake" <<'PROGRAM'
#!/usr/bin/env bash
if [ "$1" = --gtest_list_tests ]; then printf 'Fake.\n  Case  # GetParam() = %s\n' "$RANDOM$RANDOM"; exit 0; fi
seed=${2#--gtest_random_seed=}
{ echo "folder $PWD"; echo "arguments $*"
  for v in SDL_VIDEO_DRIVER SDL_AUDIO_DRIVER MORVANE_REQUIRE_TEST_PREREQUISITES LD_LIBRARY_PATH ASAN_OPTIONS \
           XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME; do echo "$v=${!v-(unset)}"; done
} >"$(dirname "$0")/seen-$seed-$(date +%s%N)"
# What the run leaves in its user folder, as a failed case's settings or logs would be.
stamp=$(date +%s%N)
echo "run $stamp" >"$XDG_DATA_HOME/left-$stamp"
echo "[ RUN      ] Fake.Case"
if [ $((seed % 2)) = 1 ]; then
  # GoogleTest's output of two failed cases, one of them a parameter's whose value ends in ')'.
  echo "[  FAILED  ] Fake.Case (0 ms)"
  echo "[ RUN      ] Each/FakeParam.Case/0"
  echo "[  FAILED  ] Each/FakeParam.Case/0, where GetParam() = (1, 2) (3 ms)"
  printf '[----------] Global test environment tear-down\n[==========] 2 tests from 2 test suites ran. (3 ms total)\n'
  printf '[  PASSED  ] 0 tests.\n[  FAILED  ] 2 tests, listed below:\n[  FAILED  ] Fake.Case\n'
  printf '[  FAILED  ] Each/FakeParam.Case/0, where GetParam() = (1, 2)\n\n 2 FAILED TESTS\n'
  exit 1
fi
echo "[       OK ] Fake.Case (0 ms)"
PROGRAM
chmod +x "$build/tests/fake/test_fake"

# A program's own seed follows from the names of its tests alone, whatever their parameters print.
seeds=$(env -i PATH="$PATH" bash -c 'source "$1" && whole_program_seeds "$2" && whole_program_seeds "$2"' _ "$common" \
        "$build/tests/fake/test_fake")
[ "$(sort -u <<<"$seeds" | wc -l)" = 1 ] || fail "the program's seeds changed from one listing to the next: $seeds"
[[ "$seeds" =~ ^20261217\ [0-9]+$'\n' ]] || fail "not the fixed seed and the program's own: $seeds"

# The phase as scripts/test runs it, in the environment it sets.
out=$(cd "$scratch" && env -i PATH="$PATH" HOME="$scratch/home" JOBS=1 MORVANE_WHOLE_PROGRAM_SEEDS="7 8" bash -c '
  source "$1" && use_test_environment "$2" && run_whole_programs "$3" 60' _ "$common" "$scratch/prefix" "$build")
rc=$?
[ "$rc" != 0 ] || fail "the phase passed a run that failed: $out"
grep -q "^passed: test_fake (seed 8)$" <<<"$out" || fail "seed 8 did not pass: $out"
grep -q "^FAILED: test_fake (seed 7, exit 1)$" <<<"$out" || fail "seed 7 did not fail: $out"
# The report lists the failed cases, each once, and nothing else between its first line and the
# replay line (GoogleTest's count of them is no case).
listed=$(sed -n '/^FAILED: test_fake (seed 7, exit 1)$/,/^-- replay: /p' <<<"$out" | sed '1d;$d')
want=$(printf '%s\n' "[  FAILED  ] Each/FakeParam.Case/0, where GetParam() = (1, 2)" "[  FAILED  ] Fake.Case")
[ "$listed" = "$want" ] || fail "the report does not list the failed cases alone: $(printf '\n%s' "$listed")"
replay=$(sed -n 's/^-- replay: //p' <<<"$out")
[ "$(grep -c . <<<"$replay")" = 1 ] || fail "not one replay line for the one failed run: $out"
first=$(ls "$build/tests/fake"/seen-7-*)
failed_user=$(sed -n 's/^XDG_DATA_HOME=\(.*\)\/data$/\1/p' "$first")
left_before=$(cd "$failed_user" && find . -type f -exec md5sum {} + | sort)

# The line, run by a shell with none of that environment, runs it the same way, and fails again.
(cd "$scratch/home" && env -i PATH="$PATH" HOME="$scratch/home" bash -c "$replay") >"$scratch/replay.out" 2>&1
rc=$?
[ "$rc" = 1 ] || fail "the replay ended with $rc, not the failed run's 1: $(cat "$scratch/replay.out")"
grep -q "^\[  FAILED  \] Fake.Case" "$scratch/replay.out" || fail "the replay did not show the failed case"
second=$(ls "$build/tests/fake"/seen-7-* | grep -v -x -F "$first")
[ -n "$second" ] || fail "the replay did not run the program"
# The same way but for the user folder, which is the replay's own beside the failed run's.
same() { grep -v "^XDG_[A-Z]*_HOME=" "$1"; }
[ -z "$second" ] || diff <(same "$first") <(same "$second") ||
  fail "the replay ran it another way (above: the phase's run, then the replay's)"
grep -q "^XDG_DATA_HOME=$build/user/" "$first" || fail "the phase's run had no user folder under the build folder: $(cat "$first")"
[ -z "$second" ] || grep -q "^XDG_DATA_HOME=$build/user/" "$second" ||
  fail "the replay had no user folder under the build folder: $(cat "$second")"
[ -z "$second" ] || ! grep -q -x -F "XDG_DATA_HOME=$failed_user/data" "$second" ||
  fail "the replay ran in the failed run's user folder"
# What the failed run left in its user folder is there as it left it.
left_after=$(cd "$failed_user" && find . -type f -exec md5sum {} + | sort)
[ -n "$left_before" ] && [ "$left_before" = "$left_after" ] ||
  fail "the replay changed what the failed run left in $failed_user: before: $left_before; after: $left_after"
[ -z "$(ls -A "$scratch/home")" ] || fail "the replay wrote into the home: $(ls -A "$scratch/home")"

[ "$failures" = 0 ] && echo "passed"
exit "$failures"
