// The interface's frame steps that follow the world: the target frame (its name request at most
// once a second, its clearing when the target is gone), the item information (asks for the name
// when the record is empty, opens as the modal box over an item window), and the wheel's zoom.
#include "Interface/WorldHud.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Interface/HudWindows.h"
#include "Interface/ItemWindows.h"
#include "Interface/UtilityWindows.h"
#include "Network/Comm.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "input/HotKey.h"
#include "input/Mouse.h"
#include "input/WorldActions.h"
#include "tests/Network/RecordingTransport.h"
#include "tests/world/ObjectServicesFake.h"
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

std::vector<uint8_t> Be(std::initializer_list<std::pair<uint32_t, int>> fields) {
    std::vector<uint8_t> out;
    for (auto [v, bytes] : fields)
        for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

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
};

TEST_F(WorldHudTest, AnUnnamedTargetIsAskedForItsNameAtMostOnceASecond) {
    VRKObject* o = AddTarget();
    ASSERT_NE(o, nullptr);
    ActionTargetId = kTarget;
    DrawTargetFrameStep();
    EXPECT_TRUE(V3_TargetDlg::GetInstance().IsVisible());
    ASSERT_EQ(svc.sent.size(), 1u);
    const int16_t vx = o->m_viewX, vy = o->m_viewY;
    EXPECT_EQ(svc.sent[0], Be({{152, 2}, {kTarget, 4}, {uint32_t(vx + 100), 2}, {uint32_t(vy + 100), 2}, {0, 2}}));
    for (int frame = 0; frame < 20; ++frame) {
        env.clock.Advance(50);
        DrawTargetFrameStep();
    }
    EXPECT_EQ(svc.sent.size(), 1u) << "every frame for a second: no second request";
    env.clock.Advance(1);
    DrawTargetFrameStep();
    EXPECT_EQ(svc.sent.size(), 2u) << "after a second the next one";

    o->m_name = "Wolf";
    env.clock.Advance(5000);
    DrawTargetFrameStep();
    EXPECT_EQ(svc.sent.size(), 2u) << "a named target is not asked";
    EXPECT_EQ(V3_TargetDlg::GetInstance().GetTargetName(), "Wolf");
}

TEST_F(WorldHudTest, TheTargetFrameAndTheRightClickShareOneNamePause) {
    AddTarget();
    ActionTargetId = kTarget;
    DrawTargetFrameStep();
    ASSERT_EQ(svc.sent.size(), 1u);
    env.clock.Advance(500);
    GetWorldActionEnv().RequestObjectName(kTarget);
    EXPECT_EQ(svc.sent.size(), 1u) << "a right click half a second after the frame's request waits";
    env.clock.Advance(501);
    GetWorldActionEnv().RequestObjectName(kTarget);
    ASSERT_EQ(svc.sent.size(), 2u);
    EXPECT_EQ(std::vector<uint8_t>(svc.sent[1].end() - 2, svc.sent[1].end()), Be({{1, 2}})) << "mode 1";
    env.clock.Advance(200);
    DrawTargetFrameStep();
    EXPECT_EQ(svc.sent.size(), 2u) << "and the frame waits for the right click's";
}

TEST_F(WorldHudTest, ATargetThatIsGoneClearsBothTargetsAndHidesTheFrame) {
    AddTarget();
    ActionTargetId = kTarget;
    CurrentTargetId = kTarget;
    DrawTargetFrameStep();
    ASSERT_TRUE(V3_TargetDlg::GetInstance().IsVisible());
    list.RemoveObject(kTarget);
    DrawTargetFrameStep();
    EXPECT_EQ(ActionTargetId.load(), 0);
    EXPECT_EQ(CurrentTargetId.load(), 0);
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
    EXPECT_EQ(std::vector<uint8_t>(svc.sent[0].end() - 2, svc.sent[0].end()), Be({{1, 2}}));
}

TEST_F(WorldHudTest, ItemInformationOverAnItemWindowBecomesTheModalBox) {
    RegisterInterfaceWithRoot({});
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

TEST_F(WorldHudTest, ClosedItemInformationFreesTheItemWindowAndStaysClosed) {
    RegisterInterfaceWithRoot({});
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
    while (root.WheelDown(nowhere)) {}
    EXPECT_EQ(Zoom::Instance().Get(), 100);
    EXPECT_FALSE(root.WheelDown(nowhere));
    int steps = 0;
    while (root.WheelUp(nowhere)) ++steps;
    EXPECT_EQ(steps, 40);
    EXPECT_EQ(Zoom::Instance().Get(), 500);
    EXPECT_FALSE(root.WheelUp(nowhere));
    while (root.WheelDown(nowhere)) {}
    CharacterOptions::Instance().SetWorldZoom(0);
    EXPECT_FALSE(root.WheelUp(nowhere)) << "without WORLD_ZOOM the wheel does not zoom";
}

}  // namespace
