// The world mouse pass: the rule table of world clicks, NPC keywords, the trade window, the taken
// and over-UI branches and their cursors; and the cursor the frame draws for the pointer.
#include "input/MouseActionPass.h"

#include <SDL3/SDL_init.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "input/MouseThread.h"
#include "input/UIMouseEvent.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/WakeSignal.h"
#include "tests/SdlInputEvents.h"
#include "tests/input/WorldActionsFixture.h"
#include "world/Zoom.h"

namespace actiontest {
namespace {

TEST(WorldClickRule, FirstMatchingRuleWins) {
    struct Case {
        uint32_t kind;
        uint8_t walk;
        bool ctrl, alt, shift;
        int rule;
    };
    const Case cases[] = {
        {3, 0, false, false, false, 1}, {3, 0, false, false, true, 6},  // Shift on a talker attacks
        {6, 0, false, false, false, 2}, {4, 0, false, false, false, 3},
        {5, 0, false, false, false, 4}, {5, 0, false, false, true, 4},  // Shift still picks up
        {1, 0, false, false, false, 5}, {2, 0, false, false, false, 6},
        {0, 0, true, false, false, 6},  {4, 0, false, true, false, 6},
        {0, 0, false, false, false, 7}, {3, 7, false, false, false, 7},  // walk mode: every click walks
        {2, 9, false, false, false, 7}, {2, 9, false, false, true, 6},
        {7, 0, false, false, false, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorldClickRule(c.kind, c.walk, c.ctrl, c.alt, c.shift), c.rule)
            << "kind " << c.kind << " walk " << int(c.walk) << " ctrl " << c.ctrl << " alt " << c.alt << " shift "
            << c.shift;
}

// The mouse through the world zoom: the view point a screen point shows, cx + (x - cx) / (z / 100)
// with (cx, cy) half the view, truncated; unchanged with the zoom option off or at 100 percent.
TEST(UnzoomMousePosition, MapsTheScreenPointToTheViewPointItShows) {
    Global& global = Global::GetInstance();
    const int oldWidth = global.GetViewWidth(), oldHeight = global.GetViewHeight();
    CharacterOptions& options = CharacterOptions::Instance();
    const uint8_t oldZoomOption = options.GetWorldZoom();
    Zoom& zoom = Zoom::Instance();
    global.SetViewSize(1280, 720);
    zoom.Reset();
    for (int i = 0; i < 5; ++i) zoom.ZoomIn();
    ASSERT_EQ(zoom.Get(), 150);
    options.SetWorldZoom(1);
    struct Case {
        int32_t x, y, ex, ey;
    } cases[] = {{640, 360, 640, 360}, {0, 0, 213, 120}, {1279, 719, 1066, 599}, {700, 300, 680, 320}};
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y;
        UnzoomMousePosition(x, y);
        EXPECT_EQ(x, c.ex) << c.x;
        EXPECT_EQ(y, c.ey) << c.y;
    }
    options.SetWorldZoom(0);
    int32_t x = 5, y = 7;
    UnzoomMousePosition(x, y);
    EXPECT_EQ(x, 5) << "the zoom option off";
    EXPECT_EQ(y, 7);
    options.SetWorldZoom(1);
    zoom.Reset();
    UnzoomMousePosition(x, y);
    EXPECT_EQ(x, 5) << "at 100 percent";
    EXPECT_EQ(y, 7);
    options.SetWorldZoom(oldZoomOption);
    global.SetViewSize(oldWidth, oldHeight);
}

class MouseActionPassTest : public WorldActionsTest {
protected:
    void SetUp() override {
        WorldActionsTest::SetUp();
        Mouse::SetPosition(320, 168);  // hover cell (11, 10)
        Sample({false, false});
        world.clock.Advance(1000);
    }
    void Sample(std::array<bool, 2> down) {
        Mouse::SampleButtons({down[0], down[1], false, false}, world.clock.NowMs());
    }
    // A left (or right) press and release, then one pass.
    void ClickAndPass(bool right = false) {
        Sample({!right, right});
        world.clock.Advance(20);
        Sample({false, false});
        ProcessMouseActions();
    }
    CV2Sprite* Cursor() { return MouseCursor::Instance().GetSprite(); }
};

TEST_F(MouseActionPassTest, PointerOverTheWorldRefreshesTheHoverAndActsOnNothing) {
    world.Place(77, 11, 10, {1, 1, 2});
    ProcessMouseActions();
    EXPECT_EQ(HoverCellX.load(), 11);
    EXPECT_EQ(HoverCellY.load(), 10);
    EXPECT_EQ(HoveredObjectId.load(), 77);
    EXPECT_EQ(Global::GetInstance().GetMouseTileX(), 110);
    EXPECT_EQ(Global::GetInstance().GetMouseTileY(), 210);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(world.walks.empty());
}

TEST_F(MouseActionPassTest, AClickActsByTheKindUnderThePointer) {
    world.Place(500, 11, 10, {1, 1, 3});
    ClickAndPass();
    EXPECT_EQ(TakeIds(), (std::vector<uint16_t>{30}));
    world.shift = true;
    world.objects[500].colour = 3;
    world.ranged = true;
    world.clock.Advance(600);
    ClickAndPass();
    EXPECT_EQ(TakeIds(), (std::vector<uint16_t>{24})) << "Shift on a talker goes to the attack";
}

TEST_F(MouseActionPassTest, WithTheTradeWindowOpenWorldClicksDoNothing) {
    world.Place(500, 11, 10, {1, 1, 3});
    world.tradeVisible = true;
    ClickAndPass();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(HoveredObjectId.load(), 500) << "the hover is still followed";
}

TEST_F(MouseActionPassTest, KeywordClicksSayTheirAnswerAndHoverOnlyShowsTheGlove) {
    struct Case {
        const char* keyword;
        bool right;
        const char* said;  // null: nothing
    };
    const Case cases[] = {
        {"road", false, "road"},       {"?", false, "Yes Oui Ja"},        {"?", true, "No Non Nein"},
        {"Bye", false, "Bye Adieu"},   {"Au revoir", false, "Bye Adieu"}, {"Aurevoir!", false, "Bye Adieu"},
        {"goodbye", false, "goodbye"}, {"road", true, nullptr},
    };
    for (const Case& c : cases) {
        SetUp();
        world.keyword = c.keyword;
        world.keywordNpc = 2000;
        world.Place(2000, 30, 30, {2, 2, 3});
        ProcessMouseActions();
        EXPECT_TRUE(sent.empty()) << "hovering says nothing";
        EXPECT_EQ(Cursor(), world.CursorSprite("glove0000"));
        ClickAndPass(c.right);
        if (!c.said) {
            EXPECT_TRUE(sent.empty()) << c.keyword;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.keyword;
        EXPECT_EQ(sent[0].id, worldaction::kSay);
        const std::string text(sent[0].payload.begin() + 19, sent[0].payload.end());
        EXPECT_EQ(text, c.said) << c.keyword;
    }
}

TEST_F(MouseActionPassTest, APressTakenByTheTargetFrameActsOnTheTargetAsAClick) {
    world.Place(500, 30, 30, {1, 1, 3});
    world.Place(900, 31, 30, {2, 1, 2});
    world.uiTakes = true;
    world.atTargetPicture = true;
    ActionTargetId = 500;
    Sample({true, false});
    ProcessMouseActions();
    EXPECT_EQ(TakeIds(), (std::vector<uint16_t>{30})) << "a talkable target is talked to";
    EXPECT_EQ(Cursor(), world.CursorSprite("V3_TalkCursor"));

    ActionTargetId = 900;
    world.ranged = true;
    Sample({false, false});
    world.clock.Advance(300);
    Sample({true, false});
    ProcessMouseActions();
    EXPECT_EQ(TakeIds(), (std::vector<uint16_t>{24})) << "a hostile target is attacked";
}

TEST_F(MouseActionPassTest, WithoutCustomizableInterfacesTheMoveCursorIsClearedAndNeverSet) {
    world.overUi = true;
    CV2Sprite* move = world.CursorSprite("V3_MoveCursor");
    MouseCursor::Instance().SetCursor(move, 0, 0, true, nullptr);
    CharacterOptions::Instance().SetCustomizableInterfaces(0);
    ProcessMouseActions();
    EXPECT_EQ(Cursor(), nullptr);
}

TEST_F(MouseActionPassTest, HeldLeftButtonOnTheGroundWalksFromThePressPointAndReleaseStops) {
    Sample({true, false});
    world.clock.Advance(300);
    Mouse::SetPosition(400, 300);
    ProcessMouseActions();  // the hold by time: 5
    EXPECT_EQ(WalkModeCursor.load(), 1);
    ASSERT_EQ(world.walks.size(), 1u);
    EXPECT_EQ(world.walks[0], (std::pair<int32_t, int32_t>{110, 210})) << "from the press point";
    Sample({false, false});
    ProcessMouseActions();  // 6: the release
    ProcessMouseActions();  // 0
    EXPECT_EQ(WalkModeCursor.load(), 0);
    EXPECT_GE(world.stops, 1);
}

// A click whose press and release the window thread handled together (a touchpad's tap, a click
// sent by a tool), as the program takes it: the mouse thread passes both, and the next world pass
// walks to the ground under the pointer.
TEST_F(MouseActionPassTest, AQuickClickOnTheGroundThroughTheMouseThreadWalks) {
    namespace pt = qyx::platform;
    Global& global = Global::GetInstance();
    const int oldWidth = global.GetViewWidth(), oldHeight = global.GetViewHeight();
    global.SetViewSize(800, 600);
    pt::ResetInputState(true, true);
    StartMouseThread({}, true);
    pt::HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, true, 320, 168));
    pt::HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, false, 320, 168));
    // Bounded only so that a broken build fails instead of hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(UIMouseEvent::Instance().Size() >= 2 && pt::MouseInputWake().Sleepers() == 1) &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ProcessMouseActions();
    StopMouseThread();
    pt::ResetInputState(false, false);
    global.SetViewSize(oldWidth, oldHeight);
    ASSERT_EQ(world.walks.size(), 1u) << "the click walked";
    EXPECT_EQ(world.walks[0], (std::pair<int32_t, int32_t>{110, 210}));
}

// Actions that answer only a press (the target frame's picture, spell targeting on the party
// display) from a click whose press and release the window thread handled in one pump, as the
// program takes it: the mouse thread passes the transitions, and the mouse-action passes read the
// mouse every 20 ms meanwhile. The press is read once before the release, and acts once.
TEST_F(MouseActionPassTest, AQuickClickOnTheHudActsOnItsPress) {
    namespace pt = qyx::platform;
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_EVENTS)) << SDL_GetError();
    Global& global = Global::GetInstance();
    const int oldWidth = global.GetViewWidth(), oldHeight = global.GetViewHeight();
    global.SetViewSize(800, 600);
    struct Case {
        const char* what;
        void (*arrange)(FakeWorld&);
        std::vector<uint16_t> ids;  // the requests sent
        int casts;
    } cases[] = {
        {"the target frame's picture, a window taking the press",
         [](FakeWorld& w) {
             w.uiTakes = true;
             w.atTargetPicture = true;
             ActionTargetId = 500;
         },
         {30},
         0},
        {"spell targeting on the party display",
         [](FakeWorld& w) {
             w.overUi = true;
             w.atPartyList = true;
             w.partyMember = 77;
             w.ctrl = w.spellKnown = true;
         },
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        world.Place(500, 30, 30, {1, 1, 3});
        c.arrange(world);
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        UIMouseEvent::Instance().Clear();
        pt::ResetInputState(true, true);
        StartMouseThread({}, true);
        for (SDL_Event e :
             {sdltest::Button(SDL_BUTTON_LEFT, true, 320, 168), sdltest::Button(SDL_BUTTON_LEFT, false, 320, 168)})
            ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError();
        pt::PumpPlatformEvents();
        // The mouse-action thread's passes until both transitions are through; bounded only so
        // that a broken build fails instead of hanging.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool through = false;
        while (!through && std::chrono::steady_clock::now() < end) {
            through = UIMouseEvent::Instance().Size() >= 2 && pt::MouseInputWake().Sleepers() == 1;
            ProcessMouseActions();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        StopMouseThread();
        pt::ResetInputState(false, false);
        UIMouseEvent::Instance().Clear();
        EXPECT_TRUE(through);
        EXPECT_EQ(TakeIds(), c.ids);
        EXPECT_EQ(world.casts, c.casts);
        world.casts = 0;
        world.uiTakes = world.overUi = world.atTargetPicture = world.atPartyList = world.ctrl = world.spellKnown =
            false;
        ActionTargetId = 0;
    }
    global.SetViewSize(oldWidth, oldHeight);
}

TEST_F(MouseActionPassTest, AFlushRequestDropsTheQueuedEvents) {
    UIMouseEvent::Instance().PostLeftDown(1, 1);
    RequestUiEventFlush();
    ProcessMouseActions();
    EXPECT_EQ(UIMouseEvent::Instance().Size(), 0u);
}

class CursorChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < MouseCursor::kTableSize; ++i) table[i] = &sprites[i];
        MouseCursor::SetTable(table, masks);
        MouseCursor::DrawHooks hooks;
        hooks.overUi = [](int32_t, int32_t) { return overUi; };
        hooks.rangedAttack = [] { return ranged; };
        MouseCursor::SetDrawHooks(hooks);
        g_pickClassGrid.Resize(40, 40);
        g_pickClassGrid.Fill(0);
        Mouse::SetPointerInside(true);
        // No cursor set by a case before, which would be shown in place of the table's.
        MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
        MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
        WalkModeCursor = 0;
        overUi = ranged = false;
    }
    void TearDown() override {
        MouseCursor::SetTable(nullptr, nullptr);
        MouseCursor::SetDrawHooks({});
        g_pickClassGrid.Resize(0, 0);
        WalkModeCursor = 0;
    }
    int Entry(int32_t x, int32_t y) {
        MouseCursor::Choice c;
        if (!MouseCursor::Instance().Choose(x, y, 1024, 768, c)) return -1;
        for (int i = 0; i < MouseCursor::kTableSize; ++i)
            if (c.sprite == &sprites[i]) return i;
        return -2;
    }

    CV2Sprite sprites[MouseCursor::kTableSize];
    CV2Sprite* table[MouseCursor::kTableSize] = {};
    CV2Sprite* masks[MouseCursor::kTableSize] = {};
    static inline bool overUi = false, ranged = false;
};

TEST_F(CursorChoiceTest, TheRelationColourUnderThePointerChoosesTheCursor) {
    struct Case {
        uint32_t colour;
        bool ranged;
        int entry;
    };
    const Case cases[] = {{0, false, 0},  {1, false, 1},  {2, false, 1},  {2, true, 2},
                          {3, false, 17}, {4, false, 16}, {5, false, 16}, {6, false, 6}};
    for (const Case& c : cases) {
        g_pickClassGrid.At(10, 10) = c.colour;  // the cell of (288..319, 168..183)
        ranged = c.ranged;
        EXPECT_EQ(Entry(300, 170), c.entry) << "colour " << c.colour;
    }
    table[MouseCursor::kGlove] = nullptr;
    g_pickClassGrid.At(10, 10) = 5;
    EXPECT_EQ(Entry(300, 170), 0) << "a cursor the game files lack shows as the arrow";
    overUi = true;
    EXPECT_EQ(Entry(300, 170), 0) << "over the interface the arrow";
    Mouse::SetPointerInside(false);
    EXPECT_EQ(Entry(300, 170), -1) << "nothing outside the window";
}

TEST_F(CursorChoiceTest, WalkModePicksTheDirectionArrowFromTheViewCentre) {
    struct Case {
        int32_t x, y;
        int entry;
    };
    const Case cases[] = {{512, 10, 7},   {1000, 10, 8}, {1000, 384, 9}, {1000, 760, 10},
                          {512, 760, 11}, {10, 760, 12}, {10, 384, 13},  {10, 10, 14}};
    for (const Case& c : cases) {
        WalkModeCursor = 1;
        EXPECT_EQ(Entry(c.x, c.y), c.entry) << c.x << "," << c.y;
        EXPECT_EQ(WalkModeCursor.load(), c.entry);
    }
    WalkModeCursor = 15;
    EXPECT_EQ(Entry(10, 10), 15) << "the character screens' fixed arrow keeps its entry";
}

}  // namespace
}  // namespace actiontest

namespace actiontest {
namespace {

TEST_F(MouseActionPassTest, CtrlWithAKnownSpellCastsItAndAltUsesTheSelectedSkill) {
    world.Place(900, 11, 10, {1, 1, 2});
    world.ctrl = true;
    world.spellKnown = true;
    ClickAndPass();
    EXPECT_EQ(world.casts, 1);
    EXPECT_TRUE(sent.empty()) << "a cast, not an attack";
    EXPECT_EQ(world.walk.stepAllowed->load(), 1);
    world.ctrl = false;
    world.alt = true;
    world.clock.Advance(600);
    ClickAndPass();
    EXPECT_EQ(world.skills, 1);
    EXPECT_EQ(world.casts, 1);
    EXPECT_TRUE(world.walks.empty()) << "neither walks to the target";
}

}  // namespace
}  // namespace actiontest
