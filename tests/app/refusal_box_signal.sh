#!/usr/bin/env bash
# The whole program, under its own Xvfb, as a player without a home whose game folder others may
# write: the program refuses to keep the player's files and says so in a system message box. A
# termination signal while that box waits ends the program with its refusal's exit code, and the
# box goes with it (a box left behind would stay on the screen with no program under it).
#
#   refusal_box_signal.sh MORVANE
set -u
MORVANE=$1
source "$(dirname "${BASH_SOURCE[0]}")/../launcher/run_support.sh"
source "$(dirname "${BASH_SOURCE[0]}")/box_support.sh"

# The client runs in a process group of its own: whatever is left of it (a box the signal left
# behind) goes at the end, whatever failed.
CLIENT_GROUP=""
trap '[ -n "$CLIENT_GROUP" ] && kill -KILL -- "-$CLIENT_GROUP" 2>/dev/null; cleanup' EXIT

mkdir -p "$ROOT/install"
cp "$MORVANE" "$ROOT/install/morvane"
chmod 0777 "$ROOT/install"
command -v xwininfo >/dev/null || fail "no xwininfo (x11-utils)"
start_xvfb

# The box is the only top-level window with a name (the program makes no window of its own before
# it refuses).
box_up() { traced "message box \"" && [ "$(named_windows)" -ge 1 ]; }
box_gone() { [ "$(named_windows)" -eq 0 ]; }

(
  cd "$ROOT/install" || exit 1
  client_folders - "$ROOT/cache"
  unset WAYLAND_DISPLAY
  export SDL_VIDEO_DRIVER=x11
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
  exec setsid ./morvane
) &
CLIENT_PID=$!
CLIENT_GROUP=$CLIENT_PID

wait_for 60 box_up || fail "the refusal's box did not come up"
traced "the program ends: no folder of this user's own" || fail "the program did not refuse the game folder"
signal_while_box_waits 30 1
wait_for 30 box_gone || fail "the box stayed on the screen after the client ended"
echo "the client left on the signal with its refusal's code, and its box went with it"
exit 0
