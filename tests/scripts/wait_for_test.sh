#!/usr/bin/env bash
# The whole-program runs' wait (wait_for of tests/waits.sh) on a clock the test
# moves: a 5 s wait begun late in a second (7.9 s) still tries its command at 12.9 s and gives up
# then, and a command that turns true before the end ends the wait at once.
# Usage: wait_for_test.sh <tests/waits.sh>
set -uo pipefail
source "$1"
source "$(dirname "${BASH_SOURCE[0]}")/outcome.sh"
failures=0

fake_us=0
wait_clock_us() { now_us=$fake_us; }
wait_pause() { fake_us=$((fake_us + 200000)); }
tries=()
never() { tries+=("$fake_us"); return 1; }
after_12_8() { tries+=("$fake_us"); [ "$fake_us" -ge 12800000 ]; }

fake_us=7900000 tries=()
wait_for 5 never; rc=$?
last=${tries[-1]:-none}
expect_outcome "a wait begun at 7.9 s gives up" "$rc" "last try at $last" 1 ""
if [ "$last" = none ] || [ "$last" -lt 12900000 ] || [ "$last" -gt 13100000 ]; then
  echo "FAILED a 5 s wait begun at 7.9 s: its last try was at ${last} us, not from 12.9 s to 13.1 s"
  failures=$((failures + 1))
fi

fake_us=7900000 tries=()
wait_for 5 after_12_8; rc=$?
expect_outcome "a command true at 12.8 s" "$rc" "ended at ${tries[-1]:-none}" 0 "ended at 12900000"

[ "$failures" = 0 ] && echo "wait_for: all cases passed"
exit $((failures > 0))
