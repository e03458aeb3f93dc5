#!/usr/bin/env bash
# scripts/apt-archive-uri over made-up apt folders: the Debian archive of the machine's own
# release is found in each source form, other archives are passed over, and no source is an error.
set -uo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case <name> <expected uri, or "FAIL"> ; files are laid in $work/<name>/ beforehand
check() {
  local name="$1" want="$2" got rc
  got=$(APT_ETC="$work/$name" OS_RELEASE="$work/os-release" "$script" 2>"$work/$name.err"); rc=$?
  if [ "$want" = FAIL ]; then
    if [ $rc -eq 0 ] || ! grep -q "names an archive" "$work/$name.err"; then
      echo "FAILED $name: expected a failure with a message, got rc=$rc '$got'"; failures=$((failures + 1))
    fi
  elif [ $rc -ne 0 ] || [ "$got" != "$want" ]; then
    echo "FAILED $name: expected '$want', got rc=$rc '$got' $(cat "$work/$name.err")"; failures=$((failures + 1))
  fi
}
lay() { mkdir -p "$work/$1/sources.list.d"; }

echo 'VERSION_CODENAME=bookworm' > "$work/os-release"

lay one-line
printf '# deb http://commented.example/debian bookworm main\ndeb [arch=amd64 signed-by=/k.gpg] http://mirror.one/debian bookworm main contrib\n' \
  > "$work/one-line/sources.list"
check one-line http://mirror.one/debian

lay list-file
printf 'deb https://other.example/apt cloud-sdk-bookworm main\n' > "$work/list-file/sources.list.d/a.list"
printf 'deb-src http://mirror.two/debian bookworm main\n' > "$work/list-file/sources.list.d/b.list"
check list-file http://mirror.two/debian

lay deb822
cat > "$work/deb822/sources.list.d/debian.sources" <<'S'
Types: deb
URIs: http://off.example/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb
# a comment inside the stanza
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main

Types: deb deb-src
URIs: http://mirror.three/debian http://spare.example/debian
Suites: bookworm bookworm-updates
Components: main
S
cat > "$work/deb822/sources.list.d/node.sources" <<'S'
Types: deb
URIs: https://node.example/node
Suites: nodistro
Components: main
S
check deb822 http://mirror.three/debian

lay none
printf 'deb http://security.example/debian-security bookworm-security main\n' > "$work/none/sources.list"
printf 'deb http://old.example/debian bullseye main\n' > "$work/none/sources.list.d/old.list.disabled"
check none FAIL

lay empty
check empty FAIL

if [ $failures -eq 0 ]; then echo "apt-archive-uri: all cases passed"; exit 0; fi
exit 1
