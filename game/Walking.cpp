#include "game/Walking.h"

#include <chrono>
#include <cstdlib>
#include <exception>

#include "core/DebugLog.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "Network/RequestIds.h"
#include "platform/WakeSignal.h"

namespace {

WalkState g_walk;
KeyboardWalkState g_keyboard;
TargetFollowState g_follow;

WalkWorld g_nullWorld;
std::atomic<WalkWorld*> g_world{nullptr};
std::atomic<Comm*> g_comm{nullptr};
std::atomic<IClock*> g_walkClock{nullptr};

int64_t SystemWallMs() {
    // Milliseconds since 1601-01-01, the epoch of the system file time.
    constexpr int64_t kEpochOffsetMs = 11644473600000LL;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + kEpochOffsetMs;
}
std::atomic<int64_t (*)()> g_wallMs{&SystemWallMs};

IClock& WalkClock() {
    IClock* c = g_walkClock.load();
    return c ? *c : SystemClock();
}
Comm& Connection() {
    Comm* c = g_comm.load();
    return c ? *c : Comm::Get();
}

int32_t Chebyshev(int32_t dx, int32_t dy) {
    int64_t ax = std::llabs(int64_t(dx)), ay = std::llabs(int64_t(dy));
    return static_cast<int32_t>(ax > ay ? ax : ay);
}

// Direction by the signs of (dx, dy).
int16_t DirectionBySigns(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return walk::kNone;
    if (dy == 0) return dx > 0 ? walk::kEast : walk::kWest;
    if (dx == 0) return dy > 0 ? walk::kSouth : walk::kNorth;
    if (dx > 0) return dy > 0 ? walk::kSouthEast : walk::kNorthEast;
    return dy > 0 ? walk::kSouthWest : walk::kNorthWest;
}

void SendCellRequest(uint16_t id, int32_t x, int32_t y, uint32_t targetId) {
    Connection().SendPacket(VRKPacket::CellRequest(id, x, y, targetId));
}
void SendWalkRequest(uint16_t id) { Connection().SendPacket(VRKPacket::Bare(id)); }

}  // namespace

namespace walk {
Step StepOf(int direction) {
    static constexpr Step kSteps[9] = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    if (direction < 0 || direction > 8) return {};
    return kSteps[direction];
}
}  // namespace walk

void SetWalkWorld(WalkWorld* world) { g_world.store(world); }
WalkWorld& GetWalkWorld() {
    WalkWorld* w = g_world.load();
    return w ? *w : g_nullWorld;
}
void SetWalkComm(Comm* comm) { g_comm.store(comm); }
void SetWalkClock(IClock* clock) { g_walkClock.store(clock); }
void SetWalkWallClock(int64_t (*wallMs)()) { g_wallMs.store(wallMs ? wallMs : &SystemWallMs); }

WalkState& GetWalkState() { return g_walk; }
KeyboardWalkState& GetKeyboardWalkState() { return g_keyboard; }
TargetFollowState& GetTargetFollowState() { return g_follow; }

void ResetWalking() {
    g_walk.originX = g_walk.originY = g_walk.targetX = g_walk.targetY = 0;
    g_walk.lastDirection = 0;
    g_walk.stopped = 1;
    g_walk.pointerX = g_walk.pointerY = 0;

    g_keyboard.mode = 0;
    g_keyboard.forceOff = 0;
    g_keyboard.previousInsert = 0;
    g_keyboard.direction = 0;
    for (auto& k : g_keyboard.previousKeys) k = 0;
    g_keyboard.lastReleaseMs = 0;
    g_keyboard.savedDirection = 0;

    g_follow.targetId = 0;
    g_follow.follow = g_follow.attackOnReach = g_follow.chase = 0;
    g_follow.useOnReach = g_follow.actOnReach = 0;
    g_follow.useX = g_follow.useY = g_follow.actX = g_follow.actY = 0;
    g_follow.lastTargetX = g_follow.lastTargetY = 0;
    g_follow.lastPassMs = walk::kFollowNeverPassed;
    g_follow.moveCompletionRequest = 0;
    g_follow.positionReportRequest = 0;
    g_follow.stepAllowed = 1;
    g_follow.lastStepTime = 0;
    g_follow.ownFacing = 1;
    g_follow.moveCountdown = 0;
}

// ---- Walk-target operations ----

void StartWalkTo(int32_t x, int32_t y, bool force) {
    WalkWorld& w = GetWalkWorld();
    if (!force && !w.ClickToMove()) return;
    int32_t px = w.PlayerX(), py = w.PlayerY();
    if (Chebyshev(x - px, y - py) < 2) return;
    g_walk.targetX = x;
    g_walk.targetY = y;
    g_walk.originX = px;
    g_walk.originY = py;
    g_walk.lastDirection = 0;
    g_walk.stopped = 0;
    // The game thread steps toward the target: it may be asleep until its next timed work.
    qyx::platform::GameThreadWake().Notify();
}

bool HasReachedWalkTarget(int32_t range) {
    if (g_walk.stopped.load()) return true;
    return Chebyshev(g_walk.targetX - g_walk.originX, g_walk.targetY - g_walk.originY) <= range;
}

void ResetWalkOrigin() {
    WalkWorld& w = GetWalkWorld();
    g_walk.originX = w.PlayerX();
    g_walk.originY = w.PlayerY();
}

void StopWalking() { g_walk.stopped = 1; }

void StepWalkOrigin() {
    int32_t ox = g_walk.originX, oy = g_walk.originY, tx = g_walk.targetX, ty = g_walk.targetY;
    if (ox != tx) g_walk.originX = ox + (tx > ox ? 1 : -1);
    if (oy != ty) g_walk.originY = oy + (ty > oy ? 1 : -1);
}

int16_t DirectionToWalkTarget() {
    int64_t dx = int64_t(g_walk.targetX) - g_walk.originX, dy = int64_t(g_walk.targetY) - g_walk.originY;
    int64_t ax = std::llabs(dx), ay = std::llabs(dy);
    if (dx == 0 && dy == 0) return walk::kNone;
    if (dx == 0 || ay > 2 * ax) return dy > 0 ? walk::kSouth : walk::kNorth;
    if (dy == 0 || ax > 2 * ay) return dx > 0 ? walk::kEast : walk::kWest;
    if (dx < 0) return dy > 0 ? walk::kSouthWest : walk::kNorthWest;
    return dy > 0 ? walk::kSouthEast : walk::kNorthEast;
}

int16_t NextWalkDirection() {
    if (g_walk.stopped.load()) return walk::kNone;
    WalkWorld& w = GetWalkWorld();
    int32_t px = w.PlayerX(), py = w.PlayerY();
    int last = g_walk.lastDirection.load();
    if (last != 0) {
        walk::Step s = walk::StepOf(last);
        if (int64_t(px) - g_walk.originX != s.dx || int64_t(py) - g_walk.originY != s.dy) return walk::kNone;
    }
    g_walk.originX = px;
    g_walk.originY = py;
    int32_t mx = 0, my = 0;
    w.PointerPosition(mx, my);
    g_walk.pointerX = mx;
    g_walk.pointerY = my;

    int cursor = w.CursorIndex();
    if (cursor != 0 && cursor != 15) return PointerDirection(mx, my, w.ViewWidth(), w.ViewHeight());

    int16_t d = DirectionBySigns(static_cast<int32_t>(int64_t(g_walk.targetX) - px),
                                 static_cast<int32_t>(int64_t(g_walk.targetY) - py));
    if (d != walk::kNone) g_walk.lastDirection = d;
    return d;
}

// ---- Keyboard auto-walk ----

void UpdateKeyboardWalk(uint8_t* keys) {
    if (!keys) return;
    WalkWorld& w = GetWalkWorld();
    KeyboardWalkState& k = g_keyboard;

    bool insert = keys[walk::kKeyInsert] != 0;
    // Insert with Shift (the paste key) or with Ctrl is not the auto-walk's key.
    const bool pasteOrCopy = keys[walk::kKeyLeftShift] || keys[walk::kKeyRightShift] || keys[walk::kKeyLeftCtrl] ||
                             keys[walk::kKeyRightCtrl];
    bool forced = k.forceOff.load() != 0;
    if ((insert && !k.previousInsert.load() && !pasteOrCopy) || forced) {
        bool on = forced ? false : !k.mode.load();
        k.mode = on ? 1 : 0;
        k.forceOff = 0;
        if (on) {
            w.SystemLine(walk::kTextAutoWalkOn);
        } else {
            w.SystemLine(walk::kTextAutoWalkOff);
            k.direction = 0;
        }
    }
    k.previousInsert = insert ? 1 : 0;
    if (!k.mode.load()) return;

    bool wasd = w.WasdAllowed() && !w.ChatTyping();
    bool pad = !w.NumLockOn();
    auto down = [&](uint8_t code) { return keys[code] != 0; };
    auto padDown = [&](uint8_t code) { return pad && down(code); };
    bool up = down(walk::kKeyUp), dn = down(walk::kKeyDown), lf = down(walk::kKeyLeft), rt = down(walk::kKeyRight);
    bool W = wasd && down(walk::kKeyW), S = wasd && down(walk::kKeyS), A = wasd && down(walk::kKeyA),
         D = wasd && down(walk::kKeyD);

    int32_t start = k.direction.load();
    int32_t dir = start;
    if (padDown(walk::kPad1) || (dn && lf) || (S && A))
        dir = 5;
    else if (padDown(walk::kPad3) || (dn && rt) || (S && D))
        dir = 6;
    else if (padDown(walk::kPad7) || (up && lf) || (W && A))
        dir = 7;
    else if (padDown(walk::kPad9) || (up && rt) || (W && D))
        dir = 8;
    else if (padDown(walk::kPad8) || up || W)
        dir = 1;
    else if (padDown(walk::kPad6) || rt || D)
        dir = 2;
    else if (padDown(walk::kPad2) || dn || S)
        dir = 3;
    else if (padDown(walk::kPad4) || lf || A)
        dir = 4;
    else if (padDown(walk::kPad5))
        dir = 0;

    const bool now[8] = {up, dn, lf, rt, W, S, A, D};
    bool released = false;
    for (int i = 0; i < 8; ++i) {
        if (i >= 4 && !wasd) break;
        if (k.previousKeys[i].load() && !now[i]) released = true;
    }
    if (released) {
        uint64_t t = WalkClock().NowMs64();
        if (t - k.lastReleaseMs.load() < walk::kReleaseHoldMs)
            dir = k.savedDirection.load();
        else
            k.savedDirection = start;
        k.lastReleaseMs = t;
    }
    for (int i = 0; i < 8; ++i) k.previousKeys[i] = now[i] ? 1 : 0;
    k.direction = dir;

    switch (dir) {
        case 1: keys[walk::kKeyUp] = 1; break;
        case 2: keys[walk::kKeyRight] = 1; break;
        case 3: keys[walk::kKeyDown] = 1; break;
        case 4: keys[walk::kKeyLeft] = 1; break;
        case 5: keys[walk::kKeyDown] = keys[walk::kKeyLeft] = 1; break;
        case 6: keys[walk::kKeyDown] = keys[walk::kKeyRight] = 1; break;
        case 7: keys[walk::kKeyUp] = keys[walk::kKeyLeft] = 1; break;
        case 8: keys[walk::kKeyUp] = keys[walk::kKeyRight] = 1; break;
        default: break;
    }
}

// ---- Target following ----

namespace {
void ClearFollow() {
    g_follow.follow = 0;
    g_follow.attackOnReach = 0;
    g_follow.chase = 0;
    g_follow.targetId = 0;
}

void FollowPass() {
    TargetFollowState& f = g_follow;
    WalkWorld& w = GetWalkWorld();
    if (f.moveCountdown.load() != 0) return;

    int64_t now = g_wallMs.load()();
    if (!f.moveCompletionRequest.load()) {
        if ((!f.follow.load() && !f.attackOnReach.load()) || f.targetId.load() == 0 ||
            now - f.lastPassMs.load() <= walk::kFollowPacingMs)
            return;
    }
    f.lastPassMs = now;

    if (f.moveCompletionRequest.load()) {
        f.moveCountdown = w.TicksPerTile();
        w.LockWorld();
        w.LockObjects();
        try {
            w.CompleteMove(f.ownFacing.load());
        } catch (...) {
            w.UnlockObjects();
            w.UnlockWorld();
            throw;
        }
        w.UnlockObjects();
        w.UnlockWorld();
        w.RequestFullRedraw();
    }

    if (f.follow.load() && w.IsPartyMember(f.targetId.load())) ClearFollow();

    if (f.attackOnReach.load() && w.SelectedTarget() != f.targetId.load()) f.attackOnReach = 0;

    int32_t px = w.PlayerX(), py = w.PlayerY();
    uint32_t target = f.targetId.load();
    if ((f.follow.load() || f.attackOnReach.load()) && target != 0) {
        int16_t dx = 0, dy = 0;
        bool dying = false;
        w.LockObjects();
        bool found = false;
        try {
            found = w.ObjectPosAndDying(target, dx, dy, dying);
        } catch (...) {
            w.UnlockObjects();
            throw;
        }
        w.UnlockObjects();
        if (!found || dying) {
            ClearFollow();
        } else {
            int32_t far = Chebyshev(dx, dy);
            if (f.follow.load() && far > 1) StartWalkTo(px + dx, py + dy, false);
            if (f.attackOnReach.load()) {
                if (!f.follow.load() && f.chase.load() && far > 1) f.follow = 1;
                f.lastTargetX = px + dx;
                f.lastTargetY = py + dy;
            }
        }
    }

    int32_t range = (f.useOnReach.load() || f.actOnReach.load()) ? 3 : f.attackOnReach.load() ? 1 : 0;
    if (HasReachedWalkTarget(range) || !f.follow.load()) {
        if (f.attackOnReach.load() &&
            (f.targetId.load() == 0 || Chebyshev(px - f.lastTargetX, py - f.lastTargetY) <= 1)) {
            StopWalking();
            f.follow = 0;
            SendCellRequest(walk::kRequestAttack, f.lastTargetX, f.lastTargetY, f.targetId.load());
        } else if (f.useOnReach.load()) {
            f.follow = 0;
            SendCellRequest(walk::kRequestUse, f.useX, f.useY, f.targetId.load());
            f.useOnReach = 0;
        } else if (f.actOnReach.load()) {
            f.follow = 0;
            SendCellRequest(walk::kRequestAct, f.actX, f.actY, f.targetId.load());
            f.actOnReach = 0;
        }
    }

    if (f.positionReportRequest.exchange(0)) {
        f.stepAllowed = 0;
        f.lastStepTime = WalkClock().NowMs();
        SendWalkRequest(walk::kRequestPositionReport);
        VRKPacket p;
        p.Put16(walk::kRequestPosition)
            .Put16(static_cast<uint32_t>(w.PlayerX()))
            .Put16(static_cast<uint32_t>(w.PlayerY()))
            .Put8(f.ownFacing.load());
        Connection().SendPacket(p);
        SendWalkRequest(request::kWorldView);
    }
    f.moveCompletionRequest = 0;
}
}  // namespace

void UpdateTargetFollow() {
    try {
        FollowPass();
    } catch (const std::exception& e) {
        DEBUG_LOG("Exception: %s", e.what());
    } catch (...) {
        DEBUG_LOG("Exception: Unknowed");
    }
}
