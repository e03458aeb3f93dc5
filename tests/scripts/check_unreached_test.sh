#!/usr/bin/env bash
# The reach census end to end over a scratch program: a library of two members linked through the
# program's linker launcher (cmake/census-link) with --gc-sections; scripts/check-unreached names
# the function nobody calls, the function of the member the link never took, and a file-local
# function, demangled and without clone suffixes, leaves out the inline function of a header;
# it passes once they are listed with a reason and fails on a stale entry, on an entry without
# a reason and on one whose reason gives the tests, tools or benchmarks as readers when no object
# of theirs references its symbol; a destructor's deleting form is an entry of its own; --print
# keeps the reasons.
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

# A reason that gives the tests, tools or benchmarks as readers holds only for a function whose own
# symbol an object of that folder of the build references (nm -u). A name in a comment, another
# class's function of the same name, a reader of another folder, a call through another function
# or the other forms of a destructor do not count.
cat >c.cpp <<'T'
// A crate lives to the end: its destructor, and its box's within it, run at exit; nothing deletes a
// box as itself.
namespace reach { struct Box { virtual ~Box(); int n = 0; }; }
namespace reach { struct Crate : Box { ~Crate() override; }; Crate::~Crate() {} Crate g_crate; }
namespace reach { int Count() { return g_crate.n; } }
namespace reach { struct Other { static int NobodyCalls(int x) { return x; } }; }
namespace reach { int Helper(int x) { return x + 4; } int Outer(int x) { return Helper(x) * 2; } }
T
cat >d.cpp <<'T'
namespace reach { volatile int g_closed = 0; }
namespace reach { struct Box { virtual ~Box(); int n = 0; }; Box::~Box() { g_closed = g_closed + 1; } }
T
g++ -O2 -ffunction-sections -c d.cpp -o d.o || exit 1
g++ -O2 -ffunction-sections -c c.cpp -o c.o || exit 1
ar rcs libscratch.a a.o b.o c.o d.o || exit 1
cat >m2.cpp <<'T'
namespace reach { int Used(int); int Count(); }
int main(int argc, char**) { return reach::Used(argc) + reach::Count(); }
T
g++ -O2 -ffunction-sections -c m2.cpp || exit 1
"$launcher" "$work/morvane.gc-sections.txt" g++ m2.o libscratch.a -Wl,--gc-sections -Wl,--print-gc-sections \
  -o scratch || fail "the second link through the launcher failed"
out=$("$script" --print --allow-list /dev/null "$work")
grep -qx 'reach::Box::~Box() \[deleting\]' <<<"$out" || fail "the deleting destructor is not an entry of its own"
grep -qx 'reach::Box::~Box()' <<<"$out" && fail "the destructor that runs at exit is named"

mkdir -p tests tools bench
# The test names NobodyCalls only in a comment and calls another class's function of that name;
# it calls Outer, which calls Helper; the tool calls AlsoUnused; the benchmark calls LocalHelper's
# caller only (nothing).
cat >tests/check_test.cpp <<'T'
namespace reach { int Outer(int); struct Other { static int NobodyCalls(int x); }; }
// reach::NobodyCalls(int) is what this would check
int Check() { return reach::Outer(1) + reach::Other::NobodyCalls(2); }
T
printf 'namespace reach { int AlsoUnused(int); }\nint main() { return reach::AlsoUnused(1); }\n' >tools/tool.cpp
printf 'int Bench() { return 0; }\n' >bench/bench.cpp
(cd tests && g++ -O2 -c check_test.cpp) && (cd tools && g++ -O2 -c tool.cpp) && (cd bench && g++ -O2 -c bench.cpp) ||
  exit 1
write_list() {  # <reason of NobodyCalls> <reason of AlsoUnused> <reason of the destructor> [<of Outer>]
  cat >allow.txt <<T
# scratch
## $1
reach::NobodyCalls(int)

## $2
reach::AlsoUnused(int)

## $3
reach::Box::~Box() [deleting]

## the parts of a listed function that is their only caller
(anonymous namespace)::LocalHelper(int)
reach::Helper(int)

## ${4:-the tests call it}
reach::Outer(int)

## nobody calls these
reach::InAnUntakenMember()
T
}
refused() {  # <what> <entry> <reasons...>: the check fails on the entry
  local what="$1" entry="$2"
  shift 2
  write_list "$@"
  out=$("$script" --allow-list allow.txt "$work")
  [ $? -ne 0 ] || fail "$what passed"
  grep -qF "references it: $entry" <<<"$out" || fail "$what: not named: $entry"
}
write_list 'nobody calls it' 'the tool calls it' 'nothing deletes one'
out=$("$script" --allow-list allow.txt "$work") || fail "true reasons failed: $out"
refused "a name in a comment and another class's function of that name" 'reach::NobodyCalls(int)' \
  'read by tests' 'the tool calls it' 'nothing deletes one'
refused "a function the tests reach through another" 'reach::NobodyCalls(int)' \
  'only tests call it (directly or through another such function)' 'the tool calls it' 'nothing deletes one'
refused "a function the tests read given to the tools" 'reach::Outer(int)' \
  'nobody calls it' 'the tool calls it' 'nothing deletes one' 'the tools make it, the test server among them'
refused "a function the tool reads given to the benchmarks" 'reach::AlsoUnused(int)' \
  'nobody calls it' 'a benchmark reads it' 'nothing deletes one'
refused "a deleting destructor given to the tests for its other forms" 'reach::Box::~Box() [deleting]' \
  'nobody calls it' 'the tool calls it' 'a reset of the tests'
# The folded name of a destructor is no entry: the program runs the destructor at exit.
write_list 'nobody calls it' 'the tool calls it' 'nothing deletes one'
sed -i 's/^reach::Box::~Box() \[deleting\]$/reach::Box::~Box()/' allow.txt
out=$("$script" --allow-list allow.txt "$work")
[ $? -ne 0 ] || fail "a destructor the program runs at exit passed as unreached"
grep -qF 'reaches it now (or it is gone): reach::Box::~Box()' <<<"$out" || fail "the destructor's folded entry is not named"

printf '# scratch\n## kept for the tools\nreach::NobodyCalls(int)\n' >allow.txt
printed=$("$script" --print --allow-list allow.txt "$work")
grep -qx '## kept for the tools' <<<"$printed" || fail "--print lost the reason"
[ "$(grep -A1 -x '## kept for the tools' <<<"$printed" | tail -n1)" = 'reach::NobodyCalls(int)' ] ||
  fail "--print moved the entry away from its reason"
grep -qx 'reach::AlsoUnused(int)' <<<"$printed" || fail "--print left out a new name"

[ "$failures" = 0 ] && echo "check-unreached: all cases pass"
exit "$failures"
