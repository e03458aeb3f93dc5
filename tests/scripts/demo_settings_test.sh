#!/usr/bin/env bash
# The demo's user folder: a new one gets a qyx.ini in which the first start is already past (the
# help book does not open over the town at the first entry) and the language is English, the
# language of the stand-in texts; a qyx.ini already there is kept, and only gets the language when
# it names none (a folder without it would show the French rules page and farewells).
set -uo pipefail
common="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=/dev/null
source "$common" || exit 1
set +e
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

seed_demo_settings "$work/new"
ini="$work/new/Quillmont/qyx.ini"
[ -f "$ini" ] || fail "no qyx.ini in a new folder"
grep -q '^\[SETTINGS\]$' "$ini" || fail "no SETTINGS section: $(cat "$ini" 2>/dev/null)"
grep -Eq '^FIRST_TIME_CONNECTION *= *0$' "$ini" || fail "the first start is not past: $(cat "$ini" 2>/dev/null)"
grep -Eq '^GAME_LANGUAGE *= *0$' "$ini" || fail "the language is not English: $(cat "$ini" 2>/dev/null)"

mkdir -p "$work/old/Quillmont"
printf '[SETTINGS]\nFIRST_TIME_CONNECTION = 1\nLAST_PLAYER = Ann\n' >"$work/old/Quillmont/qyx.ini"
seed_demo_settings "$work/old"
[ "$(cat "$work/old/Quillmont/qyx.ini")" = $'[SETTINGS]\nGAME_LANGUAGE = 0\nFIRST_TIME_CONNECTION = 1\nLAST_PLAYER = Ann' ] ||
  fail "an existing qyx.ini without a language did not get English, or lost a line: $(cat "$work/old/Quillmont/qyx.ini")"

# A language already chosen (the launcher's options write it) is kept, and so is every other line.
mkdir -p "$work/chosen/Quillmont"
printf '[WINDOW]\nX = 3\n[SETTINGS]\nGAME_LANGUAGE = 2\nFIRST_TIME_CONNECTION = 1\n' >"$work/chosen/Quillmont/qyx.ini"
before=$(cat "$work/chosen/Quillmont/qyx.ini")
seed_demo_settings "$work/chosen"
[ "$(cat "$work/chosen/Quillmont/qyx.ini")" = "$before" ] || fail "a chosen language was changed: $(cat "$work/chosen/Quillmont/qyx.ini")"

# The language goes into the SETTINGS section, wherever that stands; a file without the section gets it.
mkdir -p "$work/later/Quillmont"
printf '[SETTINGS]\nLAST_PLAYER = Ann\n[MACROS]\nINVENTORY_KEY = I\n' >"$work/later/Quillmont/qyx.ini"
seed_demo_settings "$work/later"
expected=$'[SETTINGS]\nGAME_LANGUAGE = 0\nLAST_PLAYER = Ann\n[MACROS]\nINVENTORY_KEY = I'
[ "$(cat "$work/later/Quillmont/qyx.ini")" = "$expected" ] || fail "the language is not in SETTINGS: $(cat "$work/later/Quillmont/qyx.ini")"
mkdir -p "$work/other/Quillmont"
printf '[MACROS]\nINVENTORY_KEY = I\n' >"$work/other/Quillmont/qyx.ini"
seed_demo_settings "$work/other"
expected=$'[MACROS]\nINVENTORY_KEY = I\n[SETTINGS]\nGAME_LANGUAGE = 0'
[ "$(cat "$work/other/Quillmont/qyx.ini")" = "$expected" ] || fail "no SETTINGS section was added: $(cat "$work/other/Quillmont/qyx.ini")"

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
