#!/usr/bin/env bash
# scripts/message-index over a scratch tree: the page it writes passes its check; a changed id, a
# handler registered in another's place, a hook filled with another function, a target method
# implemented elsewhere, left to its default or called anew, a request sent from
# another function, a message or request without its comment, a request nothing sends, an id the
# script cannot read and an id registered twice each fail the check, which names the command that
# writes the page again (or the place to mend).
set -uo pipefail
# Arguments: the script, and the Python interpreter to run it with (default python3).
script="$1"
python="${2:-python3}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

lay_tree() {  # <dir>
  rm -rf "$1"; mkdir -p "$1"/{docs,game,app,Interface/demo,Network}
  cat >"$1/Interface/demo/DemoMessageIds.h" <<'T'
#pragma once
#include <cstdint>
namespace demomsg {
constexpr uint16_t kHello = 5;  // a greeting: the demo window says it
// The farewell, closing the demo window.
constexpr uint16_t kBye = 7;
constexpr uint16_t kAlias = kBye;
}  // namespace demomsg
T
  cat >"$1/Interface/demo/DemoMessages.cpp" <<'T'
#include "Interface/demo/DemoMessageIds.h"
Hello DecodeHello(VRKPacket& packet) { return Hello{packet.Get16()}; }
void HandleHello(VRKPacket& packet) {
    const Hello h = DecodeHello(packet);
    Show(h);
}
struct DemoHooks {
    std::function<void()> closed;
};
DemoHooks g_demoHooks;
DemoHooks& GetDemoHooks() { return g_demoHooks; }
void HandleBye(VRKPacket&) {
    CloseDemo();
    if (g_demoHooks.closed) g_demoHooks.closed();
}
void RegisterDemoHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(demomsg::kHello, &HandleHello);
    registerHandler(demomsg::kAlias, &HandleBye);
}
T
  cat >"$1/Interface/demo/DemoModule.cpp" <<'T'
void DemoModule::InstallMessages() { AddMessages(&RegisterDemoHandlers); }
T
  cat >"$1/game/Clock.cpp" <<'T'
namespace {
constexpr uint16_t kClockMessage = 45;  // the game clock
}
void ReadClock(VRKPacket& packet) { g_clock = packet.Get32(); }
void RegisterClock(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(kClockMessage, &ReadClock);
}
T
  cat >"$1/app/Start.cpp" <<'T'
void ForgetDemo() {}
void WireEverything() {
    RegisterClock(&RegisterWithDispatcher);
    DemoHooks& demo = GetDemoHooks();
    demo.closed = &ForgetDemo;
}
void UnwireEverything() { GetDemoHooks().closed = nullptr; }
T
  cat >"$1/Network/RequestIds.h" <<'T'
#pragma once
#include <cstdint>
namespace request {
constexpr uint16_t kAskHello = 8;  // asks for a greeting
}  // namespace request
T
  cat >"$1/Interface/demo/DemoWindow.cpp" <<'T'
#include "Network/RequestIds.h"
void DemoWindow::Open() { SendEmpty(request::kAskHello); }
void DemoWindow::Close() { Hide(); }
T
  cat >"$1/game/Sky.h" <<'T'
#pragma once
// What the weather message changes in the world.
class SkyTarget {
public:
    virtual ~SkyTarget() = default;
    virtual void Lock() {}
    virtual void SetWeather(int /*kind*/) {}
    virtual void SetWind(int /*speed*/) {}
};
SkyTarget& GetSkyTarget();
T
  cat >"$1/game/Sky.cpp" <<'T'
#include "game/Sky.h"
namespace {
constexpr uint16_t kSkyMessage = 47;  // the weather over the world
SkyTarget g_nullSky;
SkyTarget* g_sky = nullptr;
}  // namespace
SkyTarget& GetSkyTarget() { return g_sky ? *g_sky : g_nullSky; }
void ApplyWeather(SkyTarget& sky, int kind) { sky.SetWeather(kind); }
void ReadSky(VRKPacket& packet) {
    const int kind = packet.Get8();
    GetSkyTarget().Lock();
    ApplyWeather(GetSkyTarget(), kind);
}
void RegisterSky(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(kSkyMessage, &ReadSky);
}
T
  cat >"$1/app/SkyAdapter.cpp" <<'T'
#include "game/Sky.h"
class SkyAdapter final : public SkyTarget {
public:
    void Lock() override { g_skyLock.lock(); }
    void SetWeather(int kind) override { g_weather = kind; }
    void SetWind(int speed) override { g_wind = speed; }
};
T
  # What the weather reaches through other code: a helper holding the sky's lock, a class with a
  # method of a name another class has too, a function of a name another file defines too.
  cat >>"$1/game/Sky.cpp" <<'T'
namespace {
struct SkyHold {
    explicit SkyHold(SkyTarget& sky) : sky_(sky) { sky_.Lock(); }
    ~SkyHold() { sky_.Unlock(); }
    SkyTarget& sky_;
};
}  // namespace
T
  sed -i 's/^    virtual void Lock() {}$/&\n    virtual void Unlock() {}\n    virtual void SetRain(int \/\*amount\*\/) {}/' "$1/game/Sky.h"
  sed -i 's/^    void Lock() override { g_skyLock.lock(); }$/&\n    void Unlock() override { g_skyLock.unlock(); }\n    void SetRain(int amount) override { g_rain = amount; }/' \
    "$1/app/SkyAdapter.cpp"
  cat >"$1/game/Vane.h" <<'T'
#pragma once
class Weathervane {
public:
    void Turn(int speed);
};
Weathervane& TheVane();
T
  cat >"$1/game/Vane.cpp" <<'T'
#include "game/Vane.h"
#include "game/Sky.h"
void Weathervane::Turn(int speed) { GetSkyTarget().SetWind(speed); }
Weathervane& TheVane() {
    static Weathervane vane;
    return vane;
}
T
  cat >"$1/app/Windmill.cpp" <<'T'
#include "game/Sky.h"
class Windmill {
public:
    void Turn(int speed) { GetSkyTarget().SetRain(speed); }
};
T
  echo 'void Blow(int speed);' >"$1/game/Wind.h"
  printf '#include "game/Wind.h"\n#include "game/Sky.h"\nvoid Blow(int speed) { GetSkyTarget().SetWind(speed); }\n' \
    >"$1/game/Wind.cpp"
  echo 'void Blow(int speed);' >"$1/app/Fan.h"
  printf '#include "app/Fan.h"\n#include "game/Sky.h"\nvoid Blow(int speed) { GetSkyTarget().SetRain(speed); }\n' \
    >"$1/app/Fan.cpp"
  sed -i 's/^    RegisterClock(&RegisterWithDispatcher);$/&\n    RegisterSky(\&RegisterWithDispatcher);/' "$1/app/Start.cpp"
  cat >>"$1/game/Clock.cpp" <<'T'
void AskAgain() {
    VRKPacket p;
    p.Put16(request::kAskHello);
    SendRequest(p);
}
T
}

expect() {  # <name> <want rc 0|1> <pattern the output must hold> <command...>
  local name="$1" want="$2" pattern="$3"; shift 3
  local out rc
  out=$("$@" 2>&1); rc=$?
  if { [ "$want" = 0 ] && [ "$rc" -ne 0 ]; } || { [ "$want" = 1 ] && [ "$rc" -eq 0 ]; }; then
    echo "FAIL $name: exit $rc"; echo "$out"; failures=$((failures + 1)); return
  fi
  if [ -n "$pattern" ] && ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: output lacks /$pattern/"; echo "$out"; failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}

tree="$work/tree"
lay_tree "$tree"
expect "no page yet fails" 1 "message-index --write" "$python" "$script" --root "$tree"
expect "write" 0 "wrote docs/messages.md" "$python" "$script" --root "$tree" --write
expect "the written page passes" 0 "" "$python" "$script" --root "$tree"
page="$tree/docs/messages.md"
for want in '^\| 5 \| `demomsg::kHello` \| `HandleHello` \(`Interface/demo/DemoMessages.cpp`\) \| `DecodeHello` \| none \| none \| the demo family \(`DemoModule`\) \| a greeting: the demo window says it \|$' \
            '^\| 7 \| `demomsg::kBye` \| `HandleBye` .* \| no fields \| `DemoHooks::closed`: `ForgetDemo` \(`app/Start.cpp`\) \| none \| the demo family .* \| The farewell, closing the demo window. \|$' \
            '^\| 45 \| `kClockMessage` \| `ReadClock` \(`game/Clock.cpp`\) \| read in the handler \| none \| none \| `app/Start.cpp` \(`WireEverything`\) \| the game clock \|$' \
            '^\| 47 \| `kSkyMessage` \| `ReadSky` \(`game/Sky.cpp`\) \| read in the handler \| none \| `SkyTarget::Lock`, `SkyTarget::SetWeather`: `SkyAdapter` \(`app/SkyAdapter.cpp`\) \| `app/Start.cpp` \(`WireEverything`\) \| the weather over the world \|$' \
            '^\| 8 \| `request::kAskHello` \| `DemoWindow::Open` \(`Interface/demo/DemoWindow.cpp`\); `AskAgain` \(`game/Clock.cpp`\) \| asks for a greeting \|$'; do
  if grep -qE -- "$want" "$page"; then echo "ok   row /$want/"; else echo "FAIL row /$want/"; cat "$page"; failures=$((failures + 1)); fi
done

sed -i 's/kHello = 5;/kHello = 6;/' "$tree/Interface/demo/DemoMessageIds.h"
expect "a changed id fails" 1 "^\+\| 6 \| .*message-index --write|message-index --write" "$python" "$script" --root "$tree"

lay_tree "$tree"; "$python" "$script" --root "$tree" --write >/dev/null
sed -i 's/registerHandler(demomsg::kHello, &HandleHello);/registerHandler(demomsg::kHello, \&HandleBye);/' \
  "$tree/Interface/demo/DemoMessages.cpp"
expect "another handler fails" 1 "does not match the code" "$python" "$script" --root "$tree"

lay_tree "$tree"; "$python" "$script" --root "$tree" --write >/dev/null
sed -i 's/demo.closed = &ForgetDemo;/demo.closed = [] { ForgetDemo(); };/' "$tree/app/Start.cpp"
expect "a hook filled with another function fails" 1 "^\+\| 7 .*a lambda in \`WireEverything\`" \
  "$python" "$script" --root "$tree"

# A hook filled where the function is not defined shows the file of its definition.
lay_tree "$tree"
sed -i 's/^void ForgetDemo() {}$//' "$tree/app/Start.cpp"
echo 'void ForgetDemo() { Hide(); }' >>"$tree/game/Clock.cpp"
"$python" "$script" --root "$tree" --write >/dev/null
if grep -qE '^\| 7 .*`DemoHooks::closed`: `ForgetDemo` \(`game/Clock.cpp`\)' "$tree/docs/messages.md"; then
  echo "ok   a filler shows with the file that defines it"
else
  echo "FAIL a filler shows with the file that defines it"; grep '^| 7 ' "$tree/docs/messages.md"; failures=$((failures + 1))
fi

# The target methods a handler reaches (in itself or in what it calls): the page names each with
# the class and file that implement it, and fails when one moves, goes or is called anew.
sky_implemented_elsewhere() {
  sed -i 's/void SetWeather(int kind) override { g_weather = kind; }/void SetWeather(int kind) override;/' \
    "$tree/app/SkyAdapter.cpp"
  echo 'void SkyAdapter::SetWeather(int kind) { g_weather = kind; }' >"$tree/app/SkyWeather.cpp"
}
sky_left_to_its_default() { sed -i '/void SetWeather(int kind) override/d' "$tree/app/SkyAdapter.cpp"; }
sky_through_the_files_variable() { sed -i 's/^    GetSkyTarget().Lock();$/    if (g_sky) g_sky->SetWind(kind);/' "$tree/game/Sky.cpp"; }
sky_calls_another() { sed -i 's/sky.SetWeather(kind);/sky.SetWeather(kind);\n    sky.SetWind(kind);/' "$tree/game/Sky.cpp"; }
target_cases=(
  "a target method implemented in another file fails|sky_implemented_elsewhere|\`SkyTarget::SetWeather\`: \`SkyAdapter\` \(\`app/SkyWeather.cpp\`\)"
  "a target method no longer implemented fails|sky_left_to_its_default|\`SkyTarget::SetWeather\`: its default \(\`game/Sky.h\`\)"
  "a target method called anew fails|sky_calls_another|\`SkyTarget::SetWind\`: \`SkyAdapter\` \(\`app/SkyAdapter.cpp\`\)"
  "a target method called through a variable of the file fails|sky_through_the_files_variable|\`SkyTarget::SetWind\`, \`SkyTarget::SetWeather\`: \`SkyAdapter\`"
)
for case in "${target_cases[@]}"; do
  IFS='|' read -r name edit want <<<"$case"
  lay_tree "$tree"; "$python" "$script" --root "$tree" --write >/dev/null
  "$edit"
  expect "$name" 1 "^\+\| 47 .*$want" "$python" "$script" --root "$tree"
done

# What a handler reaches through code the walk must follow: a helper holding a lock for its
# block, a method called on an object (a local one, or one a function hands out), a function
# whose name another file defines too, a hook called in a function the handler calls or through a
# variable of any name. Each fails the check until the page is written again; the method of the
# same name in another class, or the function of the same name in a file the handler does not
# include, is not reached.
sky_holds_its_lock() { sed -i 's/^void ApplyWeather(SkyTarget& sky, int kind) { sky.SetWeather(kind); }$/void ApplyWeather(SkyTarget\& sky, int kind) {\n    SkyHold hold(sky);\n    sky.SetWeather(kind);\n}/' "$tree/game/Sky.cpp"; }
sky_turns_a_local_vane() {
  sed -i 's/^    ApplyWeather(GetSkyTarget(), kind);$/&\n    Weathervane vane;\n    vane.Turn(kind);/' "$tree/game/Sky.cpp"
  sed -i '1a #include "game/Vane.h"' "$tree/game/Sky.cpp"
}
sky_turns_the_vane_handed_out() {
  sed -i 's/^    ApplyWeather(GetSkyTarget(), kind);$/&\n    TheVane().Turn(kind);/' "$tree/game/Sky.cpp"
  sed -i '1a #include "game/Vane.h"' "$tree/game/Sky.cpp"
}
sky_blows() {
  sed -i 's/^    ApplyWeather(GetSkyTarget(), kind);$/&\n    Blow(kind);/' "$tree/game/Sky.cpp"
  sed -i '1a #include "game/Wind.h"' "$tree/game/Sky.cpp"
}
hello_says_bye_in_a_callee() {
  sed -i 's/^    Show(h);$/&\n    SayBye();/' "$tree/Interface/demo/DemoMessages.cpp"
  echo 'void SayBye() { if (g_demoHooks.closed) g_demoHooks.closed(); }' >>"$tree/Interface/demo/DemoMessages.cpp"
}
hello_says_bye_through_a_reference() {
  sed -i 's/^    Show(h);$/&\n    DemoHooks\& d = GetDemoHooks();\n    d.closed();/' "$tree/Interface/demo/DemoMessages.cpp"
}
reach_cases=(
  "a lock helper's lock and unlock fail|sky_holds_its_lock|47|\`SkyTarget::Lock\`, \`SkyTarget::SetWeather\`, \`SkyTarget::Unlock\`: \`SkyAdapter\`|"
  "a method called on a local object fails|sky_turns_a_local_vane|47|\`SkyTarget::SetWind\`: \`SkyAdapter\`|SetRain"
  "a method called on what a function hands out fails|sky_turns_the_vane_handed_out|47|\`SkyTarget::SetWind\`: \`SkyAdapter\`|SetRain"
  "a function whose name two files define fails|sky_blows|47|\`SkyTarget::SetWind\`: \`SkyAdapter\`|SetRain"
  "a hook called in a function the handler calls fails|hello_says_bye_in_a_callee|5|\`DemoHooks::closed\`: \`ForgetDemo\` \(\`app/Start.cpp\`\)|"
  "a hook called through a variable of any name fails|hello_says_bye_through_a_reference|5|\`DemoHooks::closed\`: \`ForgetDemo\` \(\`app/Start.cpp\`\)|"
)
for case in "${reach_cases[@]}"; do
  IFS='|' read -r name edit id want unwanted <<<"$case"
  lay_tree "$tree"; "$python" "$script" --root "$tree" --write >/dev/null
  "$edit"
  expect "$name" 1 "^\+\| $id .*$want" "$python" "$script" --root "$tree"
  if [ -n "$unwanted" ]; then
    "$python" "$script" --root "$tree" --write >/dev/null
    if grep -E "^\| $id " "$tree/docs/messages.md" | grep -q -- "$unwanted"; then
      echo "FAIL $name: row $id reaches $unwanted, which it does not call"; grep -E "^\| $id " "$tree/docs/messages.md"
      failures=$((failures + 1))
    fi
  fi
done

lay_tree "$tree"; "$python" "$script" --root "$tree" --write >/dev/null
sed -i 's/^void DemoWindow::Open() { SendEmpty(request::kAskHello); }/void DemoWindow::Open() { Show(); }/; s/^void DemoWindow::Close() { Hide(); }/void DemoWindow::Close() { SendEmpty(request::kAskHello); }/' \
  "$tree/Interface/demo/DemoWindow.cpp"
expect "a request sent from another function fails" 1 "^\+\| 8 .*DemoWindow::Close" "$python" "$script" --root "$tree"

lay_tree "$tree"
sed -i 's/request::kAskHello/8/' "$tree/Interface/demo/DemoWindow.cpp" "$tree/game/Clock.cpp"
expect "a request nothing sends fails" 1 "RequestIds.h:4: nothing sends the request .request::kAskHello." \
  "$python" "$script" --root "$tree" --write

lay_tree "$tree"
sed -i 's|  // asks for a greeting||' "$tree/Network/RequestIds.h"
expect "a request without its comment fails" 1 "request constant request::kAskHello .* has no comment" \
  "$python" "$script" --root "$tree" --write

lay_tree "$tree"; "$python" "$script" --root "$tree" --write >/dev/null
sed -i 's|  // a greeting: the demo window says it||' "$tree/Interface/demo/DemoMessageIds.h"
expect "a message without its comment fails" 1 "demomsg::kHello \(Interface/demo/DemoMessageIds.h:4\) has no comment" \
  "$python" "$script" --root "$tree" --write

lay_tree "$tree"
sed -i 's/registerHandler(demomsg::kHello, /registerHandler(uint16_t(demomsg::kHello + 1), /' "$tree/Interface/demo/DemoMessages.cpp"
expect "an id the script cannot read fails" 1 "DemoMessages.cpp:17: the id .* is no constant" \
  "$python" "$script" --root "$tree" --write

lay_tree "$tree"
sed -i 's/kBye = 7;/kBye = 5;/' "$tree/Interface/demo/DemoMessageIds.h"
expect "an id registered twice fails" 1 "id 5 is registered twice" "$python" "$script" --root "$tree" --write

lay_tree "$tree"
sed -i 's/^    registerHandler(kClockMessage, &ReadClock);/    for (uint16_t id = kClockMessage; id < 47; ++id) registerHandler(id, \&ReadClock);/' "$tree/game/Clock.cpp"
expect "a registration in a loop fails" 1 "Clock.cpp:6: a registration in a loop" "$python" "$script" --root "$tree" --write

exit $((failures > 0))
