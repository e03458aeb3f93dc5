#!/usr/bin/env bash
# The seam census counts a seam function's call only from a function the program reaches: over a
# scratch source and a scratch reach list, a call inside a listed (never reached) function does not
# count, the same call in a reached function, in an overload of another arity or in a header does.
set -uo pipefail
script="$1"
python="${2:-python3}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/unreached.txt" <<'T'
# scratch
## a reset nothing runs
ResetEnterWorld()
game::(anonymous namespace)::Rewind(int)
Flow::Stop(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&, int) const
T
cat >"$work/Source.cpp" <<'T'
void ResetEnterWorld() { SetEnterWorldClock(nullptr); }
void StartEnterWorld() {
    auto f = [] { return 1; };
    if (f()) { SetWalkClock(nullptr); }
}
namespace game {
namespace {
void Rewind(int n) { SetGameFlowClock(nullptr); }
void Rewind() { SetUiClock(nullptr); }
}  // namespace
}  // namespace game
void Flow::Stop(const std::string& why, int code) const { SetTimeSource(nullptr); }
Flow::Flow(int a) : a_(a), b_{a} { SetSoundSink(nullptr); }
T
"$python" - "$script" "$work" <<'T'
import sys
sys.dont_write_bytecode = True  # no cache beside the script
from importlib.machinery import SourceFileLoader
census = SourceFileLoader("seam_census", sys.argv[1]).load_module()
work = sys.argv[2]
unreached = census.unreached_functions(work + "/unreached.txt")
text = census.strip_comments(open(work + "/Source.cpp").read())
spans = census.function_spans(text)
failures = 0
for call, counts in (("SetEnterWorldClock", False), ("SetWalkClock", True), ("SetGameFlowClock", False),
                     ("SetUiClock", True), ("SetTimeSource", False), ("SetSoundSink", True)):
    at = text.index(call)
    enclosing = [(name, n) for start, end, name, n in spans if start < at < end]
    counted = not (enclosing and enclosing[-1] in unreached)
    if counted != counts:
        print("FAIL: %s %s (enclosing: %s)" % (call, "counted" if counted else "not counted", enclosing))
        failures += 1
sys.exit(failures)
T
status=$?
[ "$status" = 0 ] && echo "seam-census: a call counts only from reached code"
exit "$status"
