# Shared by the whole-program runs (sourced): their wait for a condition.
# wait_for <seconds> <command...>: true once the command is, tried every 0.2 s, and tried once more
# when the time is up; false when it never was. The time is the clock's to the microsecond: bash's
# whole SECONDS would end a 5 s wait begun late in a second after little more than 4.
wait_clock_us() { now_us=${EPOCHREALTIME//[!0-9]/}; }  # sets now_us
wait_pause() { sleep 0.2; }
wait_for() {
  local limit=$1 now_us end
  shift
  wait_clock_us
  end=$((now_us + limit * 1000000))
  while :; do
    "$@" && return 0
    wait_clock_us
    [ "$now_us" -lt "$end" ] || return 1
    wait_pause
  done
}
