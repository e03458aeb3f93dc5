#!/usr/bin/env bash
# A test program started by hand, without the user folder scripts/test gives it, writes nothing
# into the home: its user folder is a temporary one, gone when it ends.
# Usage: user_folder_guard_test.sh <program> <suite that writes the user folder> <every test program>...
set -u
program=$1 suite=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# Runs a program with HOME in the scratch folder, no XDG variable and temporary files in the
# scratch folder's tmp; its output in $scratch/out.
run_by_hand() {  # <program> <arguments>...
  rm -rf "$scratch/home" "$scratch/tmp" && mkdir -p "$scratch/home" "$scratch/tmp"
  (cd "$(dirname "$1")" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$scratch/home" \
     TMPDIR="$scratch/tmp" "$@") >"$scratch/out" 2>&1
}

# The suite writes the user folder when it is given one (else the check below proves nothing).
mkdir -p "$scratch/home" "$scratch/given/data" "$scratch/given/config" "$scratch/given/cache"
(cd "$(dirname "$program")" && XDG_DATA_HOME="$scratch/given/data" XDG_CONFIG_HOME="$scratch/given/config" \
   XDG_CACHE_HOME="$scratch/given/cache" HOME="$scratch/home" "$program" --gtest_filter="$suite.*") \
  >"$scratch/out" 2>&1 || { cat "$scratch/out"; fail "$suite with a user folder given"; }
[ -n "$(find "$scratch/given/data" -mindepth 2 -type f)" ] || fail "$suite wrote nothing into the user folder it was given"

# By hand, the home stays empty and the temporary folder goes at the end.
run_by_hand "$program" --gtest_filter="$suite.*" --gtest_death_test_style=threadsafe ||
  { cat "$scratch/out"; fail "$suite by hand"; }
written=$(cd "$scratch/home" && find . -mindepth 1 | head -n 20)
[ -z "$written" ] || fail "$suite by hand wrote into the home: $written"
left=$(cd "$scratch/tmp" && find . -mindepth 1 -maxdepth 1 -name 'morvane-test-user-*')
[ -z "$left" ] || fail "$suite by hand left its temporary user folder: $left"

# A folder in the home is the real home's too; one under the build folder or outside the home is
# kept as given.
rm -rf "$scratch/home" "$scratch/tmp" && mkdir -p "$scratch/home/.local/share" "$scratch/tmp" "$scratch/elsewhere"
(cd "$(dirname "$program")" && env XDG_DATA_HOME="$scratch/home/.local/share" XDG_CONFIG_HOME="$scratch/elsewhere" \
   XDG_CACHE_HOME="$scratch/elsewhere" HOME="$scratch/home" TMPDIR="$scratch/tmp" "$program" --gtest_filter="$suite.*") \
  >"$scratch/out" 2>&1 || { cat "$scratch/out"; fail "$suite with XDG_DATA_HOME in the home"; }
written=$(cd "$scratch/home" && find . -mindepth 1 -not -path ./.local -not -path ./.local/share | head -n 20)
[ -z "$written" ] || fail "$suite with XDG_DATA_HOME in the home wrote there: $written"
grep -q "XDG_DATA_HOME unset or in the home" "$scratch/out" || fail "no temporary user folder for XDG_DATA_HOME in the home"
! grep -q "XDG_CONFIG_HOME" "$scratch/out" || fail "XDG_CONFIG_HOME outside the home was moved"

# Every test program keeps to it, even when its tests write nothing.
for each in "$@"; do
  run_by_hand "$each" --gtest_list_tests || { cat "$scratch/out"; fail "$(basename "$each") --gtest_list_tests"; }
  grep -q "the tests' user folder is $scratch/tmp/morvane-test-user-" "$scratch/out" ||
    fail "$(basename "$each") started by hand took no temporary user folder"
done
[ "$failed" = 0 ] && echo "passed"
exit "$failed"
