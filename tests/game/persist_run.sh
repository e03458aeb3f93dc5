#!/usr/bin/env bash
# The whole program keeps the character's files from one run to the next. In a fresh install
# folder and home, under its own Xvfb and against the local test server, the client logs in
# through the launcher hand-off, enters the world with the first character and is ended by a
# termination signal (in game: the exit saves the character). Then:
#   1. the first run must have written the character's files (options.ini, Macros.bin, CCI.bin,
#      Grids.bin, RTMap.bin) into its folder under SaveGame, options.ini naming the day's chat-log
#      file after the account and the character;
#   2. between the runs the files are changed as a session would have left them: an option of the
#      options window (GRAPHIC/HIDE_MACRO_BAR on, LOG/ENABLED on), the first item macro renamed,
#      a chat channel saved;
#   3. the second run must read them on entering (the chat window joins the saved channel, request
#      48 naming it, and writes chat lines into the named log file) and write them back at its
#      exit through the windows that took them: the option, the macro's name and the channel are
#      all still there.
#
#   persist_run.sh MORVANE TESTSERVER HANDOFF
set -u
MORVANE=$1
TESTSERVER=$2
HANDOFF_TOOL=$3
source "$(dirname "${BASH_SOURCE[0]}")/../client_folders.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../waits.sh"

ROOT=$(mktemp -d "${TMPDIR:-/tmp}/morvane_persist.XXXXXX")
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
TRACE="$ROOT/install/QYX_SDL3_trace.txt"
USER_FOLDER="$ROOT/home/.local/share/Quillmont"
fail() {
  echo "FAIL: $*"
  echo "--- test server log"; tail -n 30 "$ROOT/server.err" 2>/dev/null
  echo "--- client trace"; grep -v "text: '" "$TRACE" 2>/dev/null | tail -n 40 | cut -c1-220
  echo "--- user folder"; (cd "$USER_FOLDER" 2>/dev/null && find . -type f | sort)
  exit 1
}
server_saw() { grep -q "^testserver: message $1\$" "$ROOT/server.err"; }
screen_now() { sed -n 's/.*front end: screen \([0-9]*\).*/\1/p' "$TRACE" 2>/dev/null | tail -n1; }
on_screen() { [ "$(screen_now)" = "$1" ]; }
left_screen() { [ -n "$(screen_now)" ] && [ "$(screen_now)" != "$1" ]; }
window_id() { xdotool search --onlyvisible --name "^Morvane" 2>/dev/null | tail -n1; }
has_window() { [ -n "$(window_id)" ]; }
display_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }

mkdir -p "$ROOT/install" "$ROOT/home"
cp "$MORVANE" "$ROOT/install/morvane"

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
[ -n "$XVFB_PID" ] || fail "no Xvfb display could be started"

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

# One run: a test server of its own, the hand-off, into the world with the first character, a
# few seconds there, then a termination signal; the client must leave with exit code 0.
run_once() {  # <run number>
  rm -f "$TRACE"
  "$TESTSERVER" --port 0 --idle-limit 30 --time-limit 600 --world-life 0 >"$ROOT/server.out" 2>"$ROOT/server.err" &
  SERVER_PID=$!
  wait_for 10 grep -q "listening on 127.0.0.1:" "$ROOT/server.out" || fail "run $1: the test server did not start"
  local port handoff
  port=$(sed -n 's/^testserver listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$ROOT/server.out")
  handoff=$(MORVANE_HANDOFF_PASSWORD=demo "$HANDOFF_TOOL" --host 127.0.0.1 --port "$port" --account demo)
  (
    cd "$ROOT/install" || exit 1
    client_folders "$ROOT/home" "$ROOT/home/.cache"
    unset WAYLAND_DISPLAY SDL_VIDEO_DRIVER
    export SDL_AUDIO_DRIVER=dummy
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
    exec ./morvane "$handoff"
  ) &
  CLIENT_PID=$!
  wait_for 60 has_window || fail "run $1: the client's window did not appear"
  wait_for 90 server_saw 99 || fail "run $1: the client did not log in (request 99)"
  wait_for 120 bash -c '[ -n "$(sed -n "s/.*front end: screen \([0-9]*\).*/\1/p" "$0" | tail -n1)" ]' "$TRACE" ||
    fail "run $1: the character screens did not come"
  on_screen 15 && press_until 15 "the menu" left_screen 15
  on_screen 5 && press_until 5 "the character list" left_screen 5
  wait_for 40 on_screen 10 || fail "run $1: the character list did not come (screen $(screen_now))"
  press_until 10 "the world" server_saw 13
  wait_for 60 server_saw 60 || fail "run $1: the client did not finish entering the world (request 60)"
  sleep 4
  kill -0 "$CLIENT_PID" 2>/dev/null || fail "run $1: the client ended in the world"
  kill -TERM "$CLIENT_PID"
  wait_for 60 bash -c "! kill -0 $CLIENT_PID 2>/dev/null" || fail "run $1: the client did not leave"
  wait "$CLIENT_PID" 2>/dev/null
  local code=$?
  CLIENT_PID=""
  [ "$code" = 0 ] || fail "run $1: the client left with exit code $code"
  wait_for 10 bash -c "! kill -0 $SERVER_PID 2>/dev/null"
  kill "$SERVER_PID" 2>/dev/null
  wait "$SERVER_PID" 2>/dev/null
  SERVER_PID=""
}

# The value of KEY in [SECTION] of an INI file (blanks around '=' dropped).
ini_value() {  # <file> <section> <key>
  awk -v s="[$2]" -v k="$3" '
    /^\[/ { in_s = ($0 == s); next }
    in_s { line = $0; sub(/[ \t]*=.*/, "", line); if (line == k) { v = $0; sub(/^[^=]*=[ \t]*/, "", v); print v; exit } }' "$1"
}
# Sets KEY in [SECTION] (the key must be there).
ini_set() {  # <file> <section> <key> <value>
  awk -v s="[$2]" -v k="$3" -v val="$4" '
    /^\[/ { in_s = ($0 == s) }
    { line = $0; sub(/[ \t]*=.*/, "", line) }
    in_s && line == k { print k " = " val; next }
    { print }' "$1" >"$1.new" && mv "$1.new" "$1"
}
# Little-endian 32-bit value as printf escapes.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
# A zero-filled field of SIZE bytes holding TEXT.
field() {  # <text> <size>
  printf '%s' "$1"
  head -c $(($2 - ${#1})) /dev/zero
}

# ---- run 1: the files appear.
run_once 1
OPTIONS=$(find "$USER_FOLDER/SaveGame" -name options.ini 2>/dev/null | head -n1)
[ -n "$OPTIONS" ] || fail "the exit of the first run wrote no character files"
FOLDER=$(dirname "$OPTIONS")
CHARACTER=$(basename "$FOLDER")
for f in Grids.bin Macros.bin CCI.bin RTMap.bin; do
  [ -s "$FOLDER/$f" ] || fail "the first run did not write $f"
done
LOG_NAME=$(ini_value "$OPTIONS" LOG FILENAME)
[[ "$LOG_NAME" =~ ^[0-9]{8}_de_${CHARACTER}_log\.txt$ ]] ||
  fail "options.ini names the chat-log file '$LOG_NAME', not the day's file of account de and $CHARACTER"

# ---- between the runs: an option, a macro and a chat channel changed.
[ -n "$(ini_value "$OPTIONS" GRAPHIC HIDE_MACRO_BAR)" ] || fail "options.ini has no GRAPHIC/HIDE_MACRO_BAR"
ini_set "$OPTIONS" GRAPHIC HIDE_MACRO_BAR 1
ini_set "$OPTIONS" LOG ENABLED 1
MACROS="$FOLDER/Macros.bin"
ITEM_MACROS=$(od -An -tu4 -j2 -N4 "$MACROS" | tr -d ' ')
[ "${ITEM_MACROS:-0}" -ge 1 ] || fail "the first run saved no item macro (Macros.bin: $(od -An -tu4 -j2 -N12 "$MACROS"))"
# The first record's name: header 14 bytes, then icon, source and key (12) and the bar cells (108).
field PersistMacro 256 | dd of="$MACROS" bs=1 seek=134 conv=notrunc status=none
{
  printf '\x02\x01'
  printf "$(le32 1)$(le32 0)"
  field persistchannel 256
  field "" 256
  printf "$(le32 0x00FF00)$(le32 1)"
} >"$FOLDER/CCI.bin"

# ---- run 2: read on entering, written back at the exit.
run_once 2
grep -q "^testserver: message 48$" "$ROOT/server.err" || fail "the second run did not join the saved chat channel (request 48)"
[ "$(ini_value "$OPTIONS" GRAPHIC HIDE_MACRO_BAR)" = 1 ] || fail "GRAPHIC/HIDE_MACRO_BAR was not kept"
[ "$(ini_value "$OPTIONS" LOG ENABLED)" = 1 ] || fail "LOG/ENABLED was not kept"
grep -aq "PersistMacro" "$MACROS" || fail "the renamed macro was not kept"
grep -aq "persistchannel" "$FOLDER/CCI.bin" || fail "the chat channel was not kept"
LOG_NAME=$(ini_value "$OPTIONS" LOG FILENAME)
[ -s "$USER_FOLDER/Logs/$LOG_NAME" ] || fail "no chat lines went into the chat-log file $LOG_NAME"
echo "kept over two runs in $FOLDER: the option, the macro and the chat channel; chat log $LOG_NAME"
exit 0
