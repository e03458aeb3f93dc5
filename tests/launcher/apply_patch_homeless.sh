#!/usr/bin/env bash
# A game folder that every local user may write (mode 0777, no sticky bit), where a player without
# a usable home folder (uid 4242) kept settings, saved games, keys, logs and the update state with
# an older client, which made the game folder such a player's user folder. Every update runs
# through the program's own switch (--qyx-apply-patch) against a signed release that sweeps, on a
# patch site over HTTPS on 127.0.0.1 (its authority trusted through MORVANE_TEST_CA_FILE, read by
# a test build only).
#
# 1. Root and the neighbour (uid 4343), each with a home folder, update the folder: neither run
#    removes any of the player's files, and the neighbour's run, which could not remove most of
#    them anyway, does not fail for them.
# 2. The neighbour puts a state in place of the player's that says its own server file is the
#    listed one: a file of the player's (0644, as the player's test copy would make of a file the
#    neighbour put in a server folder) in a "patch" folder of the neighbour's. The player's run
#    without a home folder does not trust it: the program keeps nothing of the player's in a
#    folder others may write, so the run is refused, saying how to mend the home (the program
#    started without arguments ends at once with the same words, making nothing in the game
#    folder). With a home folder, the player's run fetches the file.
# 3. The neighbour renames the player's folders (SaveGame, Logs, patch), whose files it cannot
#    remove: neither the player's run without a home folder nor root's removes a file in them.
#
#   apply_patch_homeless.sh MORVANE_TESTKEY PATCH_PUBLISH PATCH_SITE PRIVATE_KEY_FILE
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
  echo "--- runs"; tail -n 20 "$ROOT/runs.out" 2>/dev/null | cut -c1-300
  echo "--- patch site"; cut -c1-200 "$ROOT/site.out" 2>/dev/null | tail -n 5
  echo "--- game folder"; (cd "$INSTALL" 2>/dev/null && find . -printf '%M %u %p\n' | sort | head -n 60)
}
chmod 0755 "$ROOT"

copy_libraries_for_other_users "$PROGRAM"

mkdir -p "$INSTALL/Game Files" "$INSTALL/Server Files/main" "$ROOT/site" "$ROOT/r1/Game Files" \
  "$ROOT/r1/Server Files/main"
cp "$PROGRAM" "$INSTALL/morvane"
cp "$PROGRAM" "$ROOT/r1/morvane"
printf 'game data\n' >"$ROOT/r1/Game Files/v2data00.dda"
head -c 3000 /dev/zero | tr '\0' m >"$ROOT/r1/Server Files/main/m01.dat"
"$PUBLISH" release --key "$KEY" --from "$ROOT/r1" --to "$ROOT/site" --version 1 --sweep >"$ROOT/publish.out" 2>&1 ||
  fail "the release could not be published: $(cat "$ROOT/publish.out")"
cp -r "$ROOT/r1/Game Files" "$ROOT/r1/Server Files" "$INSTALL/"

start_patch_site "$SITE_TOOL"
URL=$(patch_site_url)

# What the player kept in the game folder with an older client.
mkdir -p "$INSTALL/SaveGame/main" "$INSTALL/Logs" "$INSTALL/patch"
printf '[LAUNCHER]\nPATCH_URL = %s\n' "$URL" >"$INSTALL/qyx.ini"
printf 'places\n' >"$INSTALL/gui.ini"
printf 'accounts\n' >"$INSTALL/accounts.bin"
printf 'key\n' >"$INSTALL/seal.key"
printf 'slot 1\n' >"$INSTALL/SaveGame/main/slot1.sav"
printf 'an old crash\n' >"$INSTALL/Logs/crash_log.txt"
printf 'version\t1\n' >"$INSTALL/patch/state-0123456789ab.txt"
OWN="qyx.ini gui.ini accounts.bin seal.key SaveGame/main/slot1.sav Logs/crash_log.txt patch/state-0123456789ab.txt"
chown -R "$PLAYER:$PLAYER" "$INSTALL/qyx.ini" "$INSTALL/gui.ini" "$INSTALL/accounts.bin" "$INSTALL/seal.key" \
  "$INSTALL/SaveGame" "$INSTALL/Logs" "$INSTALL/patch"
chmod 0777 "$INSTALL" "$INSTALL/Game Files" "$INSTALL/Server Files" "$INSTALL/Server Files/main"
# One trace log that every user's run may append to.
: >"$TRACE"
chmod 0666 "$TRACE"

# Home folders of their own for root, the neighbour and (later) the player, each with the patch
# address in its settings.
make_home() {  # <uid> <folder>
  mkdir -p "$2/.local/share/Quillmont"
  printf '[LAUNCHER]\nPATCH_URL = %s\n' "$URL" >"$2/.local/share/Quillmont/qyx.ini"
  chown -R "$1:$1" "$2"
  chmod 0700 "$2"
}
make_home 0 "$ROOT/home-root"
make_home "$NEIGHBOUR" "$ROOT/home-neighbour"
make_home "$PLAYER" "$ROOT/home-player"

# Runs the rest of the line as `uid` (its own group only) with the home folder `home`, with
# nothing of root's environment.
as_user() {
  local uid=$1 home=$2
  shift 2
  setpriv --reuid="$uid" --regid="$uid" --clear-groups env -i PATH=/usr/bin:/bin HOME="$home" \
    LD_LIBRARY_PATH="$ROOT/lib" ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$@"
}
# One update as `uid` with the home folder `home`; answers its exit code.
apply_patch() {  # <uid> <home>
  (cd "$INSTALL" && as_user "$1" "$2" SDL_VIDEO_DRIVER=dummy SDL_AUDIO_DRIVER=dummy \
    MORVANE_TEST_CA_FILE="$ROOT/ca.pem" ./morvane --qyx-apply-patch main >>"$ROOT/runs.out" 2>&1)
  echo $?
}
runs() { grep -cF -- "] patch: administrator copy started for server folder 'main'" "$TRACE" 2>/dev/null; }
own_files_stay() {  # <who>
  for file in $OWN; do
    [ -f "$INSTALL/$file" ] || fail "$1 removed the player's $file"
  done
  [ "$(cat "$INSTALL/SaveGame/main/slot1.sav")" = "slot 1" ] || fail "the saved game changed ($1)"
}

# 1. Root's and the neighbour's updates keep the player's files.
printf 'stray\n' >"$INSTALL/Game Files/stray.txt"
code=$(apply_patch 0 "$ROOT/home-root")
[ "$(runs)" = 1 ] || fail "root's run left no trace"
[ "$code" = 0 ] || fail "root's run exited with $code"
own_files_stay "root's update"
[ -e "$INSTALL/Game Files/stray.txt" ] && fail "root's sweep left the unnamed file"
code=$(apply_patch "$NEIGHBOUR" "$ROOT/home-neighbour")
[ "$(runs)" = 2 ] || fail "the neighbour's run left no trace"
[ "$code" = 0 ] || fail "the neighbour's run exited with $code"
own_files_stay "the neighbour's update"

# 2. The neighbour's state, a file of the player's in a folder of the neighbour's.
STATE="state-$(printf '%s\n%s' "$(realpath "$INSTALL")" "$URL" | sha256sum | cut -c1-12).txt"
as_user "$NEIGHBOUR" "$ROOT/home-neighbour" bash -c '
  set -e
  cd "$1"
  head -c 3000 /dev/zero | tr "\0" x >"Server Files/main/.swap"
  mv "Server Files/main/.swap" "Server Files/main/m01.dat"
  mv patch patch.moved
  mkdir -m 0777 patch
' bash "$INSTALL" || fail "the neighbour could not swap the file or move the state folder"
mtime=$(stat -c %.9Y "$INSTALL/Server Files/main/m01.dat")
ctime=$(stat -c %.9Z "$INSTALL/Server Files/main/m01.dat")
filetime=$(( (${mtime%.*} + 11644473600) * 10000000 + 10#${mtime#*.} / 100 ))
ctimens=$(( ${ctime%.*} * 1000000000 + 10#${ctime#*.} ))
printf 'version\t1\nf\t3000\t%s\t%s\t%s\t%s\t%s\tserver files/main/m01.dat\n' "$filetime" "$ctimens" \
  "$(stat -c %i "$INSTALL/Server Files/main/m01.dat")" "$(stat -c %d "$INSTALL/Server Files/main/m01.dat")" \
  "$(sha256sum <"$ROOT/r1/Server Files/main/m01.dat" | cut -d' ' -f1)" >"$INSTALL/patch/$STATE"
chown "$PLAYER:$PLAYER" "$INSTALL/patch/$STATE"
chmod 0644 "$INSTALL/patch/$STATE"
before=$(wc -l <"$TRACE")
code=$(apply_patch "$PLAYER" /nonexistent)
[ "$(runs)" = 3 ] || fail "the player's run left no trace"
tail -n +"$((before + 1))" "$TRACE" | grep -qF "] patch: version 1, server folder 'main': 0 file(s) to update" &&
  fail "the player's run trusted the neighbour's state"
[ "$code" = 1 ] || fail "the player's run without a home folder exited with $code"
grep -qF "] patch: update not started: no folder of this user's own for the settings, saved games and logs: the user folder /nonexistent/.local/share/Quillmont cannot be made, and the game folder $(realpath "$INSTALL") cannot take them ($(realpath "$INSTALL") belongs to uid 0, not to this user); set HOME (or XDG_DATA_HOME) to a folder of this user's own" \
  "$TRACE" || fail "the player's run did not say how to mend the home: $(grep -F "update not started" "$TRACE")"
# Started without arguments, the program ends at once with the same words.
(cd "$INSTALL" && as_user "$PLAYER" /nonexistent SDL_VIDEO_DRIVER=dummy SDL_AUDIO_DRIVER=dummy \
  timeout 60 ./morvane >"$ROOT/window.out" 2>&1)
code=$?
[ "$code" = 1 ] || fail "the player's program without a home folder exited with $code: $(cat "$ROOT/window.out")"
grep -qF "set HOME (or XDG_DATA_HOME) to a folder of this user's own" "$ROOT/window.out" ||
  fail "the player's program did not say how to mend the home: $(cat "$ROOT/window.out")"
grep -qF "] the program ends: no folder of this user's own" "$TRACE" || fail "the trace does not say why the program ended"
[ -e "$INSTALL/Screenshot" ] && fail "the program made its folders in the game folder"
code=$(apply_patch "$PLAYER" "$ROOT/home-player")
[ "$code" = 0 ] || fail "the player's run with a home folder exited with $code"
cmp -s "$INSTALL/Server Files/main/m01.dat" "$ROOT/r1/Server Files/main/m01.dat" ||
  fail "the neighbour's server file was kept"
[ -n "$(ls "$ROOT/home-player/.local/share/Quillmont/patch/" 2>/dev/null)" ] ||
  fail "the player's run kept no state in the player's home"

# 3. The player's folders renamed: no sweep removes the files in them.
as_user "$NEIGHBOUR" "$ROOT/home-neighbour" rm -f "$INSTALL/SaveGame/main/slot1.sav" 2>/dev/null
[ -f "$INSTALL/SaveGame/main/slot1.sav" ] || fail "the neighbour could remove the player's saved game"
as_user "$NEIGHBOUR" "$ROOT/home-neighbour" sh -c 'cd "$1" && mv SaveGame SaveGame.bak && mv Logs Logs.orig &&
  rm -rf patch && mv patch.moved patch.renamed' sh "$INSTALL" || fail "the neighbour could not rename the folders"
RENAMED="SaveGame.bak/main/slot1.sav Logs.orig/crash_log.txt patch.renamed/state-0123456789ab.txt"
code=$(apply_patch "$PLAYER" /nonexistent)
[ "$code" = 1 ] || fail "the player's second run without a home folder exited with $code"
code=$(apply_patch 0 "$ROOT/home-root")
[ "$code" = 0 ] || fail "root's second run exited with $code"
for file in $RENAMED; do
  [ -f "$INSTALL/$file" ] || fail "a sweep removed the player's $file from its renamed folder"
done
for file in qyx.ini gui.ini accounts.bin seal.key; do
  [ -f "$INSTALL/$file" ] || fail "a sweep removed the player's $file"
done
echo "no sweep removed the player's files, and no state in a folder the neighbour may write was trusted"
