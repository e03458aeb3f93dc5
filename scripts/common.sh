# Shared by scripts/test and scripts/run: runs the setup script and configures a build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc)}"

deps_prefix() {
  local out
  out=$("$ROOT/scripts/setup" | tee /dev/stderr | tail -n1)
  case "$out" in DEPS_PREFIX=*) echo "${out#DEPS_PREFIX=}" ;; *) echo "setup failed" >&2; return 1 ;; esac
}

# configure <build-dir> <cmake args...>
configure() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_PREFIX_PATH="$DEPS_PREFIX" "$@" >/dev/null
}
