# Shared by the scripts' self-tests (sourced): holds one run of a script to its expected exit code
# and output, says what differed and counts the miss in the caller's `failures`.
# expect_outcome <case name> <rc> <output> <expected rc> <text the output must hold, or "">
#                [<text the output must not hold>]
expect_outcome() {
  local name="$1" rc="$2" out="$3" want_rc="$4" want="$5" unwanted="${6:-}"
  if [ "$rc" != "$want_rc" ]; then
    echo "FAILED $name: expected rc=$want_rc, got rc=$rc: $out"; failures=$((failures + 1))
  elif [ -n "$want" ] && ! grep -qF -- "$want" <<<"$out"; then
    echo "FAILED $name: expected '$want' in: $out"; failures=$((failures + 1))
  elif [ -n "$unwanted" ] && grep -qF -- "$unwanted" <<<"$out"; then
    echo "FAILED $name: did not expect '$unwanted' in: $out"; failures=$((failures + 1))
  fi
}
