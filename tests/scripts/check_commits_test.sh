#!/usr/bin/env bash
# scripts/check-commits over a scratch repository: commits that keep the rules pass; each broken
# rule (a subject of 72 characters or more, a full stop at its end, a second line that is not
# blank, no body or a body of blanks) fails the check with the commit named and the rule said; a
# merge is held to the subject rules only; a bad commit before BASE is not read; a missing or
# unknown BASE is a usage error.
set -uo pipefail
export LC_ALL=C.UTF-8
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# shellcheck source=tests/scripts/outcome.sh
source "$(dirname "${BASH_SOURCE[0]}")/outcome.sh"
# The scratch repository reads no configuration of the machine or the user (templates, hooks).
export HOME="$work/home" GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.invalid \
  GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.invalid
mkdir -p "$HOME"
repo="$work/repo"
git init -q -b main "$repo"
cd "$repo" || exit 1

# commit <message, written as it stands>: an empty commit on the current branch.
commit() {
  printf '%s' "$1" >"$work/message"
  git commit -q --allow-empty --cleanup=verbatim -F "$work/message"
}
good="Keep the good commit's subject short

The body says why the change was made."
# Subjects measured in characters: 71 (73 bytes, with two letters outside ASCII) and 72.
long71="Subject of seventy-one characters with the letters é and ü, then padding"
long71=${long71:0:71}
long72="${long71}x"
if [ "$(printf '%s' "$long71" | wc -m)" -ne 71 ] || [ "$(printf '%s' "$long71" | wc -c)" -ne 73 ]; then
  echo "FAILED set-up: the 71-character subject is not 71 characters in 73 bytes"; exit 1
fi

# The history before BASE breaks every rule: the check must not read it.
commit "An old subject that ends with a full stop and runs on and on past the limit of the rules."
git tag base

# case <name> <commands that add the branch's commits> <expected rc> <text the output must hold>
#      [<text the output must not hold>]
check() {
  local name="$1" change="$2" want_rc="$3" want="$4" unwanted="${5:-}" out rc
  git checkout -q -b "$name" base
  eval "$change"
  out=$("$BASH" "$script" base 2>&1); rc=$?
  expect_outcome "$name" "$rc" "$out" "$want_rc" "$want" "$unwanted"
}

check good 'commit "$good"' 0 "1 commit in base..HEAD, all keeping the rules" "old subject"
check subject-of-71-characters-with-a-wide-letter 'commit "$long71

Seventy-one characters count as characters, not as bytes."' 0 "all keeping the rules"
check subject-of-72-characters 'commit "$long72

A body."' 1 "subject of 72 characters"
check full-stop 'commit "Stop here.

A body."' 1 "Stop here.: subject ends with a full stop"
check full-stop-before-blanks 'commit "Stop here.   

A body."' 1 "subject ends with a full stop"
check second-line-not-blank 'commit "Subject line
runs on into the body"' 1 "Subject line: second line not blank"
check no-body 'commit "Only a subject"' 1 "Only a subject: no body saying why"
check body-of-blanks 'commit "Only a subject and blanks

   
	
"' 1 "no body saying why"
check no-message 'git commit -q --allow-empty --allow-empty-message -m ""' 1 "no subject; no body saying why"
check several-rules 'commit "$long72.
body"' 1 "subject of 73 characters (at most 71); subject ends with a full stop; second line not blank"
# Each offending commit is named with its own short hash, a good one between them is not.
check names-each-commit 'commit "First bad." && first=$(git rev-parse --short HEAD) && commit "$good" &&
  commit "Second bad" && second=$(git rev-parse --short HEAD)' 1 "2 of 3 commits in base..HEAD break" "Keep the good"
if [ $failures -eq 0 ]; then
  out=$("$BASH" "$script" base 2>&1)
  for sha in "$first" "$second"; do
    grep -qF "  $sha " <<<"$out" || { echo "FAILED names-each-commit: $sha not named in: $out"; failures=$((failures + 1)); }
  done
fi
# A merge: its subject only; a merge's subject with a full stop still fails.
check merge-without-body 'git checkout -q -b side base && commit "$good" && git checkout -q merge-without-body &&
  git merge -q --no-ff --no-edit side' 0 "2 commits in base..HEAD, all keeping the rules"
check merge-subject-with-stop 'git checkout -q -b side2 base && commit "$good" && git checkout -q merge-subject-with-stop &&
  git merge -q --no-ff -m "Merge the side branch." side2' 1 "Merge the side branch.: subject ends with a full stop"
check nothing-new ':' 0 "no commits in base..HEAD"

# Usage errors: no BASE, a BASE that is no commit.
for args in "" "no-such-revision"; do
  out=$("$BASH" "$script" $args 2>&1); rc=$?
  if [ $rc -ne 2 ]; then
    echo "FAILED usage '$args': expected rc=2, got rc=$rc: $out"; failures=$((failures + 1))
  fi
done

[ $failures -eq 0 ] && echo "check-commits: all cases behave"
exit $((failures > 0))
