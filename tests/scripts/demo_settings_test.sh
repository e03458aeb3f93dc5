#!/usr/bin/env bash
# The demo's user folder: a new one gets a qyx.ini in which the first start is already past (the
# help book does not open over the town at the first entry); a qyx.ini already there is kept.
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

mkdir -p "$work/old/Quillmont"
printf '[SETTINGS]\nFIRST_TIME_CONNECTION = 1\nLAST_PLAYER = Ann\n' >"$work/old/Quillmont/qyx.ini"
before=$(cat "$work/old/Quillmont/qyx.ini")
seed_demo_settings "$work/old"
[ "$(cat "$work/old/Quillmont/qyx.ini")" = "$before" ] || fail "an existing qyx.ini was changed"

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
