# Shared by the launcher's whole-program runs (sourced): a scratch folder, the waits, the trace
# test, the failure report, an own Xvfb and the client's window. The sourcing script sets TRACE
# (once ROOT is known) and may add its own pids to EXTRA_PIDS for the cleanup. The client's folders:
# client_folders (tests/client_folders.sh).
source "$(dirname "${BASH_SOURCE[0]}")/../client_folders.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../waits.sh"
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/morvane_launcher.XXXXXX")
XVFB_PID=""
CLIENT_PID=""
EXTRA_PIDS=""
cleanup() {
  for pid in "$CLIENT_PID" $EXTRA_PIDS "$XVFB_PID"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$ROOT"
}
trap cleanup EXIT
TRACE="$ROOT/install/QYX_SDL3_trace.txt"
# Extra lines of the failure report (the sourcing script may replace it).
report_more() { :; }
fail() {
  echo "FAIL: $*"
  echo "--- client trace"; grep -v "text: '" "$TRACE" 2>/dev/null | tail -n 40 | cut -c1-220
  report_more
  exit 1
}
traced() { grep -q "$1" "$TRACE" 2>/dev/null; }
# The program's libraries in "$ROOT/lib", where other OS users can read them (the build's may lie
# in a folder only root may enter).
copy_libraries_for_other_users() {  # <program>
  mkdir -p "$ROOT/lib"
  ldd "$1" | sed -n 's/^.* => \(\/[^ ]*\) (.*$/\1/p' | while read -r lib; do
    case "$lib" in /lib/* | /usr/*) ;; *) cp -L "$lib" "$ROOT/lib/" ;; esac
  done
  chmod -R a+rX "$ROOT/lib"
}
# The signed patch site over "$ROOT/site" on 127.0.0.1, its authority in "$ROOT/ca.pem" (readable
# by every user); patch_site_url answers its address once it is up.
patch_site_url() { sed -n 's/^patch site \(https:\/\/127\.0\.0\.1:[0-9]*\/patch\/\)$/\1/p' "$ROOT/site.out"; }
start_patch_site() {  # <site tool>
  "$1" --release "$ROOT/site" --authority "$ROOT/ca.pem" >"$ROOT/site.out" 2>&1 &
  EXTRA_PIDS="$EXTRA_PIDS $!"
  has_patch_site() { [ -n "$(patch_site_url)" ]; }
  wait_for 10 has_patch_site || fail "the patch site did not start"
  chmod 0644 "$ROOT/ca.pem"
}
# Starts an Xvfb of its own and exports its DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ROOT/display" >"$ROOT/xvfb.log" 2>&1 &
  XVFB_PID=$!
  if wait_for 10 grep -q "^[0-9]" "$ROOT/display" && kill -0 "$XVFB_PID" 2>/dev/null; then
    export DISPLAY=":$(head -n1 "$ROOT/display")"
  else
    fail "no Xvfb display could be started"
  fi
}
window_id() { xdotool search --onlyvisible --name "^Morvane" 2>/dev/null | tail -n1; }
has_window() { [ -n "$(window_id)" ]; }
