#!/usr/bin/env bash
# The whole-program runs start their client with its caches in the run's own scratch folder: the
# graphics driver keeps its shader cache under XDG_CACHE_HOME, or, without it, under the home the
# password file names whatever HOME says, which is the real home of whoever runs the tests. Each
# run is started as ctest starts it (a cache folder of the build's given, and a shader cache
# folder named outright), with stand-ins for the client, which writes down its environment and
# its folder and then waits, and for the test server, the hand-off and the patch tools; the run is
# ended once its client has started.
# Usage: client_cache_test.sh <tests folder of the checkout>
set -u
tests=$1
scratch=$(mktemp -d)
run_pid=""
trap '[ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The stand-ins. The client's second copy carries a patch-list key (the self-update run wants one
# in the program it updates, and none in the shipped one).
bin="$scratch/bin"
mkdir -p "$bin" "$scratch/key" "$scratch/tmp" "$scratch/home" "$scratch/given/cache"
cat >"$bin/client" <<STANDIN
#!/usr/bin/env bash
{ echo "folder=\$(pwd -P)"; env; } >"$scratch/seen.part" && mv "$scratch/seen.part" "$scratch/seen"
exec sleep 600 </dev/null >/dev/null 2>&1
STANDIN
{ cat "$bin/client"; echo "# 00aa11bb22cc"; } >"$bin/client-with-key"
printf '    return "00aa11bb22cc";\n' >"$scratch/key/TestPatchKey.cpp"
echo 00 >"$scratch/key/private.hex"
cat >"$bin/server" <<'STANDIN'
#!/usr/bin/env bash
echo "testserver listening on 127.0.0.1:9"
echo "testserver site on http://127.0.0.1:9/launcher/"
exec sleep 600 </dev/null >/dev/null 2>&1
STANDIN
printf '#!/usr/bin/env bash\necho stand-in-handoff\n' >"$bin/handoff"
printf '#!/usr/bin/env bash\nexit 0\n' >"$bin/publish"
cat >"$bin/site" <<'STANDIN'
#!/usr/bin/env bash
while [ $# -gt 0 ]; do [ "$1" = --authority ] && : >"$2"; shift; done
echo "patch site https://127.0.0.1:9/patch/"
exec sleep 600 </dev/null >/dev/null 2>&1
STANDIN
chmod +x "$bin"/*

# The runs, each with its arguments.
cases=(
  "game/in_world_run.sh $bin/client $bin/server $bin/handoff world"
  "game/persist_run.sh $bin/client $bin/server $bin/handoff"
  "launcher/launcher_run.sh $bin/client"
  "launcher/launcher_connect.sh $bin/client $bin/server"
  "launcher/launcher_update.sh $bin/client-with-key $bin/client $bin/publish $bin/site $scratch/key/private.hex"
  "app/quit_during_box.sh $bin/client"
  "app/refusal_box_signal.sh $bin/client"
)
inside() { case "$(realpath -m "$1")/" in "$(realpath -m "$2")"/*) return 0 ;; esac; return 1; }  # <path> <folder>
for each in "${cases[@]}"; do
  read -r script arguments <<<"$each"
  rm -f "$scratch/seen"
  # shellcheck disable=SC2086
  env TMPDIR="$scratch/tmp" HOME="$scratch/home" XDG_CACHE_HOME="$scratch/given/cache" \
    MESA_SHADER_CACHE_DIR="$scratch/given/cache/mesa_shader_cache" bash "$tests/$script" $arguments \
    >"$scratch/run.out" 2>&1 &
  run_pid=$!
  # The client's start, or the run's end before it (a bound on a hang only).
  for _ in $(seq 1200); do
    [ -e "$scratch/seen" ] || ! kill -0 "$run_pid" 2>/dev/null && break
    sleep 0.1
  done
  kill "$run_pid" 2>/dev/null
  wait "$run_pid" 2>/dev/null
  run_pid=""
  if [ ! -e "$scratch/seen" ]; then
    fail "$script started no client: $(tail -n 20 "$scratch/run.out")"
    continue
  fi
  # The run's folder is the one its client's install folder lies in.
  run=$(dirname "$(sed -n 's/^folder=//p' "$scratch/seen")")
  inside "$run" "$scratch/tmp" || fail "$script: its client ran outside a scratch folder of the run ($run)"
  cache=$(sed -n 's/^XDG_CACHE_HOME=//p' "$scratch/seen")
  if [ -z "$cache" ]; then
    fail "$script gives its client no XDG_CACHE_HOME (the driver's cache would go into the password file's home)"
  elif [ "${cache:0:1}" != / ] || ! inside "$cache" "$run"; then
    fail "$script gives its client the cache folder $cache, outside the run's folder $run"
  fi
  mesa=$(sed -n 's/^MESA_SHADER_CACHE_DIR=//p' "$scratch/seen")
  [ -z "$mesa" ] || inside "$mesa" "$run" ||
    fail "$script gives its client the shader cache folder $mesa, outside the run's folder $run"
done
left=$(cd "$scratch/tmp" && find . -mindepth 1 -maxdepth 1)
[ -z "$left" ] || fail "the runs left their scratch folders: $left"
[ -z "$(ls -A "$scratch/home")" ] || fail "the runs wrote into HOME: $(ls -A "$scratch/home")"

[ "$failures" = 0 ] && echo "passed"
exit "$failures"
