#!/usr/bin/env bash
# The reach census end to end over a scratch program: a library of two members linked through the
# program's linker launcher (cmake/census-link) with --gc-sections; scripts/check-unreached names
# the function nobody calls, the function of the member the link never took, and a file-local
# function, demangled and without clone suffixes, leaves out the inline function of a header;
# it passes once they are listed with a reason and fails on a stale entry, on an entry without
# a reason and on one whose reason gives the tests as readers when no test names it; --print keeps
# the reasons.
set -uo pipefail
launcher="$1"
script="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cd "$work" || exit 1
cat >shared.h <<'T'
#pragma once
inline int Twice(int x) { return 2 * x; }
T
cat >a.cpp <<'T'
#include "shared.h"
namespace reach { int Used(int x) { return Twice(x) + 1; } }
namespace reach { int NobodyCalls(int x) { return Twice(x) * 3; } }
namespace { [[gnu::noinline]] int LocalHelper(int x) { return x * 7; } }
int (*volatile g_keep)(int) = nullptr;
namespace reach { int AlsoUnused(int x) { return LocalHelper(x); } }
T
cat >b.cpp <<'T'
namespace reach { int InAnUntakenMember() { return 5; } }
T
cat >m.cpp <<'T'
namespace reach { int Used(int); }
int main(int argc, char**) { return reach::Used(argc); }
T
g++ -O2 -ffunction-sections -c a.cpp b.cpp m.cpp || exit 1
ar rcs libscratch.a a.o b.o || exit 1
"$launcher" "$work/morvane.gc-sections.txt" g++ m.o libscratch.a -Wl,--gc-sections -Wl,--print-gc-sections -o scratch ||
  fail "the link through the launcher failed"
[ -s morvane.gc-sections.txt ] || fail "no census file"
grep -q '^member libscratch.a(a.o)$' morvane.gc-sections.txt || fail "the taken member is not in the census file"

: >allow.txt
out=$("$script" --allow-list allow.txt "$work")
[ $? -ne 0 ] || fail "an empty allow-list passed"
for name in 'reach::NobodyCalls(int)' 'reach::InAnUntakenMember()' '(anonymous namespace)::LocalHelper(int)' \
            'reach::AlsoUnused(int)'; do
  grep -qF "not listed: $name" <<<"$out" || fail "not named: $name"
done
grep -qF 'reach::Used(int)' <<<"$out" && fail "a reached function is named"
grep -qF 'Twice' <<<"$out" && fail "the inline function of a header is named"
grep -qF '.cold' <<<"$out" && fail "a clone suffix is left"

cat >allow.txt <<'T'
# scratch
## nobody calls these
(anonymous namespace)::LocalHelper(int)
reach::AlsoUnused(int)
reach::InAnUntakenMember()
reach::NobodyCalls(int)
T
"$script" --allow-list allow.txt "$work" >/dev/null || fail "a complete allow-list failed"
printf 'reach::Used(int)\n' >>allow.txt
out=$("$script" --allow-list allow.txt "$work")
[ $? -ne 0 ] || fail "a stale entry passed"
grep -qF 'reaches it now' <<<"$out" || fail "the stale entry is not named"
grep -qF -- '--update' <<<"$out" || fail "the failure does not tell how to refresh the list"

printf '# scratch\nreach::NobodyCalls(int)\n' >allow.txt
"$script" --allow-list allow.txt "$work" >/dev/null && fail "an entry without a reason passed"

# A reason that gives the tests or tools as readers holds only for a function that a file of
# tests/, tools/, bench/ or fuzz/ names; one reached through another is taken at its word.
mkdir -p tree/tests tree/tools tree/docs
printf 'int Check() { return reach::NobodyCalls(2); }\n' >tree/tests/check_test.cpp
printf 'reach::AlsoUnused is named in the docs only\n' >tree/docs/AlsoUnused.md
cat >allow.txt <<'T'
# scratch
## read by tests
reach::AlsoUnused(int)
reach::NobodyCalls(int)

## nobody calls these
(anonymous namespace)::LocalHelper(int)
reach::InAnUntakenMember()
T
out=$("$script" --allow-list allow.txt --sources tree "$work")
[ $? -ne 0 ] || fail "an entry that no test reads passed under a reason that says tests read it"
grep -qF 'names it: reach::AlsoUnused(int)' <<<"$out" || fail "the entry no test reads is not named"
grep -qF 'names it: reach::NobodyCalls(int)' <<<"$out" && fail "an entry a test reads is refused"
sed -i 's/^## read by tests$/## only tests call it (directly or through another such function)/' allow.txt
"$script" --allow-list allow.txt --sources tree "$work" >/dev/null ||
  fail "an entry that tests reach through another function failed"
sed -i 's/^## only tests call it.*/## read by the tools/' allow.txt
printf 'int main() { return reach::AlsoUnused(1); }\n' >tree/tools/tool.cpp
"$script" --allow-list allow.txt --sources tree "$work" >/dev/null || fail "entries a test and a tool read failed"

printf '# scratch\n## kept for the tools\nreach::NobodyCalls(int)\n' >allow.txt
printed=$("$script" --print --allow-list allow.txt "$work")
grep -qx '## kept for the tools' <<<"$printed" || fail "--print lost the reason"
[ "$(grep -A1 -x '## kept for the tools' <<<"$printed" | tail -n1)" = 'reach::NobodyCalls(int)' ] ||
  fail "--print moved the entry away from its reason"
grep -qx 'reach::AlsoUnused(int)' <<<"$printed" || fail "--print left out a new name"

[ "$failures" = 0 ] && echo "check-unreached: all cases pass"
exit "$failures"
