#!/usr/bin/env bash
# Every tool answers --help (exit 0, a usage line) and refuses an unknown option (exit 2) without
# taking it for a path; the hand-off tool refuses to run without its password variable.
#
#   tool_options.sh TOOL...
set -u
WORK=$(mktemp -d "${TMPDIR:-/tmp}/morvane_tool_options.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
status=0
fail() { echo "FAIL: $*"; status=1; }
for tool in "$@"; do
  name=$(basename "$tool")
  out=$("$tool" --help 2>&1); code=$?
  [ "$code" = 0 ] || fail "$name --help: exit code $code"
  grep -q "^usage: " <<<"$out" || fail "$name --help printed no usage line"
  "$tool" --no-such-option >/dev/null 2>&1; code=$?
  [ "$code" = 2 ] || fail "$name --no-such-option: exit code $code"
  [ -z "$(ls -A)" ] || { fail "$name left files behind: $(ls -A)"; rm -rf ./* ./.[!.]*; }
  if [ "$name" = morvane_handoff ]; then
    env -u MORVANE_HANDOFF_PASSWORD "$tool" --host 127.0.0.1 --port 1 --account a >"$WORK.out" 2>&1; code=$?
    [ "$code" = 2 ] || fail "morvane_handoff without MORVANE_HANDOFF_PASSWORD: exit code $code"
    grep -q "MORVANE_HANDOFF_PASSWORD" "$WORK.out" || fail "morvane_handoff does not say what is missing"
    MORVANE_HANDOFF_PASSWORD="" "$tool" --host 127.0.0.1 --port 1 --account a >/dev/null 2>&1; code=$?
    [ "$code" = 2 ] || fail "morvane_handoff with an empty password: exit code $code"
    rm -f "$WORK.out"
  fi
done
[ "$status" = 0 ] && echo "$# tools answer --help and refuse unknown options"
exit "$status"
