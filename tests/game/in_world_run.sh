#!/usr/bin/env bash
# The whole program against the local test server: a copy of the client in a fresh install folder
# and home, under its own Xvfb, logs in through the launcher hand-off and passes the character
# screens with Enter presses. Then, by MODE:
#   world          (the default) enters the world and stays there: it must present frames from the
#                  world and keep its connection alive (keep-alive requests 10) for 10 seconds; a
#                  close request of its window then asks the player and leaves nothing (no logout);
#                  then it must leave on a termination signal with a logout that reaches the
#                  server, exit code 0;
#   display-lost   enters the world, then the X server is killed under it: the client leaves with
#                  exit code 0;
#   walking-keys   enters the world; Insert's auto-walk goes on walking after the arrow is let go,
#                  until Insert again; keypad 8 walks while NumLock is off, not while it is on;
#   character-list stays on the character list (CHARACTER_LIST_SECONDS, default 20: longer than
#                  the test server's idle limit, 12 s in this mode from the client's first
#                  message, and four times the client's 3 s keep-alive) without being
#                  disconnected, then is closed there: the test server stops by its quiet limit
#                  (4.5 s after the client's last message), not by its idle limit.
# The bounds are the test's own: they must hold on a loaded machine (a sanitizer build beside other
# tests), so each waits for what it checks, with room, and the test server's time limit lies beyond
# the test's own timeout (it only ends a server left behind).
# In every mode no crash report may be written.
#
#   in_world_run.sh MORVANE TESTSERVER HANDOFF [MODE [CLOSE_REQUEST_TOOL]]
# CLOSE_REQUEST_TOOL sends a window the window manager's close request ("-" or none: not tried).
set -u
MORVANE=$1
TESTSERVER=$2
HANDOFF_TOOL=$3
MODE=${4:-world}
CLOSE_REQUEST=${5:--}
IN_WORLD_SECONDS=${IN_WORLD_SECONDS:-12}
CHARACTER_LIST_SECONDS=${CHARACTER_LIST_SECONDS:-20}
source "$(dirname "${BASH_SOURCE[0]}")/../client_folders.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../waits.sh"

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
  echo "--- display ${DISPLAY:-none}: $(display_answers && echo answers || echo does not answer)"
  tail -n 10 "$ROOT/xvfb.log" 2>/dev/null
  echo "--- client trace"; grep -v "text: '" "$ROOT/install/QYX_SDL3_trace.txt" 2>/dev/null | tail -n 40 | cut -c1-220
  if [ -e "$LOGS/crash_log.txt" ]; then echo "--- crash report"; head -n 60 "$LOGS/crash_log.txt"; fi
  exit 1
}
LOGS="$ROOT/home/.local/share/Quillmont/Logs"
no_crash_report() {
  if [ -e "$LOGS/crash_log.txt" ] || [ -e "$LOGS/crash.dmp" ]; then
    fail "a crash report was written"
  fi
  ! grep -q "CRASH exception" "$ROOT/install/QYX_SDL3_trace.txt" 2>/dev/null || fail "the trace log holds a crash line"
}
# Waits (bounded) for the client to end and checks its exit code.
client_ends_with_0() {  # <seconds> <what ended it>
  wait_for "$1" bash -c "! kill -0 $CLIENT_PID 2>/dev/null" || fail "the client did not leave within $1 s of $2"
  wait "$CLIENT_PID" 2>/dev/null
  local code=$?
  CLIENT_PID=""
  [ "$code" = 0 ] || fail "the client left with exit code $code after $2"
}
screen_now() { sed -n 's/.*front end: screen \([0-9]*\).*/\1/p' "$ROOT/install/QYX_SDL3_trace.txt" 2>/dev/null | tail -n1; }
server_saw() { grep -q "^testserver: message $1\$" "$ROOT/server.err"; }
count_after_enter() {  # keep-alives received after the enter-game request 13
  sed -n '/^testserver: message 13$/,$p' "$ROOT/server.err" | grep -c "^testserver: message 10$"
}
perf_lines() { grep -c "perf [0-9.]*s: [1-9][0-9]* frames" "$ROOT/install/QYX_SDL3_trace.txt" 2>/dev/null; }

mkdir -p "$ROOT/install" "$ROOT/home"
cp "$MORVANE" "$ROOT/install/morvane"

# The timed tour: its windows, questions and deaths come while the client stays in the world (not
# while the walking keys are tried: its trade window holds the keyboard's steps back).
TOUR=1
[ "$MODE" = walking-keys ] && TOUR=0
IDLE_LIMIT=30
[ "$MODE" = character-list ] && IDLE_LIMIT=12
"$TESTSERVER" --port 0 --idle-limit "$IDLE_LIMIT" --time-limit 600 --tour "$TOUR" >"$ROOT/server.out" 2>"$ROOT/server.err" &
SERVER_PID=$!
wait_for 10 grep -q "listening on 127.0.0.1:" "$ROOT/server.out" || fail "the test server did not start"
PORT=$(sed -n 's/^testserver listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$ROOT/server.out")
HANDOFF=$(MORVANE_HANDOFF_PASSWORD=demo "$HANDOFF_TOOL" --host 127.0.0.1 --port "$PORT" --account demo)

# A display of our own: Xvfb picks a free number itself and writes it when it is ready (tests
# running side by side never share one, so killing this one touches no other test). The display
# must answer a client before the game starts on it: one that does not is started again.
display_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
start_display() {
  : >"$ROOT/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ROOT/display" >>"$ROOT/xvfb.log" 2>&1 &
  XVFB_PID=$!
  if wait_for 10 grep -q "^[0-9]" "$ROOT/display" && kill -0 "$XVFB_PID" 2>/dev/null; then
    export DISPLAY=":$(head -n1 "$ROOT/display")"
    wait_for 10 display_answers && return 0
  fi
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
  return 1
}
for _ in 1 2 3; do start_display && break; done
[ -n "$XVFB_PID" ] || { tail -n 20 "$ROOT/xvfb.log"; fail "no Xvfb display could be started"; }

start_client() {
  (
    cd "$ROOT/install" || exit 1
    client_folders "$ROOT/home" "$ROOT/home/.cache"
    unset WAYLAND_DISPLAY SDL_VIDEO_DRIVER
    export SDL_AUDIO_DRIVER=dummy
    # In the sanitizer build: no leak report at exit. The window system's libraries, unloaded by
    # then, leave allocations no suppression can name, and the exit code is what is checked here;
    # leaks are the unit tests' business.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
    exec ./morvane "$HANDOFF"
  ) &
  CLIENT_PID=$!
}
start_client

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
window_or_ended() { has_window || ! kill -0 "$CLIENT_PID" 2>/dev/null; }
wait_for 60 window_or_ended || fail "the client's window did not appear"
# A display that answered the probe but refused the client (machines running many X servers at
# once see this now and then): once, on a new display.
if ! kill -0 "$CLIENT_PID" 2>/dev/null && grep -q "SDL start failed" "$ROOT/install/QYX_SDL3_trace.txt" 2>/dev/null; then
  echo "--- the display refused the client; once more on a new display"
  wait "$CLIENT_PID" 2>/dev/null
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
  for _ in 1 2 3; do start_display && break; done
  [ -n "$XVFB_PID" ] || fail "no Xvfb display could be started"
  start_client
  wait_for 60 window_or_ended || fail "the client's window did not appear"
fi
kill -0 "$CLIENT_PID" 2>/dev/null || fail "the client ended before its window appeared"
wait_for 60 has_window || fail "the client's window did not appear"
wait_for 90 server_saw 99 || fail "the client did not log in (request 99)"
# The display started at the client size the window was given, and the whole window lies on the
# screen (its last rows hold the legal line).
trace="$ROOT/install/QYX_SDL3_trace.txt"
client=$(sed -n 's/.*window: client \([0-9]*x[0-9]*\).*/\1/p' "$trace" | head -n1)
started=$(sed -n 's/.*SetCooperativeLevel: starting SDL3 on client window \([0-9]*x[0-9]*\).*/\1/p' "$trace" | head -n1)
[ -n "$client" ] && [ "$client" = "$started" ] || fail "the display started at ${started:-?}, the window's client size is ${client:-?}"
wait_for 20 geometry || fail "the client's window geometry could not be read"
X=0 Y=0 WIDTH=0 HEIGHT=0
# shellcheck disable=SC1091
. "$ROOT/geometry"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ] ||
  fail "the window ${WIDTH}x${HEIGHT} at $X,$Y does not fit the 1280x1024 screen"
# Enter on the client's window (given the focus first) while it shows screen <from>, until the
# test in the other arguments passes; a press is sent again only while the screen has not moved.
on_screen() { [ "$(screen_now)" = "$1" ]; }
left_screen() { [ -n "$(screen_now)" ] && [ "$(screen_now)" != "$1" ]; }
press_until() {  # <from> <what comes> <test...>
  local from=$1 what=$2 w
  shift 2
  for _ in $(seq 1 6); do
    "$@" && return 0
    kill -0 "$CLIENT_PID" 2>/dev/null || fail "the client ended on the character screens"
    if on_screen "$from"; then
      w=$(window_id)
      [ -n "$w" ] && timeout 5 xdotool windowfocus --sync "$w" 2>/dev/null
      xdotool key --window "$(window_id)" Return 2>/dev/null
    fi
    wait_for 8 "$@" && return 0
  done
  fail "$what did not come (screen $(screen_now))"
}
pass_to_character_list() {
  wait_for 120 bash -c '[ -n "$(sed -n "s/.*front end: screen \([0-9]*\).*/\1/p" "$0" | tail -n1)" ]' \
    "$ROOT/install/QYX_SDL3_trace.txt" || fail "the character screens did not come"
  on_screen 15 && press_until 15 "the menu" left_screen 15
  on_screen 5 && press_until 5 "the character list" left_screen 5
  wait_for 40 on_screen 10 || fail "the character list did not come (screen $(screen_now))"
}

if [ "$MODE" = character-list ]; then
  pass_to_character_list
  [ "$(screen_now)" = 10 ] || fail "the character list did not come (screen $(screen_now))"
  server_saw 26 || fail "the client never asked for the character list (request 26)"
  sleep "$CHARACTER_LIST_SECONDS"
  kill -0 "$CLIENT_PID" 2>/dev/null || fail "the client ended on the character list"
  kill -0 "$SERVER_PID" 2>/dev/null || fail "the test server stopped while the client was on the character list"
  [ "$(screen_now)" = 10 ] || fail "after ${CHARACTER_LIST_SECONDS} s on the character list the client shows screen $(screen_now)"
  kill -TERM "$CLIENT_PID"
  client_ends_with_0 60 "a termination signal on the character list"
  closed_at=$SECONDS
  # The quiet limit stops it 4.5 s after the client's last message; a loaded machine may run the
  # server late, and the reason it gives tells the quiet limit from the idle limit.
  wait_for 30 bash -c "! kill -0 $SERVER_PID 2>/dev/null" || fail "the test server still runs 30 s after its client closed"
  grep -q "stopping, the client's keep-alive stopped" "$ROOT/server.err" || fail "the test server stopped for another reason"
  no_crash_report
  echo "on the character list for ${CHARACTER_LIST_SECONDS} s; the server stopped $((SECONDS - closed_at)) s after the client closed"
  exit 0
fi

# The message page, the menu, then the first character.
pass_to_character_list
press_until 10 "the world" server_saw 13
server_saw 26 || fail "the client never asked for the character list (request 26)"
server_saw 13 || fail "no character was chosen (request 13 never came)"
wait_for 60 server_saw 60 || fail "the client did not finish entering the world (request 60)"
wait_for 30 server_saw 46 || fail "the client did not acknowledge the world update after its placement (request 46)"

if [ "$MODE" = display-lost ]; then
  sleep 2
  kill -KILL "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
  client_ends_with_0 60 "the loss of its display"
  grep -q "display: the connection to the display is broken" "$ROOT/install/QYX_SDL3_trace.txt" ||
    fail "the client did not notice the display going"
  no_crash_report
  echo "the display went away under the client in the world: exit code 0, no crash report"
  exit 0
fi

# Keys through the X server's test extension to the focused client window, as a player types them.
key_to_client() {  # xdotool key command and its arguments
  local w
  w=$(window_id)
  [ -n "$w" ] && timeout 5 xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool "$@" 2>/dev/null
}
count_of() { grep -c "^testserver: message $1\$" "$ROOT/server.err"; }
count_reaches() { [ "$(count_of "$1")" -ge "$2" ]; }  # <message> <count>
# Holds a key for about 300 ms: the game thread reads the keys as they are at each pass, so a tap
# whose press and release the window takes in one turn would pass unseen; 300 ms are also at least
# two passes of the step pacing.
hold_key() { key_to_client keydown "$1"; sleep 0.3; key_to_client keyup "$1"; }

if [ "$MODE" = walking-keys ]; then
  sleep 2
  # Auto-walk on, then one press of the right arrow: the steps east (213) go on after its release.
  hold_key Insert
  hold_key Right
  released=$(count_of 213)
  [ "$released" -ge 1 ] || fail "the right arrow sent no step east (213)"
  wait_for 20 count_reaches 213 $((released + 3)) ||
    fail "with the auto-walk on the steps east stopped when the arrow was let go ($(count_of 213) after $released)"
  hold_key Insert
  sleep 1
  stopped=$(count_of 213)
  sleep 2
  [ "$(count_of 213)" -le $((stopped + 1)) ] || fail "the steps east went on after Insert turned the auto-walk off"
  # Keypad 8 (north, 211) with NumLock on: no step; with NumLock off: steps.
  key_to_client key Num_Lock
  before=$(count_of 211)
  hold_key KP_Up
  sleep 1
  [ "$(count_of 211)" = "$before" ] || fail "keypad 8 walked with NumLock on"
  key_to_client key Num_Lock
  hold_key KP_Up
  wait_for 10 count_reaches 211 $((before + 1)) || fail "keypad 8 did not walk with NumLock off"
  kill -TERM "$CLIENT_PID"
  client_ends_with_0 60 "a termination signal"
  no_crash_report
  echo "auto-walk: $((stopped - released)) steps east after the arrow was let go, none after Insert again; keypad 8 walked with NumLock off only"
  exit 0
fi

# In the world for at least IN_WORLD_SECONDS, and until it has kept its connection alive (three
# keep-alives) and presented frames (two statistics periods with frames): a loaded machine (the
# sanitizer build beside other tests) makes both come later, never not at all.
perf_at_entry=$(perf_lines)
entered_at=$SECONDS
stayed() {
  kill -0 "$CLIENT_PID" 2>/dev/null || fail "the client ended while in the world"
  kill -0 "$SERVER_PID" 2>/dev/null || fail "the test server stopped while the client was in the world"
  [ $((SECONDS - entered_at)) -ge "$IN_WORLD_SECONDS" ] && [ "$(count_after_enter)" -ge 3 ] &&
    [ $(($(perf_lines) - perf_at_entry)) -ge 2 ]
}
wait_for $((IN_WORLD_SECONDS + 90)) stayed ||
  fail "in $((SECONDS - entered_at)) s in the world: $(count_after_enter) keep-alive requests (3 wanted), $(($(perf_lines) - perf_at_entry)) statistics periods with frames (2 wanted)"
alive=$(count_after_enter)
perf_now=$(perf_lines)

# The window's close button in the world asks the player (the main bar's quit confirmation): the
# client stays and sends no logout until the player says yes.
if [ "$CLOSE_REQUEST" != - ]; then
  "$CLOSE_REQUEST" "$(window_id)" || fail "the close request could not be sent to the client's window"
  wait_for 20 grep -q "window: close requested in game, asking the player" "$trace" ||
    fail "a close request of the window in the world did not ask the player"
  sleep 2
  kill -0 "$CLIENT_PID" 2>/dev/null || fail "the client left on a close request of its window instead of asking"
  ! server_saw 20 || fail "a close request of the window logged out without the player's answer"
fi

kill -TERM "$CLIENT_PID"
client_ends_with_0 60 "a termination signal"
wait_for 30 server_saw 20 || fail "the logout (request 20) did not reach the test server"
no_crash_report
echo "in world for $((SECONDS - entered_at)) s: $alive keep-alives, $((perf_now - perf_at_entry)) statistics periods with frames; logout on a termination signal"
