// The render loop: tick pacing on a hand-driven clock, minimised windows, the move countdown and
// pick-grid refresh after a frame, parking around a world reload, the statistics thread and
// stopping without killing anything.
#include "game/RenderThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/Locks.h"
#include "core/ProcessState.h"
#include "game/AccountCharacters.h"
#include "game/GameFlow.h"
#include "game/Walking.h"
#include "Network/VRKPacket.h"

namespace {

using Pass = RenderThread::Pass;

class ObjectsLock : public WalkWorld {
public:
    void LockObjects() override { ++held; }
    void UnlockObjects() override { --held; }
    std::atomic<int> held{0};
};

struct Counters {
    std::atomic<int> frames{0}, follows{0}, refreshes{0}, running{0}, done{0};
    std::atomic<bool> refreshUnderObjects{true};
    std::vector<bool> fullRates;
    std::mutex mutex;
};

RenderHooks CountingHooks(Counters& c, ObjectsLock* objects = nullptr) {
    RenderHooks h;
    h.drawWorld = [&c](bool, int32_t, int32_t, bool fullRate) {
        std::lock_guard<std::mutex> l(c.mutex);
        c.fullRates.push_back(fullRate);
    };
    h.flip = [&c] { ++c.frames; };
    h.updateTargetFollow = [&c] {
        EXPECT_TRUE(GetFrameLock().IsHeldByCurrentThread()) << "the follow step runs under the frame lock";
        ++c.follows;
    };
    h.refreshPickGrids = [&c, objects] {
        if (objects && objects->held.load() == 0) c.refreshUnderObjects = false;
        ++c.refreshes;
    };
    h.markThreadRunning = [&c](int n) {
        EXPECT_EQ(n, 3);
        ++c.running;
    };
    h.markThreadDone = [&c](int n) {
        EXPECT_EQ(n, 3);
        ++c.done;
    };
    return h;
}

class RenderLoopTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        Reset();
        SetWalkWorld(nullptr);
        SetGameFlowHooks({});
    }
    static void Reset() {
        GetClientState().inGame = 0;
        GameFlowState& flow = GetGameFlow();
        flow.enterState = 0;
        flow.worldReload = 0;
        flow.pickGridRefresh = false;
        RenderState& s = GetRenderState();
        s.parked = 1;
        s.fullRedraw = 0;
        s.frameCounter = 0;
        s.drawTimeSumMs = 0;
        TargetFollowState& follow = GetTargetFollowState();
        follow.moveCountdown = 0;
        follow.stepAllowed = 1;
    }
};

// A loop on a hand-driven clock; yielding moves the clock one millisecond on.
struct ManualLoop {
    ManualClock clock;
    TickTimer timer;
    std::atomic<bool> quit{false};
    Counters counters;
    RenderThread thread;
    ManualLoop(int rate, RenderHooks extra = {})
        : timer(clock, rate), thread(Prepare(extra), timer, clock, &quit) {}
    RenderHooks Prepare(RenderHooks& extra) {
        RenderHooks h = CountingHooks(counters);
        h.yield = [this] { clock.Advance(1); };
        if (extra.isMinimised) h.isMinimised = extra.isMinimised;
        if (extra.fps32) h.fps32 = extra.fps32;
        if (extra.fps64) h.fps64 = extra.fps64;
        if (extra.primaryUsable) h.primaryUsable = extra.primaryUsable;
        return h;
    }
    // Runs passes until the clock reaches `untilMs`; the frames drawn.
    int RunUntil(uint64_t untilMs) {
        const int before = counters.frames.load();
        while (clock.NowMs64() < untilMs) thread.RunPass();
        return counters.frames.load() - before;
    }
};

TEST_F(RenderLoopTest, FramesFollowTheTickRate) {
    GetClientState().inGame = 1;
    for (int rate : {16, 32, 64}) {
        ManualLoop loop(rate);
        EXPECT_EQ(loop.RunUntil(1001), rate) << "one second at " << rate;
        EXPECT_EQ(loop.counters.follows.load(), rate) << "the follow step runs once per frame";
        EXPECT_EQ(GetRenderState().parked.load(), 0);
    }
}

TEST_F(RenderLoopTest, FullRateFlagStaysAtSixteenPerSecond) {
    GetClientState().inGame = 1;
    RenderHooks extra;
    extra.fps64 = [] { return true; };
    extra.fps32 = [] { return false; };
    ManualLoop loop(64, extra);
    loop.RunUntil(1001);
    int fullRate = 0;
    for (bool f : loop.counters.fullRates) fullRate += f;
    EXPECT_EQ(loop.counters.fullRates.size(), 64u);
    EXPECT_EQ(fullRate, 16);
    EXPECT_FALSE(loop.counters.fullRates[0]);
    EXPECT_TRUE(loop.counters.fullRates[3]);
}

TEST_F(RenderLoopTest, MinimisedWindowDrawsNothingAndNoBurstFollows) {
    GetClientState().inGame = 1;
    bool minimised = false;
    RenderHooks extra;
    extra.isMinimised = [&] { return minimised; };
    ManualLoop loop(16, extra);
    loop.RunUntil(200);
    const int before = loop.counters.frames.load();
    minimised = true;
    for (int i = 0; i < 30; ++i) EXPECT_EQ(loop.thread.RunPass(), Pass::kMinimised);
    EXPECT_EQ(loop.clock.NowMs64(), 200u + 30 * RenderThread::kMinimisedSleepMs);
    EXPECT_EQ(loop.counters.frames.load(), before);
    EXPECT_EQ(GetRenderState().parked.load(), 1) << "a minimised loop is outside any frame";
    minimised = false;
    EXPECT_EQ(loop.thread.RunPass(), Pass::kNotDue) << "no catch-up frame on restore";
    // The next 500 ms give the usual 8 frames, not the 48 missed.
    const uint64_t start = loop.clock.NowMs64();
    EXPECT_EQ(loop.RunUntil(start + 500), 8);
}

TEST_F(RenderLoopTest, LostSurfaceSkipsThePass) {
    GetClientState().inGame = 1;
    RenderHooks extra;
    extra.primaryUsable = [] { return false; };
    ManualLoop loop(16, extra);
    loop.clock.Advance(100);
    EXPECT_EQ(loop.thread.RunPass(), Pass::kSurfaceLost);
    EXPECT_EQ(loop.counters.frames.load(), 0);
}

TEST_F(RenderLoopTest, MoveCountdownAllowsTheNextStepAndKeepsTheFullRedraw) {
    GetClientState().inGame = 1;
    ManualLoop loop(16);
    TargetFollowState& follow = GetTargetFollowState();
    RenderState& state = GetRenderState();
    follow.moveCountdown = 2;
    follow.stepAllowed = 0;
    state.fullRedraw = 1;
    auto frame = [&] {
        const int before = loop.counters.frames.load();
        while (loop.counters.frames.load() == before) loop.thread.RunPass();
    };
    frame();
    EXPECT_EQ(follow.moveCountdown.load(), 1);
    EXPECT_EQ(follow.stepAllowed.load(), 0);
    EXPECT_EQ(state.fullRedraw.load(), 1);
    frame();
    EXPECT_EQ(follow.moveCountdown.load(), 0);
    EXPECT_EQ(follow.stepAllowed.load(), 1);
    EXPECT_EQ(state.fullRedraw.load(), 1);
    frame();
    EXPECT_EQ(state.fullRedraw.load(), 0) << "cleared after a frame without a countdown";
}

TEST_F(RenderLoopTest, PickGridsAreRefreshedOnceUnderTheObjectsLock) {
    GetClientState().inGame = 1;
    ObjectsLock objects;
    SetWalkWorld(&objects);
    ManualClock clock;
    TickTimer timer(clock, 16);
    std::atomic<bool> quit{false};
    Counters c;
    RenderHooks h = CountingHooks(c, &objects);
    h.yield = [&] { clock.Advance(1); };
    RenderThread thread(h, timer, clock, &quit);
    GetGameFlow().pickGridRefresh = true;
    while (c.frames.load() < 3) thread.RunPass();
    EXPECT_EQ(c.refreshes.load(), 1);
    EXPECT_TRUE(c.refreshUnderObjects.load());
    EXPECT_FALSE(GetGameFlow().pickGridRefresh.load());
    EXPECT_EQ(objects.held.load(), 0);
}

TEST_F(RenderLoopTest, DrawTimeAndFramesAreCounted) {
    GetClientState().inGame = 1;
    ManualClock clock;
    TickTimer timer(clock, 16);
    std::atomic<bool> quit{false};
    RenderHooks h;
    h.yield = [&] { clock.Advance(1); };
    h.drawWorld = [&](bool, int32_t, int32_t, bool) { clock.Advance(7); };  // a 7 ms frame
    RenderThread thread(h, timer, clock, &quit);
    while (thread.FramesDrawn() < 4) thread.RunPass();
    EXPECT_EQ(GetRenderState().frameCounter.load(), 4);
    EXPECT_EQ(GetRenderState().drawTimeSumMs.load(), 28u);
}

TEST(FrameStats, TakesTheLastSecondAndStartsAgainAtOne) {
    struct Case {
        int32_t frames;
        uint64_t sum;
        int32_t fps;
        uint64_t average;
        int32_t framesAfter;
        uint64_t sumAfter;
    } cases[] = {
        {17, 170, 17, 10, 1, 0},
        {2, 9, 2, 4, 1, 0},
        {1, 50, -1, 99, 1, 50},  // at most one frame: nothing changes
        {0, 0, -1, 99, 0, 0},
    };
    for (const Case& c : cases) {
        RenderState s;
        s.framesPerSecond = -1;
        s.averageDrawMs = 99;
        s.frameCounter = c.frames;
        s.drawTimeSumMs = c.sum;
        FrameStatsThread::Step(s);
        EXPECT_EQ(s.framesPerSecond.load(), c.fps) << c.frames;
        EXPECT_EQ(s.averageDrawMs.load(), c.average) << c.frames;
        EXPECT_EQ(s.frameCounter.load(), c.framesAfter) << c.frames;
        EXPECT_EQ(s.drawTimeSumMs.load(), c.sumAfter) << c.frames;
    }
}

TEST(FrameStats, RunsOncePerSecondUntilStopped) {
    ManualClock clock;
    std::atomic<bool> quit{false};
    FrameStatsThread stats(clock, &quit);
    quit = true;
    EXPECT_EQ(stats.Run(), 0);
    EXPECT_EQ(clock.NowMs64(), 0u) << "a set quit flag ends it at once";
}

// ---- real threads ----

bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST_F(RenderLoopTest, StopsWhileWaitingForTheWorld) {
    TickTimer timer(SystemClock(), 64);
    std::atomic<bool> quit{false};
    Counters c;
    RenderThread thread(CountingHooks(c), timer, SystemClock(), &quit);
    thread.Start();
    ASSERT_TRUE(WaitFor([&] { return c.running.load() == 1; }));
    thread.Stop();
    EXPECT_FALSE(thread.Running());
    EXPECT_EQ(c.frames.load(), 0);
    EXPECT_EQ(c.done.load(), 1);
    EXPECT_EQ(GetRenderState().parked.load(), 1);
}

TEST_F(RenderLoopTest, QuitFlagEndsAParkedThread) {
    TickTimer timer(SystemClock(), 64);
    std::atomic<bool> quit{false};
    Counters c;
    RenderThread thread(CountingHooks(c), timer, SystemClock(), &quit);
    GetClientState().inGame = 1;
    thread.Start();
    ASSERT_TRUE(WaitFor([&] { return c.frames.load() >= 2; }));
    GetClientState().inGame = 0;
    ASSERT_TRUE(WaitFor([] { return GetRenderState().parked.load() == 1; }));
    quit = true;
    ASSERT_TRUE(WaitFor([&] { return !thread.Running(); }));
    EXPECT_EQ(c.done.load(), 1);
    thread.Stop();
}

TEST_F(RenderLoopTest, AReloadWaitsForTheParkedThreadAndNoFrameIsDrawnUntilTheWorldIsEntered) {
    TickTimer timer(SystemClock(), 64);
    std::atomic<bool> quit{false};
    Counters c;
    RenderThread thread(CountingHooks(c), timer, SystemClock(), &quit);
    std::atomic<int> framesAtSave{-1};
    std::atomic<bool> parkedAtSave{false}, frameLockFreeAtSave{false};
    GameFlowHooks flow;
    flow.isRenderParked = [] { return IsRenderParked(); };
    flow.saveCharacter = [&] {
        parkedAtSave = GetRenderState().parked.load() == 1;
        frameLockFreeAtSave = !GetFrameLock().IsLocked();
        framesAtSave = c.frames.load();
    };
    std::vector<uint16_t> sent;
    flow.send = [&](const VRKPacket&) { sent.push_back(13); };
    SetGameFlowHooks(flow);

    GetClientState().inGame = 1;
    thread.Start();
    ASSERT_TRUE(WaitFor([&] { return c.frames.load() >= 3; }));

    // The account's second character is the one chosen to switch to.
    CharacterListReply list;
    list.entries.resize(2);
    list.entries[1].name = "Bob";
    AccountCharacters::Instance().SetList(list);
    AccountCharacters::Instance().SetSwitchIndex(1);
    VRKPacket reload;
    reload.Put16(38).Put8(0);
    reload.Get16();
    HandleReloadCharacter(reload);
    EXPECT_TRUE(parkedAtSave.load());
    EXPECT_TRUE(frameLockFreeAtSave.load());
    EXPECT_EQ(GetGameFlow().enterState.load(), 1);
    EXPECT_EQ(sent.size(), 1u) << "the enter-game request of the reload";

    // In game again but still entering: parked.
    VRKPacket enter;
    HandleEnterWorldMessage(enter);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(c.frames.load(), framesAtSave.load()) << "no frame between the reload and the end of the entry";
    EXPECT_EQ(GetRenderState().parked.load(), 1);

    GetGameFlow().enterState = 0;
    EXPECT_TRUE(WaitFor([&] { return c.frames.load() > framesAtSave.load() + 2; }));
    thread.Stop();
    EXPECT_EQ(c.done.load(), 1);
}

}  // namespace

namespace {

TEST_F(RenderLoopTest, TheFirstWorldMessageStartsTheThreadsOnceAndShutdownStopsThem) {
    Counters c;
    std::atomic<int> mousePasses{0};
    GameFlowHooks flow;
    flow.startWorldThreads = [&] {
        MouseActionHooks mouse;
        mouse.processMouseActions = [&] { ++mousePasses; };
        StartWorldThreads(CountingHooks(c), mouse);
    };
    SetGameFlowHooks(flow);
    GetGameFlow().worldStarted = false;
    EXPECT_FALSE(RenderThreadExists());
    EXPECT_TRUE(IsRenderParked()) << "parked before it exists";

    VRKPacket first;
    HandleFirstWorldMessage(first);
    HandleFirstWorldMessage(first);  // the second one starts nothing
    EXPECT_TRUE(RenderThreadExists());
    EXPECT_FALSE(IsRenderThread());
    GetClientState().inGame = 1;
    EXPECT_TRUE(WaitFor([&] { return c.frames.load() >= 2 && mousePasses.load() >= 2; }));

    StopWorldThreads();
    EXPECT_FALSE(RenderThreadExists());
    EXPECT_TRUE(IsRenderParked());
    EXPECT_EQ(c.done.load(), 1);
    GetGameFlow().worldStarted = false;
}

}  // namespace
