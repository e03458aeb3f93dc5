# Shared by the whole-program runs around a system message box (sourced after
# ../launcher/run_support.sh): the top-level windows with a name, and the termination signal sent
# while the box waits.
named_windows() { xwininfo -root -tree 2>/dev/null | grep -c '^     0x[0-9a-f]* "'; }
# Sends SIGTERM to the client, which must still run with its box up; the client must end within
# <seconds> with <exit code>, the box left unanswered.
signal_while_box_waits() {  # <seconds> <exit code>
  local limit=$1 want=$2 code
  kill -0 "$CLIENT_PID" 2>/dev/null || fail "the client ended by itself while the box was up"
  kill -TERM "$CLIENT_PID"
  wait_for "$limit" bash -c "! kill -0 $CLIENT_PID 2>/dev/null" || fail "the client still runs $limit s after the signal"
  wait "$CLIENT_PID" 2>/dev/null
  code=$?
  CLIENT_PID=""
  [ "$code" = "$want" ] || fail "the client left with exit code $code"
  traced "the program is leaving: the message box .* is left unanswered" || fail "the box was not left on the signal"
}
