#!/usr/bin/env bash
# The whole program updating itself through the built-in launcher, under its own Xvfb, in a fresh
# install folder and home. The program is the copy that carries the patch-list key made for this
# build folder (the shipped program carries none: its file must not hold that key); its patch
# address (LAUNCHER/PATCH_URL) is a patch site over HTTPS on 127.0.0.1 whose certificate authority
# only this run trusts (MORVANE_TEST_CA_FILE, read by a test build only).
#
# 1. Release 2 holds a new program (the same program with a mark at its end) and new game data.
#    The launcher's check fetches and verifies the list over TLS, downloads and installs both
#    files, records version 2 in the installed state, and restarts; the restarted process runs the
#    installed new file (its /proc/<pid>/exe is the install path itself, not a replaced file) and
#    finds the folder up to date.
# 2. The site then serves an older release (version 1, signed with the same key): the next start
#    refuses its list, and nothing in the install folder or the installed state changes.
#
#   launcher_update.sh MORVANE_TESTKEY MORVANE PATCH_PUBLISH PATCH_SITE PRIVATE_KEY_FILE
set -u
PROGRAM=$1
SHIPPED=$2
PUBLISH=$3
SITE_TOOL=$4
KEY=$5
source "$(dirname "${BASH_SOURCE[0]}")/run_support.sh"
report_more() {
  echo "--- patch site"; cut -c1-200 "$ROOT/site.out" 2>/dev/null | tail -n 5
  echo "--- install folder"; ls -la "$ROOT/install" 2>/dev/null
}
USER_FOLDER="$ROOT/home/.local/share/Quillmont"
INSTALL="$ROOT/install"

# The shipped program never carries the test key.
PUBLIC=$(sed -n 's/^.*return "\([0-9a-f]*\)".*$/\1/p' "$(dirname "$KEY")/TestPatchKey.cpp")
[ -n "$PUBLIC" ] || fail "the test key's source holds no key"
grep -qF "$PUBLIC" "$PROGRAM" || fail "the test copy of the program does not hold the test key"
grep -qF "$PUBLIC" "$SHIPPED" && fail "the shipped program holds the test key"

mkdir -p "$INSTALL/Game Files" "$ROOT/home" "$USER_FOLDER" "$ROOT/site" "$ROOT/r1/Game Files" "$ROOT/r2/Game Files"
cp "$PROGRAM" "$INSTALL/morvane"
printf 'old game data\n' >"$INSTALL/Game Files/v2data00.dda"
# Release 2: the new program and new data. Release 1: older, signed with the same key.
cp "$PROGRAM" "$ROOT/r2/morvane"
printf '\nMORVANE-TEST-RELEASE-2\n' >>"$ROOT/r2/morvane"
printf 'new game data\n' >"$ROOT/r2/Game Files/v2data00.dda"
printf 'old game data\n' >"$ROOT/r1/Game Files/v2data00.dda"
publish() {  # <folder> <version>
  "$PUBLISH" release --key "$KEY" --from "$1" --to "$ROOT/site" --version "$2" >"$ROOT/publish.out" 2>&1 ||
    fail "release $2 could not be published: $(cat "$ROOT/publish.out")"
}
publish "$ROOT/r2" 2
NEW_HASH=$(sha256sum <"$ROOT/r2/morvane" | cut -d' ' -f1)

start_patch_site "$SITE_TOOL"
SITE=$(patch_site_url)
printf '[LAUNCHER]\nPATCH_URL = %s\n' "$SITE" >"$USER_FOLDER/qyx.ini"

start_xvfb

# Each start is a process group of its own, which the program it restarts into joins: the cleanup
# ends the groups, whatever process a failed run left behind.
GROUPS_STARTED=""
cleanup_groups() {
  local group
  for group in $GROUPS_STARTED; do kill -TERM -- "-$group" 2>/dev/null; done
  cleanup
}
trap cleanup_groups EXIT
start_client() {
  set -m
  (
    cd "$INSTALL" || exit 1
    client_folders "$ROOT/home" "$ROOT/home/.cache"
    unset WAYLAND_DISPLAY SDL_VIDEO_DRIVER
    export SDL_AUDIO_DRIVER=dummy MORVANE_TEST_CA_FILE="$ROOT/ca.pem"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
    exec ./morvane
  ) &
  CLIENT_PID=$!
  set +m
  GROUPS_STARTED="$GROUPS_STARTED $CLIENT_PID"
}
count() { grep -cF -- "$1" "$TRACE" 2>/dev/null; }
counted() { [ "$(count "$2")" -ge "$1" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
# The process that runs the install folder's program file as it is now: its /proc/<pid>/exe is
# that very file (a process whose file was replaced under it runs the old, unlinked one).
running_installed() {
  local exe
  for exe in /proc/[0-9]*/exe; do
    if [ "$exe" -ef "$INSTALL/morvane" ]; then
      exe=${exe%/exe}
      echo "${exe#/proc/}"
      return 0
    fi
  done
  return 1
}
stop_client() {  # <pid>
  kill -TERM "$1" 2>/dev/null
  wait_for 60 gone "$1" || fail "the client did not leave on SIGTERM"
}

# 1. The update, the restart into the new program, and its check.
start_client
FIRST_PID=$CLIENT_PID
wait_for 60 traced "patch: update done, the running program was replaced" || fail "the launcher's update did not finish"
traced "web client: trusting only the authority of $ROOT/ca.pem (MORVANE_TEST_CA_FILE)" ||
  fail "the test build did not take the test authority"
traced "http: ${SITE}manifest.txt ok" || fail "the list was not fetched from the site over https"
traced "http: ${SITE}manifest.sig ok" || fail "the list's signature was not fetched"
traced "patch: version 2, server folder '" || fail "the verified list was not planned"
grep -qF -- "': 2 file(s) to update (" "$TRACE" || fail "the plan was not the two changed files"
wait_for 60 traced "patch: restarting $INSTALL/morvane" || fail "the program did not restart itself"
wait_for 60 gone "$FIRST_PID" || fail "the first program did not leave after the restart"
wait "$FIRST_PID" 2>/dev/null
code=$?
CLIENT_PID=""
[ "$code" = 0 ] || fail "the first program left with exit code $code"
[ "$(sha256sum <"$INSTALL/morvane" | cut -d' ' -f1)" = "$NEW_HASH" ] || fail "the installed program is not release 2's"
[ -x "$INSTALL/morvane" ] || fail "the installed program is not executable"
[ "$(cat "$INSTALL/Game Files/v2data00.dda")" = "new game data" ] || fail "the game data was not installed"
STATE=$(ls "$USER_FOLDER"/patch/state-*.txt 2>/dev/null | head -n1)
[ -n "$STATE" ] && [ "$(head -n1 "$STATE")" = "$(printf 'version\t2')" ] || fail "the installed state does not say version 2"
wait_for 60 counted 2 "---- WinMain start" || fail "the restarted program did not start"
wait_for 30 running_installed >/dev/null || fail "no process runs the installed program file"
CLIENT_PID=$(running_installed)
wait_for 60 counted 2 "patch: version 2, server folder '" || fail "the restarted program did not check for updates"
wait_for 30 traced "': 0 file(s) to update (0 bytes), 0 to delete" || fail "the restarted program did not find the folder up to date"
[ "$(count "patch: update done")" = 1 ] || fail "the restarted program updated again"
stop_client "$CLIENT_PID"
CLIENT_PID=""

# 2. An older list is refused by the next start; nothing changes.
publish "$ROOT/r1" 1
before=$(cd "$INSTALL" && sha256sum morvane "Game Files/v2data00.dda"; cat "$STATE")
start_client
wait_for 60 traced "patch: list refused or unreachable: the file list is older than the one already installed: nothing was changed" ||
  fail "the older list was not refused"
sleep 0.5
stop_client "$CLIENT_PID"
CLIENT_PID=""
after=$(cd "$INSTALL" && sha256sum morvane "Game Files/v2data00.dda"; cat "$STATE")
[ "$before" = "$after" ] || fail "the refused list changed the install folder or the installed state"
[ "$(count "patch: update done")" = 1 ] || fail "an update ran after the older list"
traced "CRASH exception" && fail "the trace log holds a crash line"
[ -e "$USER_FOLDER/Logs/crash_log.txt" ] && fail "a crash report was written"
echo "the program updated itself over https, restarted as the new program, and refused an older list"
exit 0
