#!/usr/bin/env bash
# scripts/check-format over a scratch repository with the project's .clang-format: a formatted
# tree passes; a tracked file that the formatter would change fails the check with its name listed
# (and only its name); an untracked file and a region the formatter is told to leave alone do not
# count; --fix formats the files so that the check passes; without any clang-format the check
# fails with a message saying so.
set -uo pipefail
script="$1"
style="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# shellcheck source=tests/scripts/outcome.sh
source "$(dirname "${BASH_SOURCE[0]}")/outcome.sh"

lay_tree() {  # <dir>
  rm -rf "$1"; mkdir -p "$1/low" "$1/mid"
  cp "$style" "$1/.clang-format"
  cat >"$1/low/Low.h" <<'T'
#pragma once
#include <cstdint>

namespace low {

struct Point {
    int32_t x = 0, y = 0;
};

inline int32_t Sum(const Point& p) { return p.x + p.y; }

}  // namespace low
T
  cat >"$1/mid/Mid.cpp" <<'T'
#include "low/Low.h"

int Twice(const char* name, int value) {
    if (!name) return 0;
    switch (value) {
        case 0: return 1;
        default: break;
    }
    return 2 * value;
}
T
  git -C "$1" init -q && git -C "$1" add -A
}

# case <name> <command run in the tree, or ""> <expected rc> <text the output must hold, or "">
#      [<text the output must not hold>]
check() {
  local name="$1" change="$2" want_rc="$3" want="$4" unwanted="${5:-}" tree="$work/$1" out rc
  lay_tree "$tree"
  [ -z "$change" ] || (cd "$tree" && eval "$change")
  out=$("$script" "$tree" 2>&1); rc=$?
  expect_outcome "$name" "$rc" "$out" "$want_rc" "$want" "$unwanted"
}

check formatted-tree "" 0 "2 files formatted"
check pointer-on-the-name "sed -i 's/const char\* name/const char *name/' mid/Mid.cpp" 1 "  mid/Mid.cpp" "low/Low.h"
check two-space-indent "sed -i 's/^    int32_t x/  int32_t x/' low/Low.h" 1 "  low/Low.h" "mid/Mid.cpp"
check brace-on-its-own-line "sed -i 's/^int Twice(const char\* name, int value) {/int Twice(const char* name, int value)\n{/' mid/Mid.cpp" \
  1 "  mid/Mid.cpp"
check line-past-the-limit \
  "printf 'int Long(int a) { return a + 100000000 + 200000000 + 300000000 + 400000000 + 500000000 + 600000000 + 700000000 + 800000000 + 900000000 + 7; }\n' >>mid/Mid.cpp" \
  1 "  mid/Mid.cpp"
check new-tracked-file "printf 'int  Bad( ) {return 1;}\n' >mid/New.cpp && git add mid/New.cpp" 1 "  mid/New.cpp" "mid/Mid.cpp"
check untracked-file-is-ignored "printf 'int  Bad( ) {return 1;}\n' >mid/New.cpp" 0 ""
check region-left-alone \
  "printf '// clang-format off\nconst int kTable[] = {\n    1,  2,\n    30, 40,\n};\n// clang-format on\n' >>mid/Mid.cpp" 0 ""
check include-order-kept "sed -i 's/#include <cstdint>/#include <vector>\n#include <cstdint>/' low/Low.h" 0 ""

# --fix formats the tracked files and leaves the check passing.
tree="$work/fix"
lay_tree "$tree"
sed -i 's/const char\* name/const char *name/; s/^    if/  if/' "$tree/mid/Mid.cpp"
fix_out=$("$script" --fix "$tree" 2>&1); fix_rc=$?
out=$("$script" "$tree" 2>&1); rc=$?
if [ $fix_rc -ne 0 ] || [ $rc -ne 0 ] || ! grep -qF 'int Twice(const char* name, int value) {' "$tree/mid/Mid.cpp" ||
   ! grep -qF '    if (!name) return 0;' "$tree/mid/Mid.cpp"; then
  echo "FAILED fix: rc=$fix_rc then rc=$rc: $fix_out / $out"; failures=$((failures + 1))
fi

# No formatter on the path: a clear failure, not a pass.
tree="$work/no-formatter"
lay_tree "$tree"
mkdir -p "$work/empty-bin"
out=$(PATH="$work/empty-bin" "$BASH" "$script" "$tree" 2>&1); rc=$?
if [ $rc -eq 0 ] || ! grep -qF "neither clang-format-14 nor clang-format is installed" <<<"$out"; then
  echo "FAILED no-formatter: expected a failure naming the missing formatter, got rc=$rc: $out"
  failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "check-format: all cases behave"
exit $((failures > 0))
