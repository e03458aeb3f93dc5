#!/usr/bin/env bash
# The whole program started without a launcher hand-off, under its own Xvfb, in a fresh install
# folder and home, with the test server and its game site on loopback: Play opens the login page,
# which lists the test server from the site; the account and password are typed and Enter asks to
# connect; the rules page opens, its box is ticked and Accept continues the connection; the client
# logs in and reaches the character list. The trace names the server and never holds the password.
#
#   launcher_connect.sh MORVANE TESTSERVER
set -u
MORVANE=$1
TESTSERVER=$2
PASSWORD="e2e-Secret-7fq"
source "$(dirname "${BASH_SOURCE[0]}")/run_support.sh"
report_more() { echo "--- server"; cut -c1-200 "$ROOT/server.out" 2>/dev/null | tail -n 10; }

mkdir -p "$ROOT/install" "$ROOT/home"
cp "$MORVANE" "$ROOT/install/morvane"
# Both languages' rules (the settings start in French).
for lang in EN FR; do
  printf 'Rules of the test run (%s).\nSecond line of the paragraph.\n\nLast paragraph.\n' "$lang" \
    >"$ROOT/install/QYX_EULA_TOS_PRIVACY_$lang.txt"
done

"$TESTSERVER" --port 0 --site --idle-limit 120 --quiet-limit 0 >"$ROOT/server.out" 2>&1 &
EXTRA_PIDS=$!
site_url() { sed -n 's/^testserver site on \(http:\/\/127\.0\.0\.1:[0-9]*\/launcher\/\)$/\1/p' "$ROOT/server.out"; }
has_site() { [ -n "$(site_url)" ]; }
wait_for 10 has_site || fail "the test server did not serve its site"
SITE=$(site_url)
PORT=$(sed -n 's/^testserver listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$ROOT/server.out")

start_xvfb

(
  cd "$ROOT/install" || exit 1
  client_folders "$ROOT/home" "$ROOT/home/.cache"
  unset WAYLAND_DISPLAY SDL_VIDEO_DRIVER
  export SDL_AUDIO_DRIVER=dummy MORVANE_TEST_SITE_URL="$SITE"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
  exec ./morvane
) &
CLIENT_PID=$!

focus() {
  local w
  w=$(window_id)
  [ -n "$w" ] && timeout 5 xdotool windowfocus --sync "$w" 2>/dev/null
}
key() { focus; xdotool key --window "$(window_id)" "$1" 2>/dev/null; sleep 0.3; }
# One character a frame at most: the launcher takes one typed key per frame.
type_text() { focus; xdotool type --delay 400 --window "$(window_id)" "$1" 2>/dev/null; sleep 0.4; }
# Press and release apart, so that the launcher's once-a-frame sampling sees the press (frames of
# a loaded sanitizer build take 100 ms and more), yet within the 250 ms after which it counts as
# held.
click() {
  focus
  # One xdotool run, so that the hold is what it asks for (a process start per step adds to it).
  xdotool mousemove --window "$(window_id)" "$1" "$2" sleep 0.2 mousedown 1 sleep 0.15 mouseup 1 2>/dev/null
  sleep 0.3
}

wait_for 60 has_window || fail "the client's window did not appear"
wait_for 60 traced "built-in launcher: start (menu)" || fail "the built-in launcher did not start"
traced "built-in launcher: game site $SITE" || fail "the launcher does not use the test site"
read -r W H < <(sed -n 's/.*built-in launcher: start (menu), screen \([0-9]*\) x \([0-9]*\).*/\1 \2/p' "$TRACE" | tail -n1)
[ -n "${W:-}" ] && [ -n "${H:-}" ] || fail "the launcher did not trace its screen size"
sleep 1

# Play: the login page, which asks the site for its lists.
for _ in 1 2 3; do
  key Return
  wait_for 5 traced "built-in launcher: page 1" && break
done
traced "built-in launcher: page 1" || fail "Enter on the menu did not open the login page"
wait_for 20 traced "server-list.php ok" || fail "the login page did not get the site's server list"
sleep 1
type_text "demo"
key Tab
type_text "$PASSWORD"
key Return
wait_for 10 traced "built-in launcher: page 3" || fail "connecting did not open the rules page"
sleep 0.5

# The rules page: tick the box, then Accept (the page's layout for the traced screen size).
PW=$((W - 20 < 640 ? W - 20 : 640)); PH=$((H - 20 < 440 ? H - 20 : 440))
PX=$(((W - PW) / 2)); PY=$((((H - PH) / 5) * 2)); [ "$PY" -lt 10 ] && PY=10
BX=$((PX + 26)); BY=$((PY + 50)); BH=$((PH - 150))
# A click the launcher missed is tried again: the box until the trace says it is ticked, then
# Accept until the trace says the rules were accepted.
box_state() { grep -o "built-in launcher: rules box [a-z]*" "$TRACE" 2>/dev/null | tail -n1; }
for _ in $(seq 1 20); do
  [ "$(box_state)" = "built-in launcher: rules box ticked" ] && break
  click $((BX + 5)) $((BY + BH + 14 + 8))
  sleep 1
done
[ "$(box_state)" = "built-in launcher: rules box ticked" ] || fail "the rules box could not be ticked"
for _ in $(seq 1 20); do
  click $((PX + PW / 2 - 150 + 70)) $((BY + BH + 46 + 15))
  wait_for 3 traced "built-in launcher: rules accepted" && break
done
traced "built-in launcher: rules accepted" || fail "the rules could not be accepted"

wait_for 20 traced "built-in launcher: connect" || fail "the launcher did not connect after the rules were accepted"
traced "built-in launcher: server 'Local test server' reads Server Files" || fail "the server choice was not traced"
traced "built-in launcher: connect, server 'Local test server', host 127.0.0.1:$PORT" ||
  fail "the launcher did not hand over the test server"
on_list() { grep -q "front end: screen 10" "$TRACE" 2>/dev/null; }
wait_for 60 on_list || fail "the character list did not come"
grep -qF "$PASSWORD" "$TRACE" && fail "the trace log holds the password"
traced "CRASH exception" && fail "the trace log holds a crash line"

kill -TERM "$CLIENT_PID" 2>/dev/null
wait_for 60 bash -c "! kill -0 $CLIENT_PID 2>/dev/null" || fail "the client did not leave on SIGTERM"
CLIENT_PID=""
grep -qF "$PASSWORD" "$TRACE" && fail "the trace log holds the password"
[ -e "$ROOT/home/.local/share/Quillmont/Logs/crash_log.txt" ] && fail "a crash report was written"
grep -Eq '^ACCEPTED_RULES *= *"?(1|Y|T|true|True)' "$ROOT/home/.local/share/Quillmont/qyx.ini" 2>/dev/null ||
  fail "the accepted rules were not stored"
echo "the launcher listed the site's test server, took the rules and reached the character list"
exit 0
