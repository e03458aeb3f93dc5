// The render loop: the tick rate the options choose and the sleep between ticks on a hand-driven
// clock, minimised windows, the move countdown and pick-grid refresh after a frame, parking around
// a world reload, the statistics thread and stopping without killing anything.
#include "game/RenderThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <SDL3/SDL.h>

#include "app/wiring/Wiring.h"
#include "core/Locks.h"
#include "core/ProcessState.h"
#include "core/SaveGame.h"
#include "game/AccountCharacters.h"
#include "game/GameFlow.h"
#include "game/Walking.h"
#include "Network/VRKPacket.h"
#include "platform/WakeSignal.h"
#include "tests/ThreadWakeUps.h"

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

// A hand-driven clock whose sleeps move it on and are counted.
class CountingClock : public ManualClock {
public:
    void SleepMs(uint32_t ms) const override {
        ++waits;
        if (ms == 0) ++emptyWaits;
        ManualClock::SleepMs(ms);
    }
    mutable std::atomic<int> waits{0}, emptyWaits{0};
};

// A loop on a hand-driven clock. Its timer starts at the base rate, as the program's does: the
// options alone choose the rate.
struct ManualLoop {
    CountingClock clock;
    TickTimer timer;
    std::atomic<bool> quit{false};
    Counters counters;
    std::vector<uint64_t> flipTimes;
    RenderThread thread;
    explicit ManualLoop(RenderHooks extra = {})
        : timer(clock, TickTimer::kBaseRate), thread(Prepare(extra), timer, clock, &quit) {}
    RenderHooks Prepare(RenderHooks& extra) {
        RenderHooks h = CountingHooks(counters);
        h.flip = [this] {
            ++counters.frames;
            flipTimes.push_back(clock.NowMs64());
        };
        if (extra.isMinimised) h.isMinimised = extra.isMinimised;
        if (extra.fps32) h.fps32 = extra.fps32;
        if (extra.fps64) h.fps64 = extra.fps64;
        if (extra.primaryUsable) h.primaryUsable = extra.primaryUsable;
        return h;
    }
    // Runs passes until the clock reaches `untilMs` (a bounded number: a loop that does not move
    // the clock on stops); the frames drawn.
    int RunUntil(uint64_t untilMs) {
        const int before = counters.frames.load();
        for (int pass = 0; pass < 100000 && clock.NowMs64() < untilMs; ++pass) thread.RunPass();
        return counters.frames.load() - before;
    }
};

RenderHooks OptionHooks(bool fps32, bool fps64) {
    RenderHooks h;
    h.fps32 = [fps32] { return fps32; };
    h.fps64 = [fps64] { return fps64; };
    return h;
}

TEST_F(RenderLoopTest, TheOptionsChooseTheRateAndTheFullRateFlagStaysAtSixteen) {
    GetClientState().inGame = 1;
    struct Case {
        bool fps32, fps64;
        int frames;            // in one second
        const char* fullRate;  // the flag on the first eight frames
    } cases[] = {
        {false, false, 16, "11111111"},
        {true, false, 32, "01010101"},
        {false, true, 64, "00010001"},
        {true, true, 32, "01010101"},  // 32_FPS wins
    };
    for (const Case& c : cases) {
        ManualLoop loop(OptionHooks(c.fps32, c.fps64));
        const std::string label = std::string(c.fps32 ? "32_FPS " : "") + (c.fps64 ? "64_FPS" : "");
        EXPECT_EQ(loop.RunUntil(1001), c.frames) << label;
        EXPECT_EQ(loop.timer.GetRate(), c.frames) << label;
        EXPECT_EQ(loop.counters.follows.load(), c.frames) << "the follow step runs once per frame " << label;
        std::string flags;
        int fullRate = 0;
        for (size_t i = 0; i < loop.counters.fullRates.size(); ++i) {
            fullRate += loop.counters.fullRates[i];
            if (i < 8) flags += loop.counters.fullRates[i] ? '1' : '0';
        }
        EXPECT_EQ(flags, c.fullRate) << label;
        EXPECT_EQ(fullRate, 16) << "world pacing keeps 16 steps a second " << label;
        EXPECT_EQ(GetRenderState().parked.load(), 0);
    }
}

TEST_F(RenderLoopTest, AChangedOptionChangesTheRateOnTheNextPass) {
    GetClientState().inGame = 1;
    std::atomic<bool> fps64{false};
    RenderHooks extra;
    extra.fps32 = [] { return false; };
    extra.fps64 = [&] { return fps64.load(); };
    ManualLoop loop(extra);
    EXPECT_EQ(loop.RunUntil(1001), 16);
    // A new rate starts its period on the pass that sees it: the next second has its frames.
    fps64 = true;
    EXPECT_EQ(loop.RunUntil(loop.clock.NowMs64() + 1001), 64);
    fps64 = false;
    EXPECT_EQ(loop.RunUntil(loop.clock.NowMs64() + 1001), 16);
}

TEST_F(RenderLoopTest, BetweenTicksTheThreadSleepsUntilTheTickIsDue) {
    GetClientState().inGame = 1;
    for (bool fps64 : {false, true}) {
        ManualLoop loop(OptionHooks(!fps64, fps64));
        const int rate = fps64 ? 64 : 32;
        ASSERT_EQ(loop.RunUntil(1001), rate);
        // Each frame is drawn in the first millisecond its tick is due (tick k at k x 1000 / rate
        // ms, kept exact), after one wait: no early wake-up, no late frame, no empty wait.
        ASSERT_EQ(loop.flipTimes.size(), static_cast<size_t>(rate));
        for (int k = 1; k <= rate; ++k)
            EXPECT_EQ(loop.flipTimes[k - 1], static_cast<uint64_t>((k * 1000 + rate - 1) / rate)) << "tick " << k;
        EXPECT_LE(loop.clock.waits.load(), rate + 1) << "one wait per tick at " << rate;
        EXPECT_EQ(loop.clock.emptyWaits.load(), 0);
    }
}

TEST_F(RenderLoopTest, MinimisedWindowDrawsNothingAndNoBurstFollows) {
    GetClientState().inGame = 1;
    bool minimised = false;
    RenderHooks extra;
    extra.isMinimised = [&] { return minimised; };
    ManualLoop loop(extra);
    loop.RunUntil(200);
    const int before = loop.counters.frames.load();
    const uint64_t minimisedAt = loop.clock.NowMs64();
    minimised = true;
    for (int i = 0; i < 30; ++i) EXPECT_EQ(loop.thread.RunPass(), Pass::kMinimised);
    EXPECT_EQ(loop.clock.NowMs64(), minimisedAt + 30 * RenderThread::kMinimisedSleepMs);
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
    ManualLoop loop(extra);
    loop.clock.Advance(100);
    EXPECT_EQ(loop.thread.RunPass(), Pass::kSurfaceLost);
    EXPECT_EQ(loop.counters.frames.load(), 0);
}

// A surface that stays lost is tried once a tick, the loop asleep in between like a drawing one;
// the frames come back on the tick after it is restored.
TEST_F(RenderLoopTest, ALostSurfaceIsTriedOnceATickWithoutABusyLoop) {
    GetClientState().inGame = 1;
    std::atomic<bool> usable{false};
    std::atomic<int> tries{0};
    RenderHooks extra;
    extra.primaryUsable = [&] {
        ++tries;
        return usable.load();
    };
    ManualLoop loop(extra);
    EXPECT_EQ(loop.RunUntil(1001), 0);
    EXPECT_GE(loop.clock.NowMs64(), 1001u) << "the passes wait for the ticks: the clock moves on";
    EXPECT_EQ(tries.load(), 16) << "one try per tick at 16 ticks a second";
    EXPECT_EQ(loop.clock.emptyWaits.load(), 0);
    usable = true;
    EXPECT_EQ(loop.RunUntil(loop.clock.NowMs64() + 1000), 16);
}

TEST_F(RenderLoopTest, MoveCountdownAllowsTheNextStepAndKeepsTheFullRedraw) {
    GetClientState().inGame = 1;
    ManualLoop loop;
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

TEST(FrameStats, ASetQuitFlagEndsItAtOnce) {
    std::atomic<bool> quit{true};
    FrameStatsThread stats(&quit);
    EXPECT_EQ(stats.Run(), 0);
}

// ---- real threads ----

bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The statistics are taken once a second and the thread sleeps in between: it wakes for the next
// second or for its stop, not every few milliseconds to look at the stop flag.
TEST(FrameStats, SleepsASecondBetweenUpdatesAndWakesForItsStop) {
    RenderState& state = GetRenderState();
    state.framesPerSecond = -1;
    state.frameCounter = 7;
    state.drawTimeSumMs = 14;
    std::atomic<bool> quit{false};
    FrameStatsThread stats(&quit);
    stats.Start();
    ASSERT_TRUE(WaitFor([&] { return state.framesPerSecond.load() == 7; }));
    long before = -1;
    ASSERT_TRUE(WaitFor([&] { return (before = ThreadWakeUps("frame-stats")) >= 0; }));
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long woken = ThreadWakeUps("frame-stats") - before;
    // Once a second, however long this thread's look took on a busy machine.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - from);
    EXPECT_LE(woken, 1 + seconds.count()) << "woken within the second";
    stats.Stop();
    EXPECT_EQ(ThreadWakeUps("frame-stats"), -1) << "ended and joined";
    state.framesPerSecond = 0;
    state.frameCounter = 0;
    state.drawTimeSumMs = 0;
}

// The window events as the window thread hands them to the program's handler.
void PumpWindowEvents(SDL_Window* window) {
    SDL_PumpEvents();
    for (SDL_Event e; SDL_PollEvent(&e);) startup::NoteWindowEvent(e, window);
}

// A hidden window: the render thread, its statistics and the mouse-action thread sleep, with no
// time limit, until the window events say it is shown again; a stop wakes them too.
TEST_F(RenderLoopTest, AHiddenWindowSleepsTheWorldThreadsUntilItIsShownAgain) {
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("hidden", 64, 64, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    PumpWindowEvents(window);
    ASSERT_TRUE(qyx::platform::WindowShown().IsShown());

    GetClientState().inGame = 1;
    TickTimer timer(SystemClock(), 64);
    std::atomic<bool> quit{false};
    Counters c;
    RenderHooks hooks = CountingHooks(c);
    hooks.isMinimised = startup::ProgramRenderHooks().isMinimised;
    RenderThread render(hooks, timer, SystemClock(), &quit);
    std::atomic<int> mousePasses{0};
    MouseActionHooks mouseHooks;
    mouseHooks.processMouseActions = [&] { ++mousePasses; };
    MouseActionThread mouse(mouseHooks, SystemClock(), &quit);
    render.Start();
    mouse.Start();
    ASSERT_TRUE(WaitFor([&] { return c.frames.load() > 2 && mousePasses.load() > 2; }));

    SDL_Window* other = SDL_CreateWindow("other", 32, 32, 0);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    SDL_HideWindow(other);
    PumpWindowEvents(window);
    EXPECT_TRUE(qyx::platform::WindowShown().IsShown()) << "another window's events change nothing";
    SDL_DestroyWindow(other);

    SDL_HideWindow(window);
    PumpWindowEvents(window);
    EXPECT_FALSE(qyx::platform::WindowShown().IsShown());
    ASSERT_TRUE(WaitFor([] { return qyx::platform::WindowShown().Sleepers() == 3; }))
        << "the render, statistics and mouse-action threads asleep";
    EXPECT_EQ(GetRenderState().parked.load(), 1) << "asleep outside any frame";
    const int frames = c.frames.load();

    SDL_ShowWindow(window);
    PumpWindowEvents(window);
    EXPECT_TRUE(qyx::platform::WindowShown().IsShown());
    EXPECT_TRUE(WaitFor([&] { return c.frames.load() > frames + 2; })) << "drawing again";
    const int passes = mousePasses.load();
    EXPECT_TRUE(WaitFor([&] { return mousePasses.load() > passes; }));

    SDL_HideWindow(window);
    PumpWindowEvents(window);
    ASSERT_TRUE(WaitFor([] { return qyx::platform::WindowShown().Sleepers() >= 2; }));
    mouse.Stop();
    render.Stop();
    EXPECT_EQ(qyx::platform::WindowShown().Sleepers(), 0) << "the stops woke them";

    SDL_DestroyWindow(window);
    PumpWindowEvents(window);
    qyx::platform::WindowShown().SetHidden(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
    // A character in play, in a folder of the test's, whose save the reload runs: what the render
    // thread does is seen as the macros are stored.
    SaveGame& save = SaveGame::GetInstance();
    const SaveGame::OptionsHooks savedOptionsHooks = save.GetOptionsHooks();
    save.SetOptionsHooks({});
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("reload-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    save.Load({.characterFolder = folder.string(), .accountName = "acct", .characterName = "Ann"});
    save.SetStoreCallback(SaveGame::StoreStep::Macros, [&](SaveGame&) {
        parkedAtSave = GetRenderState().parked.load() == 1;
        frameLockFreeAtSave = !GetFrameLock().IsLocked();
        framesAtSave = c.frames.load();
    });
    GameFlowHooks flow;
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
    save.SetStoreCallback(SaveGame::StoreStep::Macros, nullptr);
    save.Unload();
    save.SetOptionsHooks(savedOptionsHooks);
    std::filesystem::remove_all(folder);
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
    HandleWorldUpdate(first);
    HandleWorldUpdate(first);  // the second one starts nothing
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
