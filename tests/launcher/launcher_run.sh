#!/usr/bin/env bash
# The whole program started without a launcher hand-off, under its own Xvfb, in a fresh install
# folder and home: the built-in launcher shows its main menu (frames presented), Escape quits it,
# and the client leaves with exit code 0 through the quit path (quit flag, close 0x6969) without a
# crash report and without ever connecting.
#
#   launcher_run.sh MORVANE
set -u
MORVANE=$1
source "$(dirname "${BASH_SOURCE[0]}")/run_support.sh"

mkdir -p "$ROOT/install" "$ROOT/home"
cp "$MORVANE" "$ROOT/install/morvane"

start_xvfb

(
  cd "$ROOT/install" || exit 1
  client_folders "$ROOT/home" "$ROOT/home/.cache"
  unset WAYLAND_DISPLAY SDL_VIDEO_DRIVER
  export SDL_AUDIO_DRIVER=dummy
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
  exec ./morvane
) &
CLIENT_PID=$!

wait_for 60 has_window || fail "the client's window did not appear"
wait_for 60 traced "built-in launcher: start (menu)" || fail "the built-in launcher did not start"
sleep 1
kill -0 "$CLIENT_PID" 2>/dev/null || fail "the client ended on the launcher by itself"
for _ in $(seq 1 6); do
  w=$(window_id)
  [ -n "$w" ] && timeout 5 xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool key --window "$(window_id)" Escape 2>/dev/null
  wait_for 5 traced "built-in launcher: quit" && break
done
traced "built-in launcher: quit" || fail "Escape did not quit the launcher"
wait_for 60 bash -c "! kill -0 $CLIENT_PID 2>/dev/null" || fail "the client did not leave after the launcher quit"
wait "$CLIENT_PID" 2>/dev/null
code=$?
CLIENT_PID=""
[ "$code" = 0 ] || fail "the client left with exit code $code"
traced "login: connecting" && fail "the client connected after the launcher quit"
traced "CRASH exception" && fail "the trace log holds a crash line"
[ -e "$ROOT/home/.local/share/Quillmont/Logs/crash_log.txt" ] && fail "a crash report was written"
echo "the launcher showed and Escape quit it"
exit 0
