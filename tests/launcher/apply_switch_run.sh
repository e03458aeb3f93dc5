#!/usr/bin/env bash
# The program started as the administrator copy: it runs one update of the named server folder and
# ends with that run's exit code before any window exists. This build carries no patch key, so the
# run is "not configured" and the code is 1. Usage: apply_switch_run.sh <morvane>
set -euo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/morvane"
export XDG_DATA_HOME="$work/data" SDL_VIDEO_DRIVER=dummy SDL_AUDIO_DRIVER=dummy
mkdir -p "$XDG_DATA_HOME"
set +e
timeout 60 "$work/morvane" --qyx-apply-patch '"Main Server"'
code=$?
set -e
trace="$work/QYX_SDL3_trace.txt"
[ -f "$trace" ] || trace="$XDG_DATA_HOME/Quillmont/QYX_SDL3_trace.txt"
fail() { echo "FAIL: $*"; cat "$trace" 2>/dev/null || true; exit 1; }
[ "$code" -eq 1 ] || fail "exit code $code, expected 1"
grep -q "patch: administrator copy started for server folder 'Main Server'" "$trace" || fail "no start line"
grep -q "patch: not configured (no public key in this build)" "$trace" || fail "no run line"
grep -q "administrator update finished, exit code 1" "$trace" || fail "no end line"
if grep -q "window: " "$trace"; then fail "a window was made"; fi
echo "1 passed, 0 failed"
