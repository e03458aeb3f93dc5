// The game thread's in-game loop with the world area wired as at start-up: the passes update the
// real world objects, the keyboard step reads the occupied-cell grid of the last drawn frame, and
// no step is taken between an object's arrival and the next sort for drawing.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "app/wiring/WorldEntry.h"
#include "core/CharacterOptions.h"
#include "core/WindowEvents.h"
#include "game/GameFlow.h"
#include "game/VRKSocket.h"
#include "game/Walking.h"
#include "platform/Input.h"
#include "tests/SdlInputEvents.h"
#include "tests/world/ViewFixture.h"
#include "world/LockOrder.h"
#include "world/NTime.h"
#include "world/Tileset.h"
#include "world/ObjectAnimation.h"
#include "world/VisualObjectList.h"

namespace {

using namespace gamekeys;

constexpr int32_t kCentreX = 200, kCentreY = 300;

// World taken while Objects is held (the reverse of the lock order) on this thread.
thread_local int t_gameThreadWorld = 0, t_gameThreadObjects = 0;
std::atomic<int> g_reverse{0};
void ObserveGameThreadLock(WorldLockId lock, bool taken) {
    int& held = lock == WorldLockId::World ? t_gameThreadWorld : t_gameThreadObjects;
    if (taken && lock == WorldLockId::World && t_gameThreadObjects > 0 && t_gameThreadWorld == 0)
        g_reverse.fetch_add(1);
    held += taken ? 1 : -1;
}

class GameThreadWiring : public ::testing::Test {
protected:
    void SetUp() override {
        g_reverse = 0;
        SetWorldLockObserver(&ObserveGameThreadLock);
        ResetWalking();
        SetWalkClock(&clock);
        clock.Set(500000);
        startup::WorldEntryOptions options;
        options.registerHandlers = false;
        options.chatLine = [this](const std::string& text, uint32_t colour) {
            chat.push_back(text + "|" + std::to_string(colour));
        };
        options.text = [](int id) { return "T" + std::to_string(id); };
        options.clock = &clock;
        startup::WireWorldEntry(options);

        InGameFlags& f = GetInGameFlags();
        f.heldButtonWalk = false;
        f.stopReported = true;
        f.lastStopReportMs = 0;
        f.objectsSorted = true;
        GetGameFlow().characterChosen = false;
        GetGameFlow().positionUpdate = false;

        VisualObjectList& objects = VisualObjectList::Instance();
        objects.Lock();
        objects.Reset();
        objects.SetViewRange(15, 15);
        objects.SetCentre(kCentreX, kCentreY);
        objects.Unlock();

        VRKSocketHooks h;
        startup::AddWorldGameThreadHooks(h, &clock);
        h.clock = &clock;
        h.quit = &quit;
        h.readKeys = [this](uint8_t* out) { std::copy(keys.begin(), keys.end(), out); };
        h.send = [this](const VRKPacket& p) {
            const std::vector<uint8_t> b = p.Bytes();
            sent.push_back(static_cast<uint16_t>(b[0] << 8 | b[1]));
        };
        h.serverAlive = [] { return true; };
        socket.SetHooks(h);
    }
    void TearDown() override {
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetCanUseWasd(0);
        o.SetWasdModeEnabled(0);
        g_boChatTyping = false;
        SetNumLock(false);
        startup::UnwireWorldEntry();
        SetWalkClock(nullptr);
        ResetWalking();
        SetWorldLockObserver(nullptr);
        EXPECT_EQ(g_reverse.load(), 0) << "World taken while Objects was held";
    }

    void RunFor(uint32_t ms) {
        for (uint32_t i = 0; i < ms; ++i) {
            socket.InGamePass();
            clock.Advance(1);
        }
    }
    // An object placed relative to the view centre.
    void Add(uint32_t id, uint16_t type, int dx, int dy) {
        VisualObjectList& objects = VisualObjectList::Instance();
        objects.Lock();
        ObjectSpawn s;
        s.id = id;
        s.type = type;
        s.x = kCentreX + dx;
        s.y = kCentreY + dy;
        ASSERT_TRUE(objects.AddObject(s));
        objects.Unlock();
    }
    // One drawn frame of the map view (terrain and objects), as the render thread draws it.
    void DrawFrame() {
        HeadlessView view(320, 240);
        ASSERT_TRUE(view.Ok());
        ASSERT_FALSE(DrawWorldFrame(Tileset::Instance(), VisualObjectList::Instance()).empty());
    }
    // The step requests sent by one press of a key held for a pass, then released.
    std::vector<uint16_t> Press(uint8_t key) {
        sent.clear();
        clock.Advance(VRKSocket::kStepIntervalMs + 1);
        keys[key] = 1;
        RunFor(1);
        keys[key] = 0;
        std::vector<uint16_t> steps;
        for (uint16_t id : sent)
            if (id >= 211 && id <= 218) steps.push_back(id);
        return steps;
    }

    // NumLock as the window's key events bring it: the modifier state of a key press.
    static void SetNumLock(bool on) {
        SDL_Event e = sdltest::Key(SDL_SCANCODE_NUMLOCKCLEAR, true);
        e.key.mod = on ? SDL_KMOD_NUM : SDL_KMOD_NONE;
        qyx::platform::HandleInputEvent(e);
        e = sdltest::Key(SDL_SCANCODE_NUMLOCKCLEAR, false);
        e.key.mod = on ? SDL_KMOD_NUM : SDL_KMOD_NONE;
        qyx::platform::HandleInputEvent(e);
    }

    ManualClock clock;
    std::atomic<bool> quit{false};
    VRKSocket socket;
    std::array<uint8_t, 256> keys{};
    std::vector<uint16_t> sent;
    std::vector<std::string> chat;
};

TEST_F(GameThreadWiring, PassesTickTheClockAndExpireTheBannerWhileDrawnFramesMoveTheObjects) {
    Add(7, 10001, 3, 0);
    VisualObjectList& objects = VisualObjectList::Instance();
    objects.Lock();
    ASSERT_TRUE(objects.MoveObject(7, kCentreX + 3, kCentreY + 2));
    objects.Unlock();
    const NTime::Value before = NTime::Instance().Get();
    Tileset::Instance().RaiseBanner(clock.NowMs());

    RunFor(200);
    objects.Lock();
    EXPECT_EQ(objects.Find(7)->m_mapY, kCentreY) << "the passes leave the move queued";
    objects.Unlock();
    DrawFrame();
    objects.Lock();
    VRKObject* o = objects.Find(7);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->m_mapY, kCentreY + 2) << "the drawn frame starts the step";
    EXPECT_EQ(o->m_actions.GetCount(), 0);
    EXPECT_NE(o->m_offsetY, 0) << "and the pixels follow over the next frames";
    objects.Unlock();
    for (int i = 0; i < 40; ++i) DrawFrame();
    objects.Lock();
    EXPECT_TRUE(Arrived(*objects.Find(7)));
    objects.Unlock();

    RunFor(Tileset::kBannerMs - 199);  // the last pass exactly its time after the start
    EXPECT_TRUE(Tileset::Instance().BannerUp()) << "up until more than its time has passed";
    RunFor(1);
    EXPECT_FALSE(Tileset::Instance().BannerUp());
    const NTime::Value after = NTime::Instance().Get();
    const auto seconds = [](const NTime::Value& v) { return v.minute * 60 + v.second; };
    // One game second per more than 50 ms over about 5 seconds of passes.
    EXPECT_GE((seconds(after) - seconds(before) + 3600) % 3600, 90);
}

TEST_F(GameThreadWiring, StepIntoAnOccupiedCellIsRefused) {
    struct Case {
        const char* name;
        uint16_t type;
        bool blocks;
    };
    const Case cases[] = {
        {"unit", 10001, true},
        {"last unit of the first range", 14999, true},
        {"second range", 20001, true},
        {"player character man", 10011, false},
        {"player character woman", 10012, false},
        {"item", 30001, false},
    };
    uint32_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VisualObjectList& objects = VisualObjectList::Instance();
        objects.Lock();
        objects.RemoveAll();
        objects.Unlock();
        Add(++id, c.type, 0, -1);  // the cell above the player
        DrawFrame();
        EXPECT_EQ(Press(kUp), c.blocks ? std::vector<uint16_t>{} : std::vector<uint16_t>{211});
        EXPECT_EQ(Press(kDown), std::vector<uint16_t>{215}) << "the free cell below";
    }
}

TEST_F(GameThreadWiring, TheOccupiedGridIsTheLastDrawnFrames) {
    Add(1, 10001, 1, 0);
    EXPECT_EQ(Press(kRight), std::vector<uint16_t>{}) << "no frame drawn since the arrival";
    DrawFrame();
    EXPECT_EQ(Press(kRight), std::vector<uint16_t>{});
    VisualObjectList& objects = VisualObjectList::Instance();
    objects.Lock();
    objects.MoveObject(1, kCentreX + 1, kCentreY + 5);
    objects.Unlock();
    RunFor(100);  // the update moves it on; the grid still holds the last frame
    EXPECT_EQ(Press(kRight), std::vector<uint16_t>{});
    DrawFrame();  // its object pass marks the cell before it starts the step
    DrawFrame();
    EXPECT_EQ(Press(kRight), std::vector<uint16_t>{213});
}

TEST_F(GameThreadWiring, NoStepBetweenAnAddedObjectAndTheNextSort) {
    DrawFrame();
    EXPECT_TRUE(GetInGameFlags().objectsSorted.load());
    EXPECT_EQ(Press(kLeft), std::vector<uint16_t>{217});
    Add(5, 30001, 6, 6);
    EXPECT_FALSE(GetInGameFlags().objectsSorted.load()) << "an added object clears the flag";
    EXPECT_EQ(Press(kLeft), std::vector<uint16_t>{});
    DrawFrame();
    EXPECT_TRUE(GetInGameFlags().objectsSorted.load()) << "the sort for drawing sets it";
    EXPECT_EQ(Press(kLeft), std::vector<uint16_t>{217});
}

// A world emptied before its next sort (a character switch or a placement removes every object,
// perhaps right after one arrived) has nothing left to order: the next frame's sort of the empty
// list lets the character step again.
TEST_F(GameThreadWiring, AWorldEmptiedBeforeItsSortStepsAfterTheNextFrame) {
    Add(5, 30001, 6, 6);
    VisualObjectList& objects = VisualObjectList::Instance();
    {
        ObjectsHold held(objects);
        objects.RemoveAll();
    }
    EXPECT_EQ(Press(kLeft), std::vector<uint16_t>{});
    DrawFrame();
    EXPECT_TRUE(GetInGameFlags().objectsSorted.load()) << "the sort of the empty list sets it";
    EXPECT_EQ(Press(kLeft), std::vector<uint16_t>{217});
}

// The keyboard step asks the program's own conditions: W, A, S and D walk only while the
// character may use them (CAN_USE_WASD), has them turned on (WASD_MODE_ENABLED) and types no chat
// line; the keypad and Home, End, Page Up and Page Down only while NumLock is off.
TEST_F(GameThreadWiring, KeyStepsFollowTheWalkingKeysOptionsTheTypingAndNumLock) {
    struct Case {
        const char* name;
        uint8_t key;
        bool canUseWasd, wasdMode, typing, numLock;
        std::vector<uint16_t> steps;
    };
    const Case cases[] = {
        {"W with both options", kW, true, true, false, false, {211}},
        {"D with both options", kD, true, true, false, false, {213}},
        {"W without CAN_USE_WASD", kW, false, true, false, false, {}},
        {"W with WASD_MODE_ENABLED off", kW, true, false, false, false, {}},
        {"W while a chat line is typed", kW, true, true, true, false, {}},
        {"keypad 8 with NumLock off", kPad8, false, false, false, false, {211}},
        {"keypad 8 with NumLock on", kPad8, false, false, false, true, {}},
        {"Home with NumLock off", kHome, false, false, false, false, {218}},
        {"Home with NumLock on", kHome, false, false, false, true, {}},
        {"Up with NumLock on", kUp, false, false, false, true, {211}},
        {"Up while a chat line is typed", kUp, true, true, true, false, {211}},
    };
    DrawFrame();
    CharacterOptions& o = CharacterOptions::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        o.SetCanUseWasd(c.canUseWasd ? 1 : 0);
        o.SetWasdModeEnabled(c.wasdMode ? 1 : 0);
        g_boChatTyping = c.typing;
        SetNumLock(c.numLock);
        EXPECT_EQ(Press(c.key), c.steps);
    }
}

// Insert turns the keyboard's auto-walk on and off, each time with its white line in the chat log
// (and over the game view). While it is on a direction pressed once goes on.
TEST_F(GameThreadWiring, InsertTogglesTheAutoWalkWithItsChatLine) {
    DrawFrame();
    Press(walk::kKeyInsert);
    EXPECT_EQ(chat, std::vector<std::string>{"T842|16777215"});
    EXPECT_EQ(Press(kRight), std::vector<uint16_t>{213});
    EXPECT_EQ(Press(kS), std::vector<uint16_t>{213}) << "released, the right arrow stays held";
    Press(walk::kKeyInsert);
    EXPECT_EQ(chat, (std::vector<std::string>{"T842|16777215", "T843|16777215"}));
    EXPECT_EQ(Press(kS), std::vector<uint16_t>{}) << "off: nothing is held any more";
}

TEST_F(GameThreadWiring, TheLoginRegistersTheWorldsFromWorldZeroAndResetsTheObjects) {
    Tileset& tiles = Tileset::Instance();
    startup::UnwireWorldEntry();
    tiles.RemoveAllWorlds();
    startup::WireWorldEntry([this] {
        startup::WorldEntryOptions o;
        o.registerHandlers = false;
        o.clock = &clock;
        return o;
    }());
    ASSERT_EQ(tiles.LoadedWorlds(), 1) << "the stand-in world";
    VRKSocketHooks h;
    startup::AddWorldGameThreadHooks(h);
    h.addWorld("first.Map");
    h.addWorld("second.Map");
    ASSERT_EQ(tiles.LoadedWorlds(), 2);
    EXPECT_TRUE(tiles.LayerPath(0, 0).ends_with("first.Map1")) << tiles.LayerPath(0, 0);
    EXPECT_TRUE(tiles.LayerPath(0, 1).ends_with("second.Map1")) << tiles.LayerPath(0, 1);

    Add(9, 10001, 1, 1);
    h.resetObjects();
    VisualObjectList& objects = VisualObjectList::Instance();
    EXPECT_EQ(objects.Count(), 0);
    objects.Lock();
    EXPECT_EQ(objects.Find(9), nullptr);
    objects.Unlock();
}

}  // namespace

namespace {

TEST(GameClock, SecondsCarryThroughMinutesHoursDaysWeeksIntoMonths) {
    NTime& clock = NTime::Instance();
    NTime::Value v;
    v.second = 59;
    v.minute = 59;
    v.hour = 23;
    v.day = 6;
    v.week = 3;
    v.month = 2;
    clock.Set(v);
    clock.Tick();
    const NTime::Value after = clock.Get();
    EXPECT_EQ(after.second, 0);
    EXPECT_EQ(after.minute, 0);
    EXPECT_EQ(after.hour, 0);
    EXPECT_EQ(after.day, 0);
    EXPECT_EQ(after.week, 0);
    EXPECT_EQ(after.month, 3u);
    clock.Tick();
    EXPECT_EQ(clock.Get().second, 1);
}

}  // namespace
