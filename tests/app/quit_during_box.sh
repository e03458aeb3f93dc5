#!/usr/bin/env bash
# The whole program, under its own Xvfb, quits on a termination signal while a system message box
# waits for the player: the loader's Retry/Cancel question of a sound that cannot start (an audio
# driver that does not exist). The signal ends the process within a few seconds through the
# program's own exit (the signal traced, the exit's end line, exit code 0), the box unanswered,
# and the loader, which asked the question, loads no further.
#
#   quit_during_box.sh MORVANE
set -u
MORVANE=$1
source "$(dirname "${BASH_SOURCE[0]}")/../launcher/run_support.sh"
source "$(dirname "${BASH_SOURCE[0]}")/box_support.sh"

mkdir -p "$ROOT/install" "$ROOT/home"
cp "$MORVANE" "$ROOT/install/morvane"
command -v xwininfo >/dev/null || fail "no xwininfo (x11-utils)"
start_xvfb

# The system's box: a top-level window of its own beside the client's, titled as the question.
box_up() { traced "message box \"" && [ "$(named_windows)" -ge 2 ]; }

(
  cd "$ROOT/install" || exit 1
  client_folders "$ROOT/home" "$ROOT/home/.cache"
  unset WAYLAND_DISPLAY
  export SDL_VIDEO_DRIVER=x11 SDL_AUDIO_DRIVER=no-such-driver
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
  exec ./morvane
) &
CLIENT_PID=$!

wait_for 60 traced "loader: sound failed" || fail "the sound did not fail as the run wants"
wait_for 30 box_up || fail "the sound's question did not come up"
sleep 1
start=$SECONDS
signal_while_box_waits 5 0
traced "window: signal SIGTERM, closing" || fail "the signal did not reach the program's exit"
grep -qF -- "---- WinMain end, exit code 0" "$TRACE" || fail "the exit did not run to its end"
traced "CRASH exception" && fail "the trace log holds a crash line"
# The loader hears that the box was left on the signal and loads no further: no game thread, no
# built-in launcher whose frames the window thread would present on its way out.
traced "loader: the program is leaving, the loading stops" || fail "the loader did not stop at the signal"
traced "loader: game thread started" && fail "the loader started the game thread after the signal"
echo "the client left $((SECONDS - start)) s after the signal, through its exit, the box unanswered"
exit 0
