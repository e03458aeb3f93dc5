// The in-game loop of the game thread driven by hand: an injected clock, key array and recording
// sender stand in for the machine and the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/WindowEvents.h"
#include "game/GameFlow.h"
#include "game/VRKSocket.h"
#include "game/Walking.h"
#include "platform/Input.h"
#include "platform/WakeSignal.h"
#include "tests/SdlInputEvents.h"

namespace {

using namespace gamekeys;

class TestWalkWorld : public WalkWorld {
public:
    bool numLock = false;
    bool wasd = false;
    bool typing = false;
    bool NumLockOn() const override { return numLock; }
    bool WasdAllowed() const override { return wasd; }
    bool ChatTyping() const override { return typing; }
};

struct SocketSent {
    uint32_t atMs;
    std::vector<uint8_t> bytes;
    uint16_t Id() const { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }
};

class GameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWalking();
        SetWalkWorld(&world);
        SetWalkClock(&clock);
        InGameFlags& f = GetInGameFlags();
        f.ctrlDown = false;
        f.altDown = false;
        f.heldButtonWalk = false;
        f.stopReported = true;
        f.lastStopReportMs = 0;
        f.objectsSorted = true;
        GetGameFlow().characterChosen = false;
        GetGameFlow().positionUpdate = false;
        clock.Set(100000);

        VRKSocketHooks h;
        h.clock = &clock;
        h.quit = &quit;
        h.readKeys = [this](uint8_t* out) { std::copy(keys.begin(), keys.end(), out); };
        h.send = [this](const VRKPacket& p) { sent.push_back({clock.NowMs(), p.Bytes()}); };
        h.serverAlive = [this] { return alive; };
        h.postClose = [this](uint32_t marker) { closes.push_back(marker); };
        h.setError = [this](int code, const std::string& text) { errors.push_back(std::to_string(code) + ":" + text); };
        h.text = [](int id) {
            return id == VRKSocket::kTextConnectionLost ? std::string("Lost %d/%d") : "T" + std::to_string(id);
        };
        h.chatLine = [this](const std::string& text, uint32_t colour) { chat.push_back({text, colour}); };
        h.tradeWindowShown = [this] { return trade; };
        h.cellOccupied = [this](int dx, int dy) { return occupied && dx == occupiedDx && dy == occupiedDy; };
        h.clockTick = [this] { ticks.push_back(clock.NowMs()); };
        h.setLastPlayer = [this](const std::string& name) { lastPlayer = name; };
        h.loadCharacter = [this] { ++loads; };
        socket.SetHooks(h);
    }
    void TearDown() override {
        SetWalkWorld(nullptr);
        SetWalkClock(nullptr);
        ResetWalking();
        GetGameFlow().characterChosen = false;
    }

    // Passes of one millisecond each, as the loop runs them.
    void RunFor(uint32_t ms) {
        for (uint32_t i = 0; i < ms; ++i) {
            socket.InGamePass();
            clock.Advance(1);
        }
    }
    std::vector<uint16_t> Ids() const {
        std::vector<uint16_t> ids;
        for (const SocketSent& s : sent) ids.push_back(s.Id());
        return ids;
    }
    // The step requests alone (the end-of-walk reports 9 and 60 left out).
    std::vector<SocketSent> Steps() const {
        std::vector<SocketSent> steps;
        for (const SocketSent& s : sent)
            if (s.Id() != 9 && s.Id() != 60) steps.push_back(s);
        return steps;
    }
    std::vector<uint16_t> StepIds() const {
        std::vector<uint16_t> ids;
        for (const SocketSent& s : Steps()) ids.push_back(s.Id());
        return ids;
    }

    ManualClock clock;
    std::atomic<bool> quit{false};
    TestWalkWorld world;
    VRKSocket socket;
    std::array<uint8_t, 256> keys{};
    std::vector<SocketSent> sent;
    std::vector<uint32_t> closes;
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, uint32_t>> chat;
    std::vector<uint32_t> ticks;
    std::string lastPlayer;
    int loads = 0;
    bool alive = true;
    bool trade = false;
    bool occupied = false;
    int occupiedDx = 0, occupiedDy = 0;
};

struct KeyCase {
    const char* name;
    std::vector<uint8_t> down;
    bool keypad;
    bool wasd;
    uint16_t id;
    int dx, dy;
};

TEST(ChooseKeyStep, TheFirstMatchingRowGivesTheStep) {
    const std::vector<KeyCase> cases = {
        {"up and left is up-left", {kUp, kLeft}, true, false, 218, -1, -1},
        {"down and left", {kDown, kLeft}, true, false, 216, -1, 1},
        {"down and right", {kDown, kRight}, true, false, 214, 1, 1},
        {"up and right", {kUp, kRight}, true, false, 212, 1, -1},
        {"down", {kDown}, true, false, 215, 0, 1},
        {"up", {kUp}, true, false, 211, 0, -1},
        {"left", {kLeft}, true, false, 217, -1, 0},
        {"right", {kRight}, true, false, 213, 1, 0},
        {"keypad 8 with NumLock off", {kPad8}, true, false, 211, 0, -1},
        {"keypad 8 with NumLock on", {kPad8}, false, false, 0, 0, 0},
        {"Home with NumLock off", {kHome}, true, false, 218, -1, -1},
        {"Home with NumLock on", {kHome}, false, false, 0, 0, 0},
        {"keypad 1", {kPad1}, true, false, 216, -1, 1},
        {"Page Up", {kPageUp}, true, false, 212, 1, -1},
        {"keypad 3", {kPad3}, true, false, 214, 1, 1},
        {"arrows work with NumLock on", {kUp}, false, false, 211, 0, -1},
        {"W without WASD", {kW}, true, false, 0, 0, 0},
        {"W with WASD", {kW}, true, true, 211, 0, -1},
        {"S and A with WASD", {kS, kA}, true, true, 216, -1, 1},
        {"D with WASD", {kD}, false, true, 213, 1, 0},
        {"the direction keys beat Home", {kHome, kRight}, true, false, 213, 1, 0},
        {"nothing held", {}, true, true, 0, 0, 0},
    };
    for (const KeyCase& c : cases) {
        std::array<uint8_t, 256> keys{};
        for (uint8_t k : c.down) keys[k] = 0x80;
        const KeyStep step = ChooseKeyStep(keys.data(), c.keypad, c.wasd);
        EXPECT_EQ(step.id, c.id) << c.name;
        if (c.id) {
            EXPECT_EQ(step.dx, c.dx) << c.name;
            EXPECT_EQ(step.dy, c.dy) << c.name;
        }
    }
}

TEST_F(GameLoopTest, AHeldArrowStepsAtMostOncePerHundredMilliseconds) {
    keys[kUp] = 0x80;
    RunFor(2500);
    const std::vector<SocketSent> steps = Steps();
    ASSERT_GE(steps.size(), 24u);
    ASSERT_LE(steps.size(), 25u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].Id(), 211);
        EXPECT_EQ(steps[i].bytes.size(), 2u) << "a step request is its id alone";
        if (i > 0) {
            EXPECT_GT(steps[i].atMs - steps[i - 1].atMs, 100u);
        }
    }
    // Each keyboard step ends a walk: its report (9, then 60) follows, one pair per 1000 ms.
    std::vector<uint32_t> reports;
    for (size_t i = 0; i < sent.size(); ++i)
        if (sent[i].Id() == 9) {
            ASSERT_LT(i + 1, sent.size());
            EXPECT_EQ(sent[i + 1].Id(), 60);
            reports.push_back(sent[i].atMs);
        }
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_GT(reports[1] - reports[0], 1000u);
    EXPECT_GT(reports[2] - reports[1], 1000u);
}

TEST_F(GameLoopTest, AStepReArmedByAnotherThreadGoesOutAtOnce) {
    keys[kRight] = 0x80;
    RunFor(5);
    ASSERT_EQ(StepIds(), std::vector<uint16_t>{213});
    GetTargetFollowState().stepAllowed = 1;  // the dispatcher's move reply
    RunFor(1);
    EXPECT_EQ(StepIds(), (std::vector<uint16_t>{213, 213}));
}

TEST_F(GameLoopTest, ModifiersTradeWindowAndPlacementHoldTheKeyboardStep) {
    struct Case {
        const char* name;
        std::vector<uint8_t> extra;
        bool trade, positionUpdate, unsorted;
        bool steps;
        bool ctrl, alt;
    };
    const std::vector<Case> cases = {
        {"plain up", {}, false, false, false, true, false, false},
        {"shift", {kLeftShift}, false, false, false, false, false, false},
        {"right shift", {kRightShift}, false, false, false, false, false, false},
        {"ctrl", {kLeftCtrl}, false, false, false, false, true, false},
        {"alt walks", {kRightAlt}, false, false, false, true, false, true},
        {"ctrl and alt: ctrl only", {kRightCtrl, kLeftAlt}, false, false, false, false, true, false},
        {"trade window", {}, true, false, false, false, false, false},
        {"position update", {}, false, true, false, false, false, false},
        {"objects not sorted", {}, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        sent.clear();
        keys.fill(0);
        keys[kUp] = 0x80;
        for (uint8_t k : c.extra) keys[k] = 0x80;
        trade = c.trade;
        GetGameFlow().positionUpdate = c.positionUpdate;
        GetInGameFlags().objectsSorted = !c.unsorted;
        RunFor(3);
        EXPECT_EQ(!sent.empty(), c.steps) << c.name;
        EXPECT_EQ(GetInGameFlags().ctrlDown.load(), c.ctrl) << c.name;
        EXPECT_EQ(GetInGameFlags().altDown.load(), c.alt) << c.name;
    }
    GetGameFlow().positionUpdate = false;
}

TEST_F(GameLoopTest, AStepTowardAnOccupiedCellIsNotSentButStopsTheWalk) {
    StartWalkTo(10, 0, true);
    GetTargetFollowState().follow = 1;
    GetTargetFollowState().useOnReach = 1;
    GetInGameFlags().heldButtonWalk = true;
    occupied = true;
    occupiedDx = -1;
    occupiedDy = 0;
    keys[kLeft] = 0x80;
    RunFor(1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(GetTargetFollowState().follow.load(), 0);
    EXPECT_EQ(GetTargetFollowState().useOnReach.load(), 0);
    EXPECT_FALSE(GetInGameFlags().heldButtonWalk.load());
    EXPECT_EQ(GetWalkState().stopped.load(), 1);
    // Another player character's cell does not block: only what the grid marks does.
    occupiedDx = 1;
    RunFor(1);
    EXPECT_EQ(StepIds(), std::vector<uint16_t>{217});
}

TEST_F(GameLoopTest, AWalkTargetIsFollowedAndItsEndReportedOnce) {
    StartWalkTo(3, 0, true);  // the player stands at 0,0
    GetTargetFollowState().follow = 1;
    RunFor(210);
    // Three steps east, each more than 100 ms after the one before, then the end of the walk.
    ASSERT_EQ(Ids(), (std::vector<uint16_t>{213, 213, 213, 9, 60}));
    EXPECT_GT(sent[1].atMs - sent[0].atMs, 100u);
    EXPECT_TRUE(GetInGameFlags().stopReported.load());

    // A second walk right away: its end is reported only 1000 ms after the first report.
    const uint32_t firstReport = sent[4].atMs;
    StartWalkTo(2, 0, true);
    GetTargetFollowState().follow = 1;
    RunFor(1500);
    ASSERT_EQ(Ids(), (std::vector<uint16_t>{213, 213, 213, 9, 60, 213, 213, 9, 60}));
    EXPECT_GT(sent[7].atMs - firstReport, 1000u);
    EXPECT_LT(sent[7].atMs - firstReport, 1010u);
    RunFor(2000);
    EXPECT_EQ(sent.size(), 9u) << "the report goes out once per walk";
}

TEST_F(GameLoopTest, ALostServerEndsInTheConnectionLostPath) {
    keys[kUp] = 0x80;
    alive = false;
    const uint32_t start = clock.NowMs();
    socket.InGamePass();
    EXPECT_EQ(clock.NowMs() - start, 2750u);
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].first, "Lost %d/%d") << "the chat line shows the text unformatted";
    EXPECT_EQ(chat[0].second, 0x0000FFu);
    EXPECT_EQ(errors, std::vector<std::string>{"1:Lost 24/0"});
    EXPECT_EQ(closes, std::vector<uint32_t>{0x6969});
    EXPECT_TRUE(sent.empty()) << "no step while the server is gone";
    socket.InGamePass();
    EXPECT_EQ(chat.size(), 2u) << "the line repeats every 2.75 s until the program quits";
}

TEST(FormatLostConnectionText, OnlyIntegerConversionsAreFilled) {
    EXPECT_EQ(FormatLostConnectionText("code %d, %i%%"), "code 24, 0%");
    EXPECT_EQ(FormatLostConnectionText("%s %n %d"), "%s %n 24");
    EXPECT_EQ(FormatLostConnectionText("%03d %u %d"), "24 0 0");
    EXPECT_EQ(FormatLostConnectionText("trailing %"), "trailing %");
    EXPECT_EQ(FormatLostConnectionText(std::string(300, 'x')).size(), 99u);
}

TEST_F(GameLoopTest, TheEnterGameRequestGoesOutOnceWithTheChosenName) {
    SetChosenCharacterName("Ann");
    GetPlayer().loginReplyValue = 0x00C0FFEE;
    GetGameFlow().characterChosen = true;
    keys[kUp] = 0x80;
    RunFor(50);
    ASSERT_EQ(sent.size(), 1u) << "no step until the reply to request 13 arrives";
    const std::vector<uint8_t> expected = {0x00, 0x0D, 0x03, 'A', 'n', 'n', 0x00, 0xC0, 0xFF, 0xEE};
    EXPECT_EQ(sent[0].bytes, expected);
    EXPECT_EQ(lastPlayer, "Ann");
    EXPECT_EQ(GetPlayer().GetCharacterInPlay(), "Ann");
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(socket.EnterRequestSent());

    GetGameFlow().characterChosen = false;  // the reply to 13
    RunFor(5);
    EXPECT_EQ(StepIds(), (std::vector<uint16_t>{13, 211}));
}

TEST_F(GameLoopTest, ANameLongerThanAByteCanCountIsNeverSent) {
    SetChosenCharacterName(std::string(300, 'a'));
    GetGameFlow().characterChosen = true;
    RunFor(5);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(socket.EnterRequestSent());
    GetGameFlow().characterChosen = false;
}

TEST_F(GameLoopTest, TheGameClockTicksAfterMoreThanFiftyMilliseconds) {
    RunFor(520);
    ASSERT_GE(ticks.size(), 9u);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 51u);
}

// The loop's wait after a pass: every millisecond while a key, the auto-walk or a walk is live,
// else until the first of the clock tick, the objects' update and a due stop report.
TEST_F(GameLoopTest, TheWaitAfterAPassEndsAtTheNextTimedWork) {
    uint32_t objectsIn = 1000;
    VRKSocketHooks h = socket.Hooks();
    h.msUntilObjectsUpdate = [&objectsIn] { return objectsIn; };
    socket.SetHooks(h);
    RunFor(60);  // a clock tick at +51
    EXPECT_EQ(socket.MsUntilNextPass(), 42u) << "more than 50 ms after the tick";
    objectsIn = 7;
    EXPECT_EQ(socket.MsUntilNextPass(), 7u);
    objectsIn = 0;
    EXPECT_EQ(socket.MsUntilNextPass(), 1u) << "an update due now: the next millisecond";
    objectsIn = 1000;

    GetInGameFlags().stopReported = false;  // a walk ended; its report waits for the last one's time
    GetInGameFlags().lastStopReportMs = clock.NowMs() - 990;
    EXPECT_EQ(socket.MsUntilNextPass(), 11u);
    GetInGameFlags().stopReported = true;

    keys[kLeftShift] = 0x80;
    RunFor(1);
    EXPECT_EQ(socket.MsUntilNextPass(), 1u) << "a key down";
    keys[kLeftShift] = 0;
    RunFor(1);
    EXPECT_EQ(socket.MsUntilNextPass(), 40u);

    StartWalkTo(9, 0, true);
    EXPECT_EQ(socket.MsUntilNextPass(), 1u) << "a walk under way";
    StopWalking();
    GetKeyboardWalkState().mode = 1;
    EXPECT_EQ(socket.MsUntilNextPass(), 1u) << "the auto-walk on";
}

// The loop run as the game thread runs it, each pass followed by its wait, keeps the timing of a
// pass every millisecond: the clock ticks 51 ms apart, the objects' updates when due, the walk's
// steps 101 ms apart and the end report; and it passes only for that work.
TEST_F(GameLoopTest, TheWaitingLoopKeepsEveryTimingOfMillisecondPasses) {
    std::vector<uint32_t> passes;
    VRKSocketHooks h = socket.Hooks();
    h.updateObjects = [&] { passes.push_back(clock.NowMs()); };
    h.msUntilObjectsUpdate = [this] { return 40 - clock.NowMs() % 40; };
    h.clockTick = [this] {
        ticks.push_back(clock.NowMs());
        if (ticks.size() == 30) quit = true;
    };
    socket.SetHooks(h);
    StartWalkTo(3, 0, true);  // the player stands at 0,0
    GetTargetFollowState().follow = 1;
    socket.RunInGameLoop();

    ASSERT_EQ(ticks.size(), 30u);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 51u) << i;
    ASSERT_EQ(Ids(), (std::vector<uint16_t>{213, 213, 213, 9, 60}));
    EXPECT_EQ(sent[1].atMs - sent[0].atMs, 101u);
    EXPECT_EQ(sent[2].atMs - sent[1].atMs, 101u);
    for (uint32_t t = passes.front() + 40 - passes.front() % 40; t < passes.back(); t += 40)
        EXPECT_TRUE(std::find(passes.begin(), passes.end(), t) != passes.end()) << "no pass at the update due at " << t;
    // The walk takes about 300 passes; after it only the ticks and the updates.
    const uint32_t walkEnd = sent[2].atMs + 1;
    const size_t idlePasses = passes.end() - std::upper_bound(passes.begin(), passes.end(), walkEnd);
    EXPECT_LE(idlePasses, (passes.back() - walkEnd) / 51 + (passes.back() - walkEnd) / 40 + 2);
}

// On the system clock the loop sleeps between its timed work and a key wakes it.
TEST_F(GameLoopTest, OnTheSystemClockTheLoopSleepsUntilAKeyWakesIt) {
    qyx::platform::ResetInputState(true, true);
    std::mutex mutex;
    std::vector<uint16_t> ids;
    int passes = 0, clockTicks = 0;
    VRKSocketHooks h = socket.Hooks();
    h.clock = nullptr;
    h.readKeys = nullptr;  // the platform's input snapshot
    h.send = [&](const VRKPacket& p) {
        std::lock_guard<std::mutex> hold(mutex);
        ids.push_back(static_cast<uint16_t>(p.Bytes()[0] << 8 | p.Bytes()[1]));
    };
    h.updateObjects = [&] {
        std::lock_guard<std::mutex> hold(mutex);
        ++passes;
    };
    h.clockTick = [&] {
        std::lock_guard<std::mutex> hold(mutex);
        ++clockTicks;
    };
    socket.SetHooks(h);
    std::thread game([this] { socket.RunInGameLoop(); });
    auto until = [&](auto condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            {
                std::lock_guard<std::mutex> hold(mutex);
                if (condition()) return true;
            }
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    EXPECT_TRUE(until([&] { return clockTicks >= 4; }));
    {
        std::lock_guard<std::mutex> hold(mutex);
        EXPECT_LE(passes, 2 * clockTicks + 2) << "the loop passed between its clock ticks";
    }
    qyx::platform::HandleInputEvent(sdltest::Key(SDL_SCANCODE_UP, true));
    EXPECT_TRUE(until([&] { return std::find(ids.begin(), ids.end(), 211) != ids.end(); })) << "the key woke the loop";
    qyx::platform::HandleInputEvent(sdltest::Key(SDL_SCANCODE_UP, false));
    quit = true;
    qyx::platform::GameThreadWake().Notify();
    game.join();
    qyx::platform::ResetInputState(false, false);
}

}  // namespace

namespace {

TEST_F(GameLoopTest, ToggleWasdModeFlipsAndAnnouncesOnlyWhenWasdIsAllowed) {
    CharacterOptions& options = CharacterOptions::Instance();
    const uint8_t canUse = options.GetCanUseWasd(), enabled = options.GetWasdModeEnabled(),
                  last = options.GetLastWasdModeEnabled();
    options.SetCanUseWasd(0);
    options.SetWasdModeEnabled(1);
    socket.ToggleWasdMode(true);
    EXPECT_TRUE(chat.empty());
    EXPECT_TRUE(options.GetWasdModeEnabled()) << "nothing changes without CAN_USE_WASD";

    options.SetCanUseWasd(1);
    socket.ToggleWasdMode(true);
    EXPECT_FALSE(options.GetWasdModeEnabled());
    socket.ToggleWasdMode(true);
    EXPECT_TRUE(options.GetWasdModeEnabled());
    socket.ToggleWasdMode(false);
    EXPECT_TRUE(options.GetWasdModeEnabled()) << "announce only";
    ASSERT_EQ(chat.size(), 3u);
    EXPECT_EQ(chat[0], (std::pair<std::string, uint32_t>{"T1332", 0x00DCFF}));
    EXPECT_EQ(chat[1].first, "T1331");
    EXPECT_EQ(chat[2].first, "T1331");

    // LAST_WASD_MODE_ENABLED: entering the game announces the mode without changing it.
    chat.clear();
    options.SetLastWasdModeEnabled(1);
    SetChosenCharacterName("Ann");
    GetGameFlow().characterChosen = true;
    RunFor(1);
    EXPECT_EQ(chat, (std::vector<std::pair<std::string, uint32_t>>{{"T1331", 0x00DCFF}}));
    EXPECT_TRUE(options.GetWasdModeEnabled());
    options.SetCanUseWasd(canUse);
    options.SetWasdModeEnabled(enabled);
    options.SetLastWasdModeEnabled(last);
}

}  // namespace

namespace {

// The loading screen waits for the catalogue set-up; a failed set-up ends the wait with the error
// text and a close of the window, a completed one leads on to the character screens.
TEST(LoadingScreenWait, AFailedCatalogueSetUpLeavesWithAnError) {
    for (bool failing : {true, false}) {
        ManualClock clock(1000);
        std::atomic<bool> quit{false};
        int polls = 0;
        std::vector<std::string> errors;
        std::vector<uint32_t> closes;
        VRKSocketHooks h;
        h.clock = &clock;
        h.quit = &quit;
        h.text = [](int id) { return "T" + std::to_string(id); };
        h.worldGraphicsLoaded = [&] { return !failing && ++polls > 3; };
        h.worldGraphicsFailed = [&] { return failing && ++polls > 3; };
        h.setError = [&](int code, const std::string& text) { errors.push_back(std::to_string(code) + ":" + text); };
        h.postClose = [&](uint32_t marker) {
            closes.push_back(marker);
            quit = true;
        };
        VRKSocket socket;
        socket.SetHooks(h);
        socket.LoadingScreen();
        if (failing) {
            EXPECT_EQ(errors, std::vector<std::string>{"1:T503"});
            EXPECT_EQ(closes, std::vector<uint32_t>{0x6970});
        } else {
            EXPECT_TRUE(errors.empty());
            EXPECT_TRUE(closes.empty());
            EXPECT_FALSE(quit.load());
        }
    }
}

}  // namespace
