#!/usr/bin/env bash
# The seam census finds every hook field of a hooks struct: over a scratch tree, fields declared
# several to a line (callables and function pointers, with brace initialisers and lambdas among
# their initialisers), an array of callables and a field after an inline member function or a
# nested struct are each a hook; a member function that returns a callable or takes a function
# pointer is none.
set -uo pipefail
script="$1"
python="${2:-python3}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/launcher"
cat >"$work/root/launcher/Scratch.h" <<'T'
#include <functional>
struct ScratchHooks {
    std::function<bool()> quitting;
    std::function<void()> lock, unlock;
    std::function<int(int, int)> add = nullptr, sub;
    void (*begin)(), (*end)(int);
    std::function<void()> steps[3];
    bool Ready() const { return quitting != nullptr; }
    std::function<void()> click;
    std::function<void()> Make() const;
    void SetCheck(bool (*blocked)());
    std::function<void()> opened{}, closed{};
    std::function<void()> shown = [] {}, hidden;
    std::function<int()> counted = [] { int n = 0; return n; }, dropped = [] { return 1; };
    struct Inner {
        int x;
    } inner;
    std::function<void()> after;
};
T
"$python" - "$script" "$work/root" <<'T'
import sys
sys.dont_write_bytecode = True  # no cache beside the script
from importlib.machinery import SourceFileLoader
census = SourceFileLoader("seam_census", sys.argv[1]).load_module()
census.ROOT = sys.argv[2]
found = sorted(s for s in census.find_seams() if s.startswith("hook "))
expected = sorted("hook ScratchHooks::" + f
                  for f in ("quitting", "lock", "unlock", "add", "sub", "begin", "end", "steps", "click", "opened",
                            "closed", "shown", "hidden", "counted", "dropped", "after"))
if found != expected:
    print("FAIL: found %s\n      expected %s" % (found, expected))
    print("      missing: %s; not hooks: %s" % (sorted(set(expected) - set(found)), sorted(set(found) - set(expected))))
    sys.exit(1)
T
status=$?
[ "$status" = 0 ] && echo "seam-census: every hook field found, several to a line too"
exit "$status"
