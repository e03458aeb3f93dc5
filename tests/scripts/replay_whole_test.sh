#!/usr/bin/env bash
# The replay line that scripts/test's phase of whole programs prints for a failed run runs the
# program again as the phase ran it: the same folder, arguments and environment (the headless
# drivers, the libraries, the required prerequisites, a user folder under the build folder, never
# the home), so that the seed that failed fails again, from a shell that has none of it.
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
echo "[ RUN      ] Fake.Case"
if [ $((seed % 2)) = 1 ]; then echo "[  FAILED  ] Fake.Case (0 ms)"; exit 1; fi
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
replay=$(sed -n 's/^-- replay: //p' <<<"$out")
[ "$(grep -c . <<<"$replay")" = 1 ] || fail "not one replay line for the one failed run: $out"
first=$(ls "$build/tests/fake"/seen-7-*)

# The line, run by a shell with none of that environment, runs it the same way, and fails again.
rm -rf "$build/user"
(cd "$scratch/home" && env -i PATH="$PATH" HOME="$scratch/home" bash -c "$replay") >"$scratch/replay.out" 2>&1
rc=$?
[ "$rc" = 1 ] || fail "the replay ended with $rc, not the failed run's 1: $(cat "$scratch/replay.out")"
grep -q "^\[  FAILED  \] Fake.Case" "$scratch/replay.out" || fail "the replay did not show the failed case"
second=$(ls "$build/tests/fake"/seen-7-* | grep -v -x -F "$first")
[ -n "$second" ] || fail "the replay did not run the program"
[ -z "$second" ] || diff "$first" "$second" || fail "the replay ran it another way (above: the phase's run, then the replay's)"
grep -q "^XDG_DATA_HOME=$build/user/" "$first" || fail "the phase's run had no user folder under the build folder: $(cat "$first")"
[ -z "$(ls -A "$scratch/home")" ] || fail "the replay wrote into the home: $(ls -A "$scratch/home")"

[ "$failures" = 0 ] && echo "passed"
exit "$failures"
