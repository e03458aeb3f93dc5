#!/usr/bin/env bash
# scripts/check-layers over a scratch tree: a clean tree passes, and one bad include of each form
# fails with its file and line named (root-relative in quotes and in angle brackets, "../area/",
# relative to the including file, a family reaching a family its row does not list, an area
# reaching into a family of an area it may not include), a table whose rows list each other
# fails, and so do files of one folder that include each other around a circle (a file with its
# header counts as one).
set -uo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

lay_tree() {  # <dir>
  rm -rf "$1"; mkdir -p "$1"/{docs,low,mid,app,top/kit,top/chat,top/hud}
  cat >"$1/docs/layout.md" <<'T'
<!-- layers: begin -->
| area | what it holds | may include |
|---|---|---|
| `low` | the lowest area | |
| `mid` | above low | `low` |
| `top` | the windows | `low` `mid` |
| `top/kit` | the shared kit | |
| `top/chat` | the chat | `top/kit` |
| `top/hud` | the HUD | `top/kit` `top/chat` |
| `app` | everything | every area |
<!-- layers: end -->
T
  printf '#pragma once\n' >"$1/low/Low.h"
  printf '#pragma once\n#include "low/Low.h"\n#include <vector>\n#include "Mid2.h"\n' >"$1/mid/Mid.h"
  printf '#pragma once\n' >"$1/mid/Mid2.h"
  printf '#pragma once\n' >"$1/mid/Mid3.h"
  printf '#include "mid/Mid.h"\n' >"$1/mid/Mid3.cpp"
  printf '#pragma once\n#include "mid/Mid.h"\n' >"$1/top/kit/Kit.h"
  printf '#include "top/kit/Kit.h"\n#include "Chat.h"\n#include "./Chat.h"\n' >"$1/top/chat/Chat.cpp"
  printf '#pragma once\n' >"$1/top/chat/Chat.h"
  printf '#pragma once\n' >"$1/top/hud/Hud.h"
  printf '#include "top/chat/Chat.h"\n#include "../kit/Kit.h"\n#include <low/Low.h>\n' >"$1/top/hud/Hud.cpp"
}

# case <name> <file> <line to add> <expected text in the report, or PASS> [<sed script for the table>]
check() {
  local name="$1" file="$2" add="$3" want="$4" table="${5:-}" tree="$work/$1" out rc
  lay_tree "$tree"
  [ -z "$add" ] || printf '%s\n' "$add" >>"$tree/$file"
  [ -z "$table" ] || sed -i "$table" "$tree/docs/layout.md"
  out=$("$script" "$tree" 2>&1); rc=$?
  if [ "$want" = PASS ]; then
    [ $rc -eq 0 ] || { echo "FAILED $name: expected a pass, got rc=$rc: $out"; failures=$((failures + 1)); }
  elif [ $rc -eq 0 ] || ! grep -qF -- "$want" <<<"$out"; then
    echo "FAILED $name: expected rc!=0 and '$want', got rc=$rc: $out"; failures=$((failures + 1))
  fi
}

check clean-tree "" "" PASS
check quoted-root low/Low.cpp '#include "mid/Mid.h"' "low/Low.cpp:1: low includes mid"
check angle-brackets low/Low.cpp '#include <mid/Mid.h>' "low/Low.cpp:1: low includes mid"
check parent-folder low/Low.cpp '#include "../mid/Mid.h"' "low/Low.cpp:1: low includes mid"
check beside-includer top/Top.cpp '#include "hud/Hud.h"' "top/Top.cpp:1: top includes top/hud"
check parent-into-family mid/Mid2.h '#include "../top/kit/Kit.h"' "mid/Mid2.h:2: mid includes top/kit"
check relative-into-family top/chat/Chat.h '#include "../hud/Hud.h"' "top/chat/Chat.h:2: top/chat includes top/hud"
check family-not-listed top/kit/Kit.h '#include "top/chat/Chat.h"' "top/kit/Kit.h:3: top/kit includes top/chat"
check family-above-area top/kit/Kit.h '#include <top/hud/Hud.h>' "top/kit/Kit.h:3: top/kit includes top/hud"
check area-into-family mid/Mid.h '#  include "top/chat/Chat.h"' "mid/Mid.h:5: mid includes top/chat"
check system-header-passes low/Low.cpp '#include <mid_not_an_area/x.h>' PASS
check app-reaches-all app/Main.cpp '#include "top/hud/Hud.cpp"' PASS
check two-way-families "" "" "the rows top/chat and top/hud list each other" 's#^| `top/chat` | the chat | `top/kit` |#| `top/chat` | the chat | `top/kit` `top/hud` |#'
check two-way-areas "" "" "the rows low and mid list each other" 's#^| `low` | the lowest area | |#| `low` | the lowest area | `mid` |#'
check headers-in-a-circle mid/Mid2.h '#include "Mid.h"' "mid/Mid2 includes mid/Mid"
check sources-in-a-circle mid/Mid.cpp '#include "Mid3.h"' "mid/Mid includes mid/Mid3"
check one-way-stack-passes "" "" PASS 's#^| `top/hud` | the HUD | `top/kit` `top/chat` |#| `top/hud` | the HUD | `top/kit` `top/chat` `low` |#'

if [ "$failures" = 0 ]; then echo "check-layers self-test: every case as expected"; fi
[ "$failures" = 0 ]
