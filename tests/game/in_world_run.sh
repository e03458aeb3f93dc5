#!/usr/bin/env bash
# The whole program against the local test server: a copy of the client in a fresh install folder
# and home, under its own Xvfb, logs in through the launcher hand-off, passes the character screens
# with Enter presses, enters the world and stays there. It must present frames from the world and
# keep its connection alive (keep-alive requests 10) for 10 seconds, then leave on a termination
# signal.
#
#   in_world_run.sh MORVANE TESTSERVER HANDOFF
set -u
MORVANE=$1
TESTSERVER=$2
HANDOFF_TOOL=$3
IN_WORLD_SECONDS=${IN_WORLD_SECONDS:-12}

ROOT=$(mktemp -d "${TMPDIR:-/tmp}/morvane_in_world.XXXXXX")
SERVER_PID=""
XVFB_PID=""
CLIENT_PID=""
cleanup() {
  for pid in "$CLIENT_PID" "$SERVER_PID" "$XVFB_PID"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$ROOT"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- test server log"; cat "$ROOT/server.err" 2>/dev/null | tail -n 40
  echo "--- client trace"; grep -v "text: '" "$ROOT/install/QYX_SDL3_trace.txt" 2>/dev/null | tail -n 40 | cut -c1-220
  exit 1
}
# Waits up to $1 seconds for the command in the remaining arguments to succeed.
wait_for() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
server_saw() { grep -q "^testserver: message $1\$" "$ROOT/server.err"; }
count_after_enter() {  # keep-alives received after the enter-game request 13
  sed -n '/^testserver: message 13$/,$p' "$ROOT/server.err" | grep -c "^testserver: message 10$"
}
perf_lines() { grep -c "perf [0-9.]*s: [1-9][0-9]* frames" "$ROOT/install/QYX_SDL3_trace.txt" 2>/dev/null; }

mkdir -p "$ROOT/install" "$ROOT/home"
cp "$MORVANE" "$ROOT/install/morvane"

"$TESTSERVER" --port 0 --idle-limit 30 --time-limit 120 >"$ROOT/server.out" 2>"$ROOT/server.err" &
SERVER_PID=$!
wait_for 10 grep -q "listening on 127.0.0.1:" "$ROOT/server.out" || fail "the test server did not start"
PORT=$(sed -n 's/^testserver listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$ROOT/server.out")
HANDOFF=$(MORVANE_HANDOFF_PASSWORD=demo "$HANDOFF_TOOL" --host 127.0.0.1 --port "$PORT" --account demo)

# A display of our own.
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  if wait_for 10 test -e "/tmp/.X11-unix/X$n"; then
    export DISPLAY=":$n"
    break
  fi
  kill "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
done
[ -n "$XVFB_PID" ] || fail "no Xvfb display could be started"

(
  cd "$ROOT/install" || exit 1
  export HOME="$ROOT/home"
  unset XDG_DATA_HOME WAYLAND_DISPLAY SDL_VIDEO_DRIVER
  export SDL_AUDIO_DRIVER=dummy
  exec ./morvane "$HANDOFF"
) &
CLIENT_PID=$!

# The client's mapped window, asked anew at each use: a window made and dropped while the display
# starts must not be the one we talk to.
window_id() { xdotool search --onlyvisible --name "^Morvane" 2>/dev/null | tail -n1; }
has_window() { [ -n "$(window_id)" ]; }
geometry() {
  local w
  w=$(window_id)
  [ -n "$w" ] && xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9-]+$' >"$ROOT/geometry" &&
    [ "$(wc -l <"$ROOT/geometry")" -eq 4 ]
}
wait_for 30 has_window || fail "the client's window did not appear"
wait_for 60 server_saw 99 || fail "the client did not log in (request 99)"
# The display started at the client size the window was given, and the whole window lies on the
# screen (its last rows hold the legal line).
trace="$ROOT/install/QYX_SDL3_trace.txt"
client=$(sed -n 's/.*window: client \([0-9]*x[0-9]*\).*/\1/p' "$trace" | head -n1)
started=$(sed -n 's/.*SetCooperativeLevel: starting SDL3 on client window \([0-9]*x[0-9]*\).*/\1/p' "$trace" | head -n1)
[ -n "$client" ] && [ "$client" = "$started" ] || fail "the display started at ${started:-?}, the window's client size is ${client:-?}"
wait_for 10 geometry || fail "the client's window geometry could not be read"
X=0 Y=0 WIDTH=0 HEIGHT=0
# shellcheck disable=SC1091
. "$ROOT/geometry"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ] ||
  fail "the window ${WIDTH}x${HEIGHT} at $X,$Y does not fit the 1280x1024 screen"
# The message page, the menu, then the first character: Enter until the enter-game request comes.
for _ in $(seq 1 15); do
  server_saw 13 && break
  kill -0 "$CLIENT_PID" 2>/dev/null || fail "the client ended on the character screens"
  xdotool key --window "$(window_id)" Return 2>/dev/null
  wait_for 2 server_saw 13
done
server_saw 26 || fail "the client never asked for the character list (request 26)"
server_saw 13 || fail "no character was chosen (request 13 never came)"
wait_for 30 server_saw 60 || fail "the client did not finish entering the world (request 60)"

perf_at_entry=$(perf_lines)
sleep "$IN_WORLD_SECONDS"
kill -0 "$CLIENT_PID" 2>/dev/null || fail "the client ended while in the world"
kill -0 "$SERVER_PID" 2>/dev/null || fail "the test server stopped while the client was in the world"
alive=$(count_after_enter)
[ "$alive" -ge 3 ] || fail "only $alive keep-alive requests in ${IN_WORLD_SECONDS} s in the world"
perf_now=$(perf_lines)
[ $((perf_now - perf_at_entry)) -ge 2 ] || fail "no frames were presented in the world (perf lines $perf_at_entry -> $perf_now)"

kill -TERM "$CLIENT_PID"
if ! wait_for 20 bash -c "! kill -0 $CLIENT_PID 2>/dev/null"; then
  fail "the client did not leave within 20 s of a termination signal"
fi
wait "$CLIENT_PID" 2>/dev/null
CLIENT_PID=""
echo "in world for ${IN_WORLD_SECONDS} s: $alive keep-alives, $((perf_now - perf_at_entry)) statistics periods with frames"
