# Shared by scripts/test and scripts/run: runs the setup script and configures a build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc)}"

# Runs the setup script, its lines going to standard error as they come (through the descriptor
# itself: reopening /dev/stderr would truncate a log file it is redirected to), and answers the
# prefix from its last line.
deps_prefix() {
  local out
  out=$("$ROOT/scripts/setup" | { last=""; while IFS= read -r line; do printf '%s\n' "$line" >&2; last=$line; done
                                  printf '%s\n' "$last"; })
  case "$out" in DEPS_PREFIX=*) echo "${out#DEPS_PREFIX=}" ;; *) echo "setup failed" >&2; return 1 ;; esac
}

# The user folder of runs and tests: never the real home's. Settings, logs, saves and screenshots
# go to "$XDG_DATA_HOME/Quillmont"; caches and configuration of libraries stay under build/ too.
use_own_user_folder() {  # <folder>
  export XDG_DATA_HOME="$1/data" XDG_CACHE_HOME="$1/cache" XDG_CONFIG_HOME="$1/config"
  mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"
}

# The demo's settings in a user folder that has none yet: the demo character is a returning
# player's, so the first start does not open the help book over the town (F1 opens it). A
# qyx.ini already there is left as it is.
seed_demo_settings() {  # <data folder (XDG_DATA_HOME)>
  local folder="$1/Quillmont"
  [ -e "$folder/qyx.ini" ] && return 0
  mkdir -p "$folder"
  printf '[SETTINGS]\nFIRST_TIME_CONNECTION = 0\n' >"$folder/qyx.ini"
}

# configure <build-dir> <cmake args...>
configure() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_PREFIX_PATH="$DEPS_PREFIX" "$@" >/dev/null
}
