#include "game/EnterWorld.h"

#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/ConversationPartner.h"
#include "core/DebugLog.h"
#include "core/ExitState.h"
#include "core/LoadingThreads.h"
#include "core/ProcessState.h"
#include "game/FlowState.h"
#include "game/Placement.h"
#include "game/RenderThread.h"
#include "game/Walking.h"
#include "Network/VRKPacket.h"
#include "platform/ThreadName.h"
#include "Network/RequestIds.h"

namespace {

constexpr const char* kEnterWorldLogSource = "Packet";

EntryWorld g_nullEntry;
std::atomic<EntryWorld*> g_entry{nullptr};
std::atomic<IClock*> g_enterWorldClock{nullptr};

std::mutex g_enterWorldHooksMutex;
EnterWorldHooks g_enterWorldHooks;

// The periodic request 75.
std::atomic<bool> g_periodicSent{false};
std::atomic<uint32_t> g_lastPeriodicMs{0};

// The entry thread.
// Joined at the latest when the program's statics go (the waits inside end on the quit flag).
struct EntryThread {
    std::thread thread;
    ~EntryThread() {
        if (thread.joinable()) thread.join();
    }
};
std::mutex g_enterWorldThreadMutex;
EntryThread g_entryThread;
std::thread& g_thread = g_entryThread.thread;
std::atomic<bool> g_threadRunning{false};
thread_local bool t_inEntry = false;

IClock& EnterWorldClock() {
    IClock* c = g_enterWorldClock.load();
    return c ? *c : SystemClock();
}

EnterWorldHooks Hooks() {
    std::lock_guard<std::mutex> l(g_enterWorldHooksMutex);
    return g_enterWorldHooks;
}

void Log(int line, const char* text) { DebugLog::Write(kEnterWorldLogSource, line, "%s", text); }

void SendEnterWorldRequest(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    SendRequest(p);
}

void ForceAutoWalkOffForEntry() {
    KeyboardWalkState& k = GetKeyboardWalkState();
    if (k.mode.load()) k.forceOff = 1;
}

bool SmoothTilesReady() {
    const GameFlowHooks& flowHooks = GetGameFlowHooks();
    return flowHooks.smoothTilesReady ? flowHooks.smoothTilesReady() : g_boSmoothTilesReady.load() != 0;
}

// Waits in 50 ms steps until `ready`; false after `limitMs` or on quit.
template <typename Ready>
bool BoundedWait(Ready&& ready, uint32_t limitMs) {
    IClock& clock = EnterWorldClock();
    for (uint32_t waited = 0; !ready(); waited += enterworld::kSmoothTilesStepMs) {
        if (g_boQuitApp.load() || waited >= limitMs) return false;
        clock.SleepMs(enterworld::kSmoothTilesStepMs);
    }
    return true;
}

// The entry did not place the character: the loading-screen wait ends and the program exits
// with the error.
void FailEntry(const std::string& reason) {
    GetGameFlow().entryFailed = true;
    DebugLog::Write(kEnterWorldLogSource, __LINE__, "EntergamePart2: failed: %s", reason.c_str());
    EnterWorldHooks hooks = Hooks();
    if (hooks.entryFailed) {
        hooks.entryFailed(reason);
        return;
    }
    ExitState::Instance().SetError(1, "The character could not be placed in the world (" + reason + ").");
    ExitState::Instance().RequestExit(false);
}

}  // namespace

void SetEntryWorld(EntryWorld* world) { g_entry.store(world); }
EntryWorld& GetEntryWorld() {
    EntryWorld* w = g_entry.load();
    return w ? *w : g_nullEntry;
}

EnterWorldHooks GetEnterWorldHooks() {
    std::lock_guard<std::mutex> l(g_enterWorldHooksMutex);
    return g_enterWorldHooks;
}

void SetEnterWorldHooks(EnterWorldHooks hooks) {
    std::lock_guard<std::mutex> l(g_enterWorldHooksMutex);
    g_enterWorldHooks = std::move(hooks);
}
void SetEnterWorldClock(IClock* clock) { g_enterWorldClock.store(clock); }

bool InEntergamePart2() { return t_inEntry; }

int EntergamePart2(void*) {
    struct EntryMark {
        EntryMark() { t_inEntry = true; }
        ~EntryMark() { t_inEntry = false; }
    } mark;
    Log(__LINE__, "EntergamePart2: start");
    if (!BoundedWait(SmoothTilesReady, enterworld::kSmoothTilesLimitMs)) {
        if (!g_boQuitApp.load()) FailEntry("the smooth tiles were not ready in time");
        return 0;
    }
    // The locks below are taken Player, World, then Objects, the order of every other path; the
    // render thread stays parked meanwhile all the same.
    EnterWorldHooks hooks = Hooks();
    const auto parked = [&] { return hooks.renderParkedOrAbsent ? hooks.renderParkedOrAbsent() : IsRenderParked(); };
    if (!BoundedWait(parked, enterworld::kRenderParkLimitMs)) {
        if (!g_boQuitApp.load()) FailEntry("the render thread did not park");
        return 0;
    }

    EntryWorld& w = GetEntryWorld();
    int held = 0;  // 1 Player, 2 and World, 3 and Objects
    auto release = [&] {
        if (held >= 3) w.UnlockObjects();
        if (held >= 2) w.UnlockWorld();
        if (held >= 1) w.UnlockPlayer();
        held = 0;
    };
    try {
        Log(__LINE__, "EntergamePart2: before Player.Lock");
        w.LockPlayer();
        held = 1;
        Log(__LINE__, "EntergamePart2: after Player.Lock");
        w.LockWorld();
        held = 2;
        Log(__LINE__, "EntergamePart2: after World.Lock");
        w.LockObjects();
        held = 3;
        Log(__LINE__, "EntergamePart2: after Objects.Lock");
        w.UpdateOwnSkin();
        PlayerRecord& player = GetPlayer();
        const int16_t x = player.x.load(), y = player.y.load();
        const uint16_t world = player.world.load();
        DebugLog::Write(kEnterWorldLogSource, __LINE__, "EntergamePart2: World Pos : X %d, Y %d, W %d", x, y, world);
        w.JumpTo(x, y, world);
        Log(__LINE__, "EntergamePart2: after World.SetPosition");
        GetTargetFollowState().ownFacing = 1;
        w.SetOwnPlaced(1);
        w.UnlockObjects();
        held = 2;
        Log(__LINE__, "EntergamePart2: after Objects.Unlock");
        w.UnlockWorld();
        held = 1;
        Log(__LINE__, "EntergamePart2: after World.Unlock");
        w.UnlockPlayer();
        held = 0;
        Log(__LINE__, "EntergamePart2: after Player.Unlock");
    } catch (const std::exception& e) {
        release();
        DebugLog::Write(kEnterWorldLogSource, __LINE__, "Exception: %s", e.what());
        FailEntry(e.what());
        return 0;
    } catch (...) {
        release();
        Log(__LINE__, "Exception: Unknowed");
        FailEntry("unknown exception");
        return 0;
    }
    GetGameFlow().entryComplete = true;
    Log(__LINE__, "EntergamePart2: complete");
    return 0;
}

bool StartEntergamePart2Thread() {
    std::lock_guard<std::mutex> l(g_enterWorldThreadMutex);
    if (g_threadRunning.load()) return false;
    if (g_thread.joinable()) g_thread.join();
    g_threadRunning = true;
    try {
        g_thread = std::thread([] {
            qyx::platform::NameThisThread("enter-world");
            EntergamePart2(nullptr);
            g_threadRunning = false;
        });
    } catch (const std::system_error& e) {
        g_threadRunning = false;
        DebugLog::Write(kEnterWorldLogSource, __LINE__, "EntergamePart2: thread not created: %s", e.what());
        return false;
    }
    return true;
}

void JoinEntergamePart2Thread() {
    std::lock_guard<std::mutex> l(g_enterWorldThreadMutex);
    if (g_thread.joinable()) g_thread.join();
    g_threadRunning = false;
}

bool PlacePlayer(uint16_t world, uint16_t x, uint16_t y) {
    GameFlowState& flow = GetGameFlow();
    if (GetPlacementWorld().InGame()) flow.positionUpdate = true;
    if (!SetPlayerWorldPosition(world, x, y)) return false;
    flow.enterAckPending = true;
    return true;
}

void EnterWorldStep() {
    EntryWorld& w = GetEntryWorld();
    w.LoadLights();
    w.LockObjects();
    try {
        w.UpdateLightLevel();
    } catch (...) {
        w.UnlockObjects();
        throw;
    }
    w.UnlockObjects();

    GameFlowState& flow = GetGameFlow();
    PlayerRecord& player = GetPlayer();
    const auto placeHere = [&] {
        PlacePlayer(player.world.load(), static_cast<uint16_t>(player.x.load()),
                    static_cast<uint16_t>(player.y.load()));
    };
    switch (flow.enterState.load()) {
        case 0: {
            const uint32_t now = EnterWorldClock().NowMs();
            if (!g_periodicSent.load() || now - g_lastPeriodicMs.load() > enterworld::kPeriodicRequestMs) {
                g_periodicSent = true;
                g_lastPeriodicMs = now;
                SendEnterWorldRequest(enterworld::kRequestPeriodic);
            }
            break;
        }
        case 1: {
            SendEnterWorldRequest(request::kSkillList);
            VRKPacket options;
            options.Put16(enterworld::kRequestOptions).Put8(1);
            SendRequest(options);
            SendEnterWorldRequest(request::kItemList);
            flow.enterAckPending = true;
            SendEnterWorldRequest(request::kWorldView);
            placeHere();
            flow.enterState = 2;
            break;
        }
        case 2:
            placeHere();
            flow.enterState = 0;  // the render thread resumes
            break;
        default: break;
    }
}

void TeleportStep(int16_t x, int16_t y, int16_t world) {
    ForceAutoWalkOffForEntry();
    if (!GetPlacementWorld().InGame()) return;
    // A conversation in progress (its place set) is reported before the character leaves it.
    const ConversationPartnerRecord talk = ConversationPartner::Get();
    if (talk.x != 0 || talk.y != 0) {
        VRKPacket p;
        p.Put16(enterworld::kRequestTalkTarget)
            .Put32(talk.objectId)
            .Put16(static_cast<uint32_t>(talk.x))
            .Put16(static_cast<uint32_t>(talk.y));
        SendRequest(p);
        ConversationPartner::Clear();
        EnterWorldHooks hooks = Hooks();
        if (hooks.clearSelectedTarget) hooks.clearSelectedTarget();
    }
    Log(__LINE__, "teleport Player In Game...");
    GameFlowState& flow = GetGameFlow();
    flow.positionUpdate = true;
    if (!TeleportPlayer(x, y, world)) return;
    SendEnterWorldRequest(request::kWorldView);
    flow.enterAckPending = true;
}

void ResetEnterWorld() {
    JoinEntergamePart2Thread();
    g_periodicSent = false;
    g_lastPeriodicMs = 0;
    ConversationPartner::Clear();
    SetEnterWorldHooks({});
    SetEnterWorldClock(nullptr);
    SetEntryWorld(nullptr);
}
