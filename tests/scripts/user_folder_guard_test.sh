#!/usr/bin/env bash
# A test program started by hand, without the user folder scripts/test gives it, writes nothing
# into the home, nor into a player's folder anywhere else: its user folder is a temporary one,
# gone when it ends. Only a folder under the build folder is the tests' own.
# Usage: user_folder_guard_test.sh <build folder> <program> <suite that writes the user folder>
#                                  <every test program>...
set -u
build=$1 program=$2 suite=$3
shift 3
scratch=$(mktemp -d)
given=$(mkdir -p "$build/user" && mktemp -d "$build/user/guard-test.XXXXXX")
trap 'rm -rf "$scratch" "$given"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# The home the password file names, which some libraries take whatever HOME says (the graphics
# driver's shader cache): read only, what a run could write there before and after it. What was
# there already, or is there and unchanged, is no fault of the run.
real_home=$(getent passwd "$(id -u)" | cut -d: -f6)
real_home_state() {
  [ -n "$real_home" ] && [ "$real_home" != / ] || return 0
  find "$real_home/.local/share/Quillmont" "$real_home/.cache/mesa_shader_cache" \
    -printf '%p %s %T@\n' 2>/dev/null | sort
}
real_home_before=$(real_home_state)

# Runs a program with HOME in the scratch folder, no XDG variable and temporary files in the
# scratch folder's tmp; its output in $scratch/out.
run_by_hand() {  # <program> <arguments>...
  rm -rf "$scratch/home" "$scratch/tmp" && mkdir -p "$scratch/home" "$scratch/tmp"
  (cd "$(dirname "$1")" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$scratch/home" \
     TMPDIR="$scratch/tmp" "$@") >"$scratch/out" 2>&1
}

# The suite writes the user folder when it is given one under the build folder (else the checks
# below prove nothing), and takes no other.
mkdir -p "$scratch/home" "$given/data" "$given/config" "$given/cache"
(cd "$(dirname "$program")" && XDG_DATA_HOME="$given/data" XDG_CONFIG_HOME="$given/config" \
   XDG_CACHE_HOME="$given/cache" HOME="$scratch/home" "$program" --gtest_filter="$suite.*") \
  >"$scratch/out" 2>&1 || { cat "$scratch/out"; fail "$suite with a user folder given"; }
[ -n "$(find "$given/data" -mindepth 2 -type f)" ] || fail "$suite wrote nothing into the user folder it was given"
! grep -q "the tests' user folder is" "$scratch/out" ||
  fail "$suite moved a user folder under the build folder: $(grep "tests' user folder" "$scratch/out")"

# By hand, the home stays empty and the temporary folder goes at the end.
run_by_hand "$program" --gtest_filter="$suite.*" --gtest_death_test_style=threadsafe ||
  { cat "$scratch/out"; fail "$suite by hand"; }
written=$(cd "$scratch/home" && find . -mindepth 1 | head -n 20)
[ -z "$written" ] || fail "$suite by hand wrote into the home: $written"
left=$(cd "$scratch/tmp" && find . -mindepth 1 -maxdepth 1 -name 'morvane-test-user-*')
[ -z "$left" ] || fail "$suite by hand left its temporary user folder: $left"

# A player's folders, in the home or anywhere else (the user folder given by XDG_DATA_HOME outside
# an empty home), holding the player's settings: the suite leaves them as they were.
for where in "in the home" "outside the home"; do
  rm -rf "$scratch/home" "$scratch/tmp" "$scratch/elsewhere" && mkdir -p "$scratch/home" "$scratch/tmp"
  case "$where" in
    "in the home") data="$scratch/home/.local/share" config="$scratch/home/.config" cache="$scratch/home/.cache" ;;
    *) data="$scratch/elsewhere/data" config="$scratch/elsewhere/config" cache="$scratch/elsewhere/cache" ;;
  esac
  mkdir -p "$data/Quillmont" "$config" "$cache"
  printf '[SETTINGS]\nFIRST_TIME_CONNECTION = 0\nGAME_LANGUAGE = 0\n' >"$data/Quillmont/qyx.ini"
  cp "$data/Quillmont/qyx.ini" "$scratch/qyx.ini.kept"
  (cd "$(dirname "$program")" && env XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$config" XDG_CACHE_HOME="$cache" \
     HOME="$scratch/home" TMPDIR="$scratch/tmp" "$program" --gtest_filter="$suite.*") \
    >"$scratch/out" 2>&1 || { cat "$scratch/out"; fail "$suite with the player's folders $where"; }
  cmp -s "$data/Quillmont/qyx.ini" "$scratch/qyx.ini.kept" ||
    fail "$suite rewrote the player's settings $where: $(cat "$data/Quillmont/qyx.ini")"
  written=$(find "$data" "$config" "$cache" "$scratch/home" -mindepth 1 -not -path "$data/Quillmont" \
              -not -path "$data/Quillmont/qyx.ini" -not -path "$data" -not -path "$config" -not -path "$cache" \
              -not -path "$scratch/home/.local" | head -n 20)
  [ -z "$written" ] || fail "$suite wrote into the player's folders $where: $written"
  grep -q "XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME .*: the tests' user folder is $scratch/tmp/morvane-test-user-" \
    "$scratch/out" || fail "$suite with the player's folders $where took no temporary user folder for them"
done

# Every test program keeps to it, even when its tests write nothing.
for each in "$@"; do
  run_by_hand "$each" --gtest_list_tests || { cat "$scratch/out"; fail "$(basename "$each") --gtest_list_tests"; }
  grep -q "the tests' user folder is $scratch/tmp/morvane-test-user-" "$scratch/out" ||
    fail "$(basename "$each") started by hand took no temporary user folder"
done
# Nor did any of it write into the home the password file names.
real_home_after=$(real_home_state)
[ "$real_home_before" = "$real_home_after" ] ||
  fail "the tests wrote into $real_home: $(diff <(echo "$real_home_before") <(echo "$real_home_after") | head -n 20)"
[ "$failed" = 0 ] && echo "passed"
exit "$failed"
