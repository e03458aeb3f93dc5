#!/usr/bin/env bash
# The fork check over a scratch tree: an unreviewed fork in a test, a benchmark or a fuzz target
# fails it by name, a reviewed one passes, an entry whose fork is gone fails it, and a comment
# that only speaks of fork() is no call. Then the repository's own tree passes.
# Usage: check_forks_test.sh <scripts/check-forks>
set -uo pipefail
check="$1"
source "$(dirname "${BASH_SOURCE[0]}")/outcome.sh"
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tests/area" "$scratch/bench/area" "$scratch/fuzz"

printf 'int Probe() {\n    // fork() here would copy one thread only\n    return 0;\n}\n' >"$scratch/tests/area/QuietTest.cpp"
out=$("$check" "$scratch" 2>&1); expect_outcome "no fork" $? "$out" 0 "every fork"

printf 'void Measure() {\n    const pid_t child = ::fork();\n}\n' >"$scratch/bench/area/MeasureBench.cpp"
out=$("$check" "$scratch" 2>&1)
expect_outcome "a benchmark's fork" $? "$out" 1 "bench/area/MeasureBench.cpp: const pid_t child = ::fork();"
printf 'int x = vfork ();\n' >"$scratch/fuzz/Target.cc"
out=$("$check" "$scratch" 2>&1); expect_outcome "a fuzz target's vfork" $? "$out" 1 "fuzz/Target.cc: int x = vfork ();"

printf '# sound: no thread runs there\nbench/area/MeasureBench.cpp:   const pid_t child = ::fork();\nfuzz/Target.cc: int x = vfork ();\n' \
  >"$scratch/tests/reviewed-forks.txt"
out=$("$check" "$scratch" 2>&1); expect_outcome "reviewed" $? "$out" 0 "every fork" "no one reviewed"

printf 'void Measure() {}\n' >"$scratch/bench/area/MeasureBench.cpp"
out=$("$check" "$scratch" 2>&1)
expect_outcome "a stale entry" $? "$out" 1 "no longer there:
  bench/area/MeasureBench.cpp: const pid_t child = ::fork();"

root=$(cd "$(dirname "$check")/.." && pwd)
out=$("$check" "$root" 2>&1); expect_outcome "the repository" $? "$out" 0 "every fork"

[ "$failures" = 0 ] && echo "check-forks: all cases passed"
exit $((failures > 0))
