// The interface's frame steps that follow the world: the target frame (its name request every
// frame until the name arrives, its clearing when the target is gone), the item information
// (asks for the name when the record is empty, opens as the modal box over an item window), and
// the wheel's zoom.
#include "app/wiring/Wiring.h"
#include "Interface/hud/WorldHud.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/hud/WorldHud.h"
#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/QuestBookPages.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/character/V3_ProfessionDlg.h"
#include "Interface/character/V3_Reskin.h"
#include "Interface/character/V3_StatsDlg.h"
#include "Interface/character/V3_TrainDlg.h"
#include "Interface/character/V3_TrainProfDlg.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/gm/V3_GMDlg.h"
#include "Interface/hud/V3_Discovery.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_GroupOSDlg.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "Interface/social/V3_Arene1PlayDlg.h"
#include "Interface/social/V3_Arene1WaitDlg.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/social/V3_GuildDlg.h"
#include "Interface/social/V3_GuildListDlg.h"
#include "Interface/social/V3_InteractionPVPDlg.h"
#include "Interface/social/V3_InteractionRPDlg.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/items/V3_AHDlg.h"
#include "Interface/items/V3_AHVendreDlg.h"
#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_AccountChestNewDlg.h"
#include "Interface/items/V3_BuyDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Interface/items/V3_VolDlg.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/hud/V3_TargetDlg.h"
#include "Network/Comm.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "input/HotKey.h"
#include "input/Mouse.h"
#include "input/WorldActions.h"
#include "tests/Interface/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/Network/RecordingTransport.h"
#include "tests/world/ObjectServicesFake.h"
#include "tests/world/ViewFixture.h"
#include "ui/WindowLayout.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "world/PickGrids.h"
#include "world/VisualObjectList.h"
#include "world/Zoom.h"

namespace {

class RecordingEnv : public WorldActionEnv {
public:
    Comm* comm = nullptr;
    ManualClock clock{200000};
    void Send(const VRKPacket& p) override { comm->SendPacket(p); }
    uint32_t NowMs() override { return clock.NowMs(); }
    int32_t OwnX() override { return 100; }
    int32_t OwnY() override { return 100; }
};

class WorldHudTest : public ::testing::Test {
protected:
    static constexpr uint32_t kTarget = 4242;

    void SetUp() override {
        comm.SetTransportFactory([this] { return std::make_unique<nettest::RecordingTransport>(sent); });
        comm.SetHost("127.0.0.1");
        comm.SetPort(4000);
        comm.Connect();
        env.comm = &comm;
        SetWorldActionEnv(&env);
        ResetWorldActions();
        list.Reset();
        list.SetServices(&svc);
        list.SetClock(&env.clock);
        list.SetSkinCatalogue(nullptr);
        list.SetViewRange(20, 20);
        list.SetOwnId(1);
        list.SetCentre(100, 100);
        for (CellGrid* g : {&g_pickClassGrid, &g_pickIdGrid, &g_pickDepthGrid, &g_pickUnitGrid}) g->Resize(24, 24);
        ClearPickGrids();
        CharacterOptions::Instance().SetHpTargetBar(1);
        V3_TargetDlg::GetInstance().Hide();
        sent.clear();
    }
    void TearDown() override {
        list.RemoveAll();
        list.SetServices(nullptr);
        list.SetClock(nullptr);
        for (CellGrid* g : {&g_pickClassGrid, &g_pickIdGrid, &g_pickDepthGrid, &g_pickUnitGrid}) g->Resize(0, 0);
        ResetWorldActions();
        SetWorldActionEnv(nullptr);
        V3_TargetDlg::GetInstance().Hide();
        givenBack_.GiveBack();  // the windows the interface opens
        comm.Close();
    }
    VRKObject* AddTarget() {
        ObjectSpawn s;
        s.id = kTarget;
        s.type = 23010;
        s.x = 103;
        s.y = 98;
        list.AddObject(s);
        svc.sent.clear();
        return list.FindObject(kTarget);
    }

    VisualObjectList& list = VisualObjectList::Instance();
    FakeObjectServices svc;
    std::vector<nettest::Sent> sent;
    Comm comm;
    RecordingEnv env;
    GivenBackInterface givenBack_;
};

TEST_F(WorldHudTest, AnUnnamedTargetIsAskedForItsNameEveryFrameUntilItArrives) {
    VRKObject* o = AddTarget();
    ASSERT_NE(o, nullptr);
    ActionTargetId = kTarget;
    const int16_t vx = o->m_viewX, vy = o->m_viewY;
    const std::vector<uint8_t> request =
        BigEndian({{152, 2}, {kTarget, 4}, {uint32_t(vx + 100), 2}, {uint32_t(vy + 100), 2}, {0, 2}});
    for (int frame = 0; frame < 5; ++frame) {
        DrawTargetFrameStep();
        env.clock.Advance(16);
    }
    EXPECT_TRUE(V3_TargetDlg::GetInstance().IsVisible());
    EXPECT_EQ(svc.sent, std::vector<std::vector<uint8_t>>(5, request)) << "one request a frame, mode 0";

    o->m_name = "Wolf";
    DrawTargetFrameStep();
    EXPECT_EQ(svc.sent.size(), 5u) << "a named target is not asked";
    EXPECT_EQ(V3_TargetDlg::GetInstance().GetTargetName(), "Wolf");
}

TEST_F(WorldHudTest, TheTargetFramesRequestsHoldNoRightClickBack) {
    AddTarget();
    ActionTargetId = kTarget;
    DrawTargetFrameStep();
    ASSERT_EQ(svc.sent.size(), 1u);
    env.clock.Advance(10);
    GetWorldActionEnv().RequestObjectName(kTarget);
    ASSERT_EQ(svc.sent.size(), 2u) << "a right click just after the frame's request goes out";
    EXPECT_EQ(std::vector<uint8_t>(svc.sent[1].end() - 2, svc.sent[1].end()), BigEndian({{1, 2}})) << "mode 1";
    env.clock.Advance(10);
    DrawTargetFrameStep();
    ASSERT_EQ(svc.sent.size(), 3u) << "nor does the right click hold the frame back";
    EXPECT_EQ(std::vector<uint8_t>(svc.sent[2].end() - 2, svc.sent[2].end()), BigEndian({{0, 2}}));
    env.clock.Advance(10);
    GetWorldActionEnv().RequestObjectName(kTarget);
    EXPECT_EQ(svc.sent.size(), 3u) << "right clicks keep their own pause of a second";
}

TEST_F(WorldHudTest, ATargetThatIsGoneClearsBothTargetsAndHidesTheFrame) {
    AddTarget();
    ActionTargetId = kTarget;
    CurrentTargetId = LockedTargetId = kTarget;
    DrawTargetFrameStep();
    ASSERT_TRUE(V3_TargetDlg::GetInstance().IsVisible());
    list.RemoveObject(kTarget);
    DrawTargetFrameStep();
    EXPECT_EQ(ActionTargetId.load(), 0);
    EXPECT_EQ(CurrentTargetId.load(), 0);
    EXPECT_EQ(LockedTargetId.load(), 0);
    EXPECT_FALSE(V3_TargetDlg::GetInstance().IsVisible());
}

TEST_F(WorldHudTest, AnEmptyItemInformationAsksForTheNameAndOpensNoWindow) {
    AddTarget();
    Global& g = Global::GetInstance();
    g.Lock();
    g.GetItemInfo() = {};
    g.GetItemInfo().valid = true;
    g.GetItemInfo().objectId = kTarget;
    g.Unlock();
    ItemInfoStep();
    EXPECT_FALSE(V3_ItemInfoDlg::GetInstance().IsVisible());
    g.Lock();
    EXPECT_FALSE(g.GetItemInfo().valid) << "the record is cleared";
    g.Unlock();
    ASSERT_EQ(svc.sent.size(), 1u);
    EXPECT_EQ(svc.sent[0][1], 152);
    EXPECT_EQ(std::vector<uint8_t>(svc.sent[0].end() - 2, svc.sent[0].end()), BigEndian({{1, 2}}));
}

TEST_F(WorldHudTest, ItemInformationOverAnItemWindowBecomesTheModalBox) {
    startup::RegisterInterfaceWithRoot();
    Global& g = Global::GetInstance();
    g.Lock();
    g.GetItemInfo() = {};
    g.GetItemInfo().valid = true;
    g.GetItemInfo().damageMin = 3;
    g.Unlock();
    V3_InvDlg::GetInstance().OpenAt(0, 0);
    ItemInfoStep();
    V3_ItemInfoDlg& info = V3_ItemInfoDlg::GetInstance();
    EXPECT_TRUE(info.IsVisible());
    EXPECT_EQ(GetModalBox(), &info);
    BoxUi::ClearModalBox();
    g.ClearItemInfo();
    ItemInfoStep();
    EXPECT_FALSE(info.IsVisible()) << "without a record the window goes";
    V3_InvDlg::GetInstance().Hide();
}

// The mouse-actions thread asks the windows for their drag bars while the render thread
// hit-tests the root for the cursor: both read the windows under the UI lock, so that
// ThreadSanitizer sees no window laid out or shown during a question.
TEST_F(WorldHudTest, TheDragBarQuestionsAndTheCursorsHitTestShareTheUiLock) {
    startup::RegisterInterfaceWithRoot();
    RootBoxUI& root = RootBoxUI::GetInstance();
    std::atomic<bool> asked{false};
    std::thread mouseActions([&] {
        for (int i = 0; i < 200; ++i) AtWindowDragControl({5 + i, 5});
        asked = true;
    });
    for (int i = 0; !asked.load(); ++i) root.IsPointOverUi({5 + i % 300, 5});
    mouseActions.join();
}

// Every window that the player moves by a drag control shows the move cursor over it: shown, at
// the control, with no modal box. The life window and the party display give theirs by their own
// pointer actions, and a pinned target frame or a hidden move handle gives none.
TEST_F(WorldHudTest, EveryWindowsDragControlShowsTheMoveCursor) {
    startup::RegisterInterfaceWithRoot();
    struct Movable {
        const char* name;
        LayoutWindow& window;
    };
    const Movable windows[] = {
        {"spells", V3_SpellDlg::GetInstance()},
        {"auction house", V3_AHDlg::GetInstance()},
        {"role-play", V3_InteractionRPDlg::GetInstance()},
        {"quest book 1", V3_QuestBookP1::GetInstance()},
        {"quest book 2", V3_QuestBookP2::GetInstance()},
        {"quest book 3", V3_QuestBookP3::GetInstance()},
        {"arena invitation", V3_InteractionPVPDlg::GetInstance()},
        {"arena wait", V3_Arene1WaitDlg::GetInstance()},
        {"arena play", V3_Arene1PlayDlg::GetInstance()},
        {"guild list", V3_GuildListDlg::GetInstance()},
        {"merchant", V3_BuyDlg::GetInstance()},
        {"appearance", V3_Reskin::GetInstance()},
        {"chat", V3_ChatDlg::GetInstance()},
        {"chest", V3_ChestDlg::GetInstance()},
        {"list chest", V3_ChestNewDlg::GetInstance()},
        {"account chest", V3_AccountChestDlg::GetInstance()},
        {"account list chest", V3_AccountChestNewDlg::GetInstance()},
        {"game master", V3_GMDlg::GetInstance()},
        {"party", V3_GroupeDlg::GetInstance()},
        {"guild chest", V3_GuildChestDlg::GetInstance()},
        {"guild list chest", V3_GuildChestNewDlg::GetInstance()},
        {"guild", V3_GuildDlg::GetInstance()},
        {"inventory", V3_InvDlg::GetInstance()},
        {"item information", V3_ItemInfoDlg::GetInstance()},
        {"macros", V3_MacroDlg::GetInstance()},
        {"options", V3OptionsDlg::GetInstance()},
        {"settings", V3_SettingsDlg::GetInstance()},
        {"professions", V3_ProfessionDlg::GetInstance()},
        {"statistics", V3_StatsDlg::GetInstance()},
        {"old map", V3_TMIOldDlg::GetInstance()},
        {"radar", V3_Radar::GetInstance()},
        {"large map", V3_Discovery::GetInstance()},
        {"target", V3_TargetDlg::GetInstance()},
        {"trade", V3_TradeDlg::GetInstance()},
        {"trainer", V3_TrainDlg::GetInstance()},
        {"profession trainer", V3_TrainProfDlg::GetInstance()},
        {"steal", V3_VolDlg::GetInstance()},
        {"arena score", V3_ArenePointsDlg::GetInstance()},
        {"main bar", V3_MainBarDlg::GetInstance()},
        {"effects", V3_EffectStatusDlg::GetInstance()},
    };
    V3_LifeDlg& life = V3_LifeDlg::GetInstance();
    V3_GroupOSDlg& party = V3_GroupOSDlg::GetInstance();
    V3_ChatLogDlg& chatLog = V3_ChatLogDlg::GetInstance();
    auto centre = [](GameUi& control) {
        const UIRect r = control.GetRect();
        return UIPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    auto hideAll = [&] {
        for (const Movable& m : windows) m.window.Hide();
        life.Hide();
        party.Hide();
        chatLog.Hide();
    };
    hideAll();
    // Each window goes back where it was: a later case may show one without placing it.
    auto placeBack = [](LayoutWindow& window, const UIRect& was) { window.MoveTo(was.left, was.top); };
    for (const Movable& m : windows) {
        SCOPED_TRACE(m.name);
        ASSERT_NE(m.window.DragControl(), nullptr);
        const UIRect was = m.window.GetRect();
        m.window.MoveTo(60, 80);
        m.window.Show(false, false);
        const UIPoint on = centre(*m.window.DragControl());
        EXPECT_TRUE(AtWindowDragControl(on));
        EXPECT_FALSE(AtWindowDragControl({on.x, 2000})) << "off the control";
        V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
        box.Show(false, false);
        RootBoxUI::GetInstance().SetModalBox(&box);
        EXPECT_FALSE(AtWindowDragControl(on)) << "a modal box";
        BoxUi::ClearModalBox();
        box.Hide();
        m.window.Hide();
        EXPECT_FALSE(AtWindowDragControl(on)) << "hidden";
        placeBack(m.window, was);
    }
    // The main bar's second drag control, and the chat log's move handle.
    V3_MainBarDlg& bar = V3_MainBarDlg::GetInstance();
    const UIRect barWas = bar.GetRect();
    bar.MoveTo(60, 80);
    bar.Show(false, false);
    EXPECT_TRUE(AtWindowDragControl(centre(bar.RightDragArea())));
    bar.Hide();
    placeBack(bar, barWas);
    const bool chatLogPinned = WindowLayout::Instance().IsChatLogPinned();
    WindowLayout::Instance().SetChatLogPinned(false);
    WindowLayout::Instance().SetChatLogRect(100, 200, 300, 120);
    chatLog.ApplySettings();
    chatLog.Open();
    EXPECT_TRUE(AtWindowDragControl(centre(chatLog.MoveHandle())));
    chatLog.Hide();
    WindowLayout::Instance().SetChatLogPinned(chatLogPinned);

    // The windows whose drag control says no.
    V3_TargetDlg& target = V3_TargetDlg::GetInstance();
    V3_EffectStatusDlg& effects = V3_EffectStatusDlg::GetInstance();
    struct Silent {
        const char* name;
        LayoutWindow& window;
        std::function<void()> before, after;
    } silent[] = {
        {"life", life, [] {}, [] {}},
        {"party display", party, [] {}, [] {}},
        {"pinned target", target, [&] { target.TogglePin(); }, [&] { target.TogglePin(); }},
        {"effects without their move handle", effects, [&] { effects.MoveButton().Hide(); }, [] {}},
    };
    for (Silent& w : silent) {
        SCOPED_TRACE(w.name);
        const UIRect was = w.window.GetRect();
        w.window.MoveTo(60, 80);
        w.window.Show(false, false);
        w.before();
        ASSERT_NE(w.window.DragControl(), nullptr);
        EXPECT_FALSE(AtWindowDragControl(centre(*w.window.DragControl())));
        w.after();
        w.window.Hide();
        placeBack(w.window, was);
    }
    hideAll();
}

TEST_F(WorldHudTest, ClosedItemInformationFreesTheItemWindowAndStaysClosed) {
    startup::RegisterInterfaceWithRoot();
    ManualClock uiClock{50000};
    SetUiClock(&uiClock);
    RootBoxUI& root = RootBoxUI::GetInstance();
    V3_ItemInfoDlg& info = V3_ItemInfoDlg::GetInstance();
    Global& g = Global::GetInstance();
    auto answer = [&] {
        g.Lock();
        g.GetItemInfo() = {};
        g.GetItemInfo().valid = true;
        g.GetItemInfo().damageMin = 3;
        g.Unlock();
    };
    auto recordSet = [&] {
        g.Lock();
        const bool valid = g.GetItemInfo().valid;
        g.Unlock();
        return valid;
    };
    // The ways the player closes it: its close button and a right press beside it (also while it
    // is the modal box over the inventory), a key (which a modal box would keep for itself).
    struct Closing {
        const char* how;
        bool overInventory;
        std::function<void()> close;
    };
    auto closeButton = [&] {
        const UIRect r = info.CloseButton().GetRect();
        const UIPoint p{r.left + 2, r.top + 2};
        root.LeftButtonDown(p);
        root.LeftButtonUp(p);
        uiClock.Advance(1000);  // the next click is not a double click
    };
    auto rightPressOutside = [&] {
        const UIRect r = info.GetRect();
        root.RightButtonDown({r.right + 5, r.bottom + 5});
    };
    const Closing closings[] = {
        {"close button", true, closeButton},
        {"close button", false, closeButton},
        {"right press outside", true, rightPressOutside},
        {"key", false, [&] { root.OnKeyDown(HotKey::Make(65, false, false, false)); }},
    };
    for (const Closing& c : closings) {
        SCOPED_TRACE(std::string(c.how) + (c.overInventory ? " over the inventory" : ""));
        if (c.overInventory) V3_InvDlg::GetInstance().OpenAt(0, 0);
        answer();
        ItemInfoStep();
        ASSERT_TRUE(info.IsVisible());
        ASSERT_EQ(GetModalBox(), c.overInventory ? &info : nullptr);
        c.close();
        EXPECT_FALSE(info.IsVisible());
        EXPECT_EQ(GetModalBox(), nullptr) << "the inventory takes input again";
        EXPECT_FALSE(recordSet()) << "the answer is used up";
        ItemInfoStep();
        EXPECT_FALSE(info.IsVisible()) << "the next frame does not open it again";
        V3_InvDlg::GetInstance().Hide();
    }
    SetUiClock(nullptr);
}

TEST(WheelZoom, StepsOf10Between100And500AndReportsNotHandledAtTheLimits) {
    CharacterOptions::Instance().SetWorldZoom(1);
    RootBoxUI& root = RootBoxUI::GetInstance();
    const UIPoint nowhere{-5000, -5000};
    while (root.WheelDown(nowhere)) {
    }
    EXPECT_EQ(Zoom::Instance().Get(), 100);
    EXPECT_FALSE(root.WheelDown(nowhere));
    int steps = 0;
    while (root.WheelUp(nowhere)) ++steps;
    EXPECT_EQ(steps, 40);
    EXPECT_EQ(Zoom::Instance().Get(), 500);
    EXPECT_FALSE(root.WheelUp(nowhere));
    while (root.WheelDown(nowhere)) {
    }
    CharacterOptions::Instance().SetWorldZoom(0);
    EXPECT_FALSE(root.WheelUp(nowhere)) << "without WORLD_ZOOM the wheel does not zoom";
}

}  // namespace

// ---- the target frame ----

namespace {

// A bar picture of solid white.
class WhiteBar {
public:
    WhiteBar() : image_(100 * 13, 1), palette_(768, 0) {
        palette_[3] = palette_[4] = palette_[5] = 255;
        palette_[765] = palette_[767] = 255;
        ok = sprite.LoadSpriteData(image_.data(), palette_.data(), 100, 13, 1) == DD_OK;
    }
    CV2Sprite sprite;
    bool ok = false;

private:
    std::vector<uint8_t> image_, palette_;
};

class TargetFrameTest : public WorldHudTest {
protected:
    static constexpr uint32_t kOther = 4343;

    void SetUp() override {
        WorldHudTest::SetUp();
        guiPath_ = std::filesystem::temp_directory_path() / ("target_gui_" + std::to_string(::getpid()) + ".ini");
        WindowLayout::Instance().UseFile([this] { return guiPath_.string(); });
        WindowLayout::Instance().SetTargetPinned(false);
        WindowLayout::Instance().SetTargetBarPos(100, 100);
        CharacterOptions::Instance().SetCustomizableInterfaces(1);
        CharacterOptions::Instance().SetShowHpMpValues(0);
        env.clock.Advance(10000);
    }
    void TearDown() override {
        V3_TargetDlg& f = V3_TargetDlg::GetInstance();
        if (f.IsMoving()) f.EndMove();
        if (f.IsPinned()) f.TogglePin();
        f.LifeBar().SetExternalSprite(nullptr);
        BoxUi::ClearModalBox();
        ActionTargetId = 0;
        CurrentTargetId = 0;
        WindowLayout::Instance().UseFile(nullptr);
        std::filesystem::remove(guiPath_);
        WorldHudTest::TearDown();
    }
    VRKObject* Add(uint32_t id, uint16_t type, int32_t skin, const std::string& name) {
        ObjectSpawn s;
        s.id = id;
        s.type = type;
        s.x = 101;
        s.y = 99;
        s.healthPercent = 80;
        list.AddObject(s);
        VRKObject* o = list.FindObject(id);
        if (o) {
            o->m_skinIndex = skin;
            o->m_name = name;
        }
        return o;
    }
    static V3_TargetDlg& Frame() { return V3_TargetDlg::GetInstance(); }

    HeadlessView view_{1024, 768};
    std::filesystem::path guiPath_;
};

TEST_F(TargetFrameTest, TheActionTargetGoesBeforeTheLockedOneAndAGoneTargetClearsBoth) {
    Add(kTarget, 23010, -1, "Wolf");
    Add(kOther, 12000, 12, "Bat");
    const struct {
        int32_t action, locked;
        bool shown;
        const char* name;
        int32_t actionAfter, lockedAfter;
    } cases[] = {
        {0, 0, false, "", 0, 0},
        {int32_t(kTarget), 0, true, "Wolf", int32_t(kTarget), 0},
        {0, int32_t(kOther), true, "Bat", 0, int32_t(kOther)},
        {int32_t(kTarget), int32_t(kOther), true, "Wolf", int32_t(kTarget), int32_t(kOther)},
        {999, int32_t(kOther), false, "", 0, 0},  // the action target is out of view
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + "/" + std::to_string(c.locked));
        ActionTargetId = c.action;
        CurrentTargetId = c.locked;
        DrawTargetFrameStep();
        EXPECT_EQ(Frame().IsVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(Frame().GetTargetName(), c.name);
            EXPECT_EQ(Frame().GetLife(), 80);
        }
        EXPECT_EQ(ActionTargetId.load(), c.actionAfter);
        EXPECT_EQ(CurrentTargetId.load(), c.lockedAfter);
    }
    EXPECT_TRUE(svc.sent.empty()) << "named targets are not asked for";
}

TEST_F(TargetFrameTest, WhichObjectsQualifyAndWhichPictureTheyShow) {
    const struct {
        uint16_t type;
        int32_t skin;
        bool qualifies;
        int32_t picture;
    } cases[] = {
        {12000, 12, true, 12},  {12000, 0, true, 0},   {12000, 329, true, 329}, {12000, 330, true, -1},
        {12000, -1, false, -1}, {23000, -1, true, -1}, {23500, -1, true, -1},   {23501, -1, false, -1},
        {22999, -1, false, -1}, {10011, -1, true, -1}, {10012, 71, true, 71},   {10013, -1, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " skin " + std::to_string(c.skin));
        Add(kTarget, c.type, c.skin, "It");
        ActionTargetId = kTarget;
        DrawTargetFrameStep();
        EXPECT_EQ(Frame().IsVisible(), c.qualifies);
        EXPECT_EQ(ActionTargetId.load(), c.qualifies ? int32_t(kTarget) : 0);
        if (c.qualifies) {
            EXPECT_EQ(Frame().DrawnPicture(), c.picture);
        }
        list.RemoveObject(kTarget);
    }
}

TEST_F(TargetFrameTest, ADyingTargetShowsNoLife) {
    VRKObject* o = Add(kTarget, 12000, 12, "Bat");
    o->m_dying = 1;
    ActionTargetId = kTarget;
    DrawTargetFrameStep();
    EXPECT_TRUE(Frame().IsVisible());
    EXPECT_EQ(Frame().GetLife(), 0);
}

TEST_F(TargetFrameTest, AModalBoxKeepsTheFrameHiddenUntilItIsGone) {
    Add(kTarget, 12000, 12, "Bat");
    ActionTargetId = kTarget;
    BoxUi& modal = V3_AskValueDlg::GetInstance();
    modal.Show(false, false);
    RootBoxUI::GetInstance().SetModalBox(&modal);
    DrawTargetFrameStep();
    DrawTargetFrameStep();
    EXPECT_FALSE(Frame().IsVisible());
    EXPECT_EQ(ActionTargetId.load(), int32_t(kTarget)) << "the target stays chosen";
    BoxUi::ClearModalBox();
    modal.Hide();
    DrawTargetFrameStep();
    EXPECT_TRUE(Frame().IsVisible());
}

TEST_F(TargetFrameTest, TheLifeBarIsCutOnItsNinetyNinePixels) {
    WhiteBar white;
    ASSERT_TRUE(white.ok);
    VRKObject* o = Add(kTarget, 12000, -2, "Bat");
    Frame().Open();
    Frame().LifeBar().SetExternalSprite(&white.sprite);
    const UIRect bar = Frame().LifeBar().GetRect();
    EXPECT_EQ(bar, UIRect(176, 139, 275, 152));
    const struct { int32_t life, lit; } cases[] = {{0, 0}, {1, 1}, {57, 57}, {100, 99}, {120, 99}};
    for (const auto& c : cases) {
        ClearBackBuffer();
        Frame().SetTarget("Bat", c.life);
        Frame().DrawTarget(nullptr, *o);
        DDrawSurface* back = GetDirectXDraw()->GetBackBuffer();
        int lit = 0;
        for (int x = 0; x < 1024; ++x) lit += PixelAt(back, x, bar.top + 4) == 0xFFFF;
        EXPECT_EQ(lit, c.lit) << "life " << c.life;
    }
}

TEST_F(TargetFrameTest, NamesWithTheGuildMarkSitHigher) {
    Frame().Open();
    const struct {
        const char* name;
        int32_t top;
    } cases[] = {{"Wolf", 113}, {"Ann<>Guild", 106}, {"<>", 106}, {"<[:red:]>", 113}, {"", 113}};
    for (const auto& c : cases) {
        Frame().SetTarget(c.name, 50);
        EXPECT_EQ(Frame().NameText().GetRect(), UIRect(173, c.top, 300, 130)) << c.name;
    }
}

TEST_F(TargetFrameTest, DraggingStopsAtTheViewsEdgesAndIsStoredAtTheReleaseOnly) {
    const struct {
        int32_t toX, toY, x, y;
    } cases[] = {{12000, 12000, 812, 689}, {-12000, -12000, 0, 0}, {150, 160, 150, 160}};
    for (const auto& c : cases) {
        WindowLayout::Instance().SetTargetBarPos(100, 100);
        Frame().Open();
        std::filesystem::remove(guiPath_);
        Mouse::SetPosition(100, 100);
        Frame().DragArea().GetEvent()->LeftPressed(100, 100);
        ASSERT_TRUE(Frame().IsMoving());
        Mouse::SetPosition(c.toX, c.toY);
        VRKObject* o = Add(kTarget, 12000, 12, "Bat");
        Frame().DrawTarget(nullptr, *o);
        list.RemoveObject(kTarget);
        EXPECT_EQ(Frame().GetRect().left, c.x);
        EXPECT_EQ(Frame().GetRect().top, c.y);
        EXPECT_FALSE(std::filesystem::exists(guiPath_)) << "nothing written while moving";
        Frame().DragArea().GetEvent()->LeftClicked();
        EXPECT_EQ(Frame().StoredPosition(), (UIPoint{c.x, c.y}));
        EXPECT_EQ(WindowLayout::Instance().GetTargetBarX(), c.x);
        EXPECT_EQ(WindowLayout::Instance().GetTargetBarY(), c.y);
        EXPECT_TRUE(std::filesystem::exists(guiPath_));
    }
}

TEST_F(TargetFrameTest, NoMoveWhilePinnedOrWithCustomizableInterfacesOffYetThePinStillFlips) {
    Frame().Open();
    CharacterOptions::Instance().SetCustomizableInterfaces(0);
    Frame().BeginMove({150, 120});
    EXPECT_FALSE(Frame().IsMoving());
    Frame().PinOffButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(Frame().IsPinned());
    EXPECT_TRUE(WindowLayout::Instance().IsTargetPinned());
    EXPECT_TRUE(Frame().PinOnButton().IsVisible());
    EXPECT_FALSE(Frame().PinOffButton().IsVisible());
    CharacterOptions::Instance().SetCustomizableInterfaces(1);
    Frame().BeginMove({150, 120});
    EXPECT_FALSE(Frame().IsMoving()) << "pinned";
    Frame().PinOnButton().GetEvent()->LeftClicked();
    EXPECT_FALSE(WindowLayout::Instance().IsTargetPinned());
    Frame().BeginMove({150, 120});
    EXPECT_TRUE(Frame().IsMoving());
}

TEST_F(TargetFrameTest, HpTargetBarOffNeverOpensTheFrameButUnnamedTargetsAreStillAsked) {
    CharacterOptions::Instance().SetHpTargetBar(0);
    Add(kTarget, 12000, 12, "");
    ActionTargetId = kTarget;
    DrawTargetFrameStep();
    EXPECT_FALSE(Frame().IsVisible());
    EXPECT_EQ(svc.sent.size(), 1u) << "the name request still goes out";
    CharacterOptions::Instance().SetHpTargetBar(1);
}

}  // namespace
