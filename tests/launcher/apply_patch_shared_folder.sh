#!/usr/bin/env bash
# The update of a game folder that every local user may write (mode 0777, no sticky bit), run
# through the program's own switch (--qyx-apply-patch) by a player with a home folder of their own,
# who kept files in the game folder with an older client while the home could not be used (the
# game folder was then that player's user folder), beside a neighbour (another OS user) who may
# write the folder too. The patch address is a signed release on a patch site over HTTPS on
# 127.0.0.1 (LAUNCHER/PATCH_URL in the player's qyx.ini, the site's authority trusted through
# MORVANE_TEST_CA_FILE, read by a test build only).
#
# 1. The player (uid 4242) updates with a release that sweeps: the player's files in the game
#    folder (settings, window places, accounts and their key, a saved game, a crash log, the older
#    update state) and the trace log stay; an unnamed file and an unnamed program in "Game Files"
#    go.
# 2. The neighbour (uid 4343) swaps an installed file for bytes of the same size and its time,
#    moves the older "patch" folder aside and puts a state of its own there that says the swapped
#    file is the listed one, and renames the player's "SaveGame" to "game files" (another spelling
#    of a folder the list installs into): the player's next run reads only the state in the
#    player's home, fetches the file, removes none of the saved games (".bin" files among them)
#    and exits 0.
# 3. Release 2 brings a new program, and the neighbour puts a link where the server folder
#    belongs: the run refuses the server folder's entries by name, still replaces the program, and
#    exits 2 (the restart).
#
#   apply_patch_shared_folder.sh MORVANE_TESTKEY PATCH_PUBLISH PATCH_SITE PRIVATE_KEY_FILE
set -u
PROGRAM=$1
PUBLISH=$2
SITE_TOOL=$3
KEY=$4
if [ "$(id -u)" != 0 ]; then
  echo "skipped: two OS users need a test running as root"
  exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/run_support.sh"
PLAYER=4242
NEIGHBOUR=4343
INSTALL="$ROOT/install"
report_more() {
  echo "--- patch site"; cut -c1-200 "$ROOT/site.out" 2>/dev/null | tail -n 5
  echo "--- game folder"; (cd "$INSTALL" 2>/dev/null && find . -printf '%M %u %p\n' | sort | head -n 60)
}
chmod 0755 "$ROOT"

copy_libraries_for_other_users "$PROGRAM"

mkdir -p "$INSTALL/Game Files" "$INSTALL/Server Files/main" "$ROOT/site" "$ROOT/r1/Game Files" \
  "$ROOT/r1/Server Files/main" "$ROOT/outside"
cp "$PROGRAM" "$INSTALL/morvane"
cp "$PROGRAM" "$ROOT/r1/morvane"
printf 'game data\n' >"$ROOT/r1/Game Files/v2data00.dda"
head -c 3000 /dev/zero | tr '\0' m >"$ROOT/r1/Server Files/main/m01.dat"
cp -r "$ROOT/r1" "$ROOT/r2"
printf '\nMORVANE-TEST-RELEASE-2\n' >>"$ROOT/r2/morvane"
publish() {  # <folder> <version>
  "$PUBLISH" release --key "$KEY" --from "$1" --to "$ROOT/site" --version "$2" --sweep >"$ROOT/publish.out" 2>&1 ||
    fail "release $2 could not be published: $(cat "$ROOT/publish.out")"
}
publish "$ROOT/r1" 1

start_patch_site "$SITE_TOOL"

# The player's files, where an older client kept them for a player without a home folder: the
# game folder.
mkdir -p "$INSTALL/SaveGame/main" "$INSTALL/Logs" "$INSTALL/patch"
printf '[LAUNCHER]\nPATCH_URL = %s\n' "$(patch_site_url)" >"$INSTALL/qyx.ini"
printf 'places\n' >"$INSTALL/gui.ini"
printf 'accounts\n' >"$INSTALL/accounts.bin"
printf 'key\n' >"$INSTALL/seal.key"
printf 'slot 1\n' >"$INSTALL/SaveGame/main/slot1.sav"
mkdir -p "$INSTALL/SaveGame/main/Hero"
SAVES="Grids.bin Macros.bin CCI.bin RTMap.bin options.ini"
for save in $SAVES; do printf '%s\n' "$save" >"$INSTALL/SaveGame/main/Hero/$save"; done
printf 'an old crash\n' >"$INSTALL/Logs/crash_log.txt"
printf 'version\t1\n' >"$INSTALL/patch/state-0123456789ab.txt"
OWN="qyx.ini gui.ini accounts.bin seal.key SaveGame/main/slot1.sav Logs/crash_log.txt patch/state-0123456789ab.txt"
chown -R "$PLAYER:$PLAYER" "$INSTALL/qyx.ini" "$INSTALL/gui.ini" "$INSTALL/accounts.bin" "$INSTALL/seal.key" \
  "$INSTALL/SaveGame" "$INSTALL/Logs" "$INSTALL/patch"
# The player's home folder, with the patch address in its settings.
USERFOLDER="$ROOT/home-$PLAYER/.local/share/Quillmont"
mkdir -p "$USERFOLDER"
printf '[LAUNCHER]\nPATCH_URL = %s\n' "$(patch_site_url)" >"$USERFOLDER/qyx.ini"
chown -R "$PLAYER:$PLAYER" "$ROOT/home-$PLAYER"
chmod 0700 "$ROOT/home-$PLAYER"
# Unnamed by the release: the sweep removes them.
printf 'stray\n' >"$INSTALL/Game Files/stray.txt"
printf 'hook\n' >"$INSTALL/Game Files/hook.dll"
chmod 0777 "$INSTALL" "$INSTALL/Game Files" "$INSTALL/Server Files" "$INSTALL/Server Files/main"

# Runs the rest of the line as `uid` (its own group only), with nothing of root's environment.
as_user() {
  local uid=$1
  shift
  setpriv --reuid="$uid" --regid="$uid" --clear-groups env -i PATH=/usr/bin:/bin HOME="$ROOT/home-$uid" \
    LD_LIBRARY_PATH="$ROOT/lib" ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$@"
}
# One update by the player; answers its exit code.
apply_patch() {
  (cd "$INSTALL" && as_user "$PLAYER" SDL_VIDEO_DRIVER=dummy SDL_AUDIO_DRIVER=dummy \
    MORVANE_TEST_CA_FILE="$ROOT/ca.pem" ./morvane --qyx-apply-patch main >>"$ROOT/runs.out" 2>&1)
  echo $?
}
runs() { grep -cF -- "] patch: administrator copy started for server folder 'main'" "$TRACE" 2>/dev/null; }

# 1. The sweep keeps the player's own files.
code=$(apply_patch)
[ "$(runs)" = 1 ] || fail "the first run left no trace in the game folder's trace log"
[ "$code" = 0 ] || fail "the first run exited with $code"
grep -qF "] patch: version 1, server folder 'main': " "$TRACE" || fail "the first run planned nothing"
[ "$(cat "$INSTALL/Server Files/main/m01.dat")" = "$(cat "$ROOT/r1/Server Files/main/m01.dat")" ] ||
  fail "the first run did not install the server folder's file"
for file in $OWN; do
  [ -f "$INSTALL/$file" ] || fail "the sweep removed the player's own $file"
done
[ "$(cat "$INSTALL/SaveGame/main/slot1.sav")" = "slot 1" ] || fail "the saved game changed"
grep -qF "] patch:   remove " "$TRACE" || fail "the sweep removed nothing"
grep "] patch:   remove " "$TRACE" | grep -vF -e "remove Game Files/stray.txt" -e "remove Game Files/hook.dll" &&
  fail "the sweep planned to remove more than the unnamed files"
[ -e "$INSTALL/Game Files/stray.txt" ] && fail "the sweep left the unnamed file"
[ -e "$INSTALL/Game Files/hook.dll" ] && fail "the sweep left the unnamed program"
ls "$USERFOLDER"/patch/update-*.lock >/dev/null 2>&1 || fail "the player's run took no lock of its own"

# 2. The neighbour's state vouches for nothing.
STATE=$(cd "$USERFOLDER/patch" && ls state-*.txt)
[ -n "$STATE" ] || fail "the first run kept no state"
as_user "$NEIGHBOUR" bash -c '
  set -e
  cd "$1"
  head -c 3000 /dev/zero | tr "\0" x >"Server Files/main/.swap"
  mv "Server Files/main/.swap" "Server Files/main/m01.dat"
  mtime=$(stat -c %.9Y "Server Files/main/m01.dat")
  ctime=$(stat -c %.9Z "Server Files/main/m01.dat")
  filetime=$(( (${mtime%.*} + 11644473600) * 10000000 + 10#${mtime#*.} / 100 ))
  ctimens=$(( ${ctime%.*} * 1000000000 + 10#${ctime#*.} ))
  mv patch patch.moved
  mv SaveGame "game files"
  mkdir -m 0777 patch
  printf "version\t1\nf\t3000\t%s\t%s\t%s\t%s\t%s\tserver files/main/m01.dat\n" "$filetime" "$ctimens" \
    "$(stat -c %i "Server Files/main/m01.dat")" "$(stat -c %d "Server Files/main/m01.dat")" "$3" >"patch/$2"
' bash "$INSTALL" "$STATE" "$(sha256sum <"$ROOT/r1/Server Files/main/m01.dat" | cut -d' ' -f1)" ||
  fail "the neighbour could not swap the file or the state"
code=$(apply_patch)
[ "$(runs)" = 2 ] || fail "the second run left no trace"
[ "$code" = 0 ] || fail "the second run exited with $code"
[ "$(cat "$INSTALL/Server Files/main/m01.dat")" = "$(cat "$ROOT/r1/Server Files/main/m01.dat")" ] ||
  fail "the swapped file was kept: the neighbour's state was trusted"
for save in $SAVES; do
  [ "$(cat "$INSTALL/game files/main/Hero/$save" 2>/dev/null)" = "$save" ] ||
    fail "the sweep removed the saved game's $save from the renamed folder"
done

# 3. A refused server folder and the program replaced: the restart is asked for.
publish "$ROOT/r2" 2
as_user "$NEIGHBOUR" sh -c 'cd "$1/Server Files" && mv main main.moved && ln -s "$2" main' sh "$INSTALL" \
  "$ROOT/outside" || fail "the neighbour could not put the link"
code=$(apply_patch)
[ "$(runs)" = 3 ] || fail "the third run left no trace"
grep -qF "] patch: refused: a symbolic link was refused: Server Files/main (on the way to" "$TRACE" ||
  fail "the linked server folder was not refused by name"
cmp -s "$INSTALL/morvane" "$ROOT/r2/morvane" || fail "the program was not replaced"
[ "$code" = 2 ] || fail "the run that replaced the program exited with $code, not 2 (the restart)"
[ -z "$(ls -A "$ROOT/outside")" ] || fail "something was written through the link"
echo "the player's files stayed, the neighbour's state was refused, and the replaced program asked for the restart"
