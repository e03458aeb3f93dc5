// Inviting by a click in the world: the cell under the pointer, the request with the object's map
// position kept to 16 bits, nothing for an empty cell or an object that left the list, the window
// hidden while the player picks and shown again after, and a second pick refused while one waits.
#include "Interface/social/InviteByPick.h"

#include <gtest/gtest.h>

#include "Interface/windowkit/Notices.h"
#include "core/LocalizedTextTable.h"
#include "input/Mouse.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/RootBoxUI.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

constexpr uint16_t kRequest = 78;

class PickWindow : public BoxUi {
public:
    PickWindow() {
        SetRect(UIRect(0, 0, 100, 100));
        RootBoxUI::GetInstance().AddChild(this);
        BoxUi::Hide();
    }
    ~PickWindow() override { RootBoxUI::GetInstance().RemoveChild(this); }
};

class InviteByPickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(R"({"en": {"444": "Already picking"}})", 0));
        Mouse::Reset();
        IdGrid& grid = objects.PickIdGrid();
        grid.Resize(40, 60);
        grid.Clear();
        VRKPlayer::Set(VRKPlayer::Instance().m_x, 0);
        VRKPlayer::Set(VRKPlayer::Instance().m_y, 0);
        window.Show(true, false);
        TakeLogLines();
    }
    void TearDown() override {
        Mouse::Reset();
        objects.PickIdGrid().Clear();
        {
            ObjectsHold held(objects);
            objects.RemoveAll();
        }
        VRKPlayer::Set(VRKPlayer::Instance().m_x, 0);
        VRKPlayer::Set(VRKPlayer::Instance().m_y, 0);
        LocalizedTextTable::Instance().Load();
        TakeLogLines();
        givenBack_.GiveBack();  // the pointer the cases move
    }
    GivenBackInterface givenBack_;
    // An object in the world list at the map cell (x, y); its view position as the list gives it.
    void AddObject(uint32_t id, int32_t x, int32_t y, int16_t& vx, int16_t& vy) {
        ObjectsHold held(objects);
        ObjectSpawn s;
        s.id = id;
        s.type = 20001;
        s.x = x;
        s.y = y;
        ASSERT_TRUE(objects.AddObject(s));
        ASSERT_TRUE(objects.GetObjectPos(vx, vy, id));
    }
    // The pointer somewhere inside the grid cell (column, row).
    static void PointAtCell(int32_t column, int32_t row) { Mouse::SetPosition(column * 32 - 48 + 7, row * 16 + 8 + 5); }

    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
    VisualObjectList& objects = VisualObjectList::Instance();
    PickWindow window;
    InviteByPick pick{kRequest, window};
};

TEST_F(InviteByPickTest, TheCellShiftsThePointerAndTruncatesTowardZero) {
    struct Case {
        int32_t x, y;
        InviteByPick::Cell cell;
    };
    const Case cases[] = {
        {0, 8, {1, 0}},   {-16, 23, {1, 0}}, {-17, 24, {0, 1}}, {16, 40, {2, 2}},
        {0, 7, {1, 0}},  // (7 - 8) / 16 is 0 toward zero, not -1
        {0, -8, {1, -1}}, {-48, 0, {0, 0}},  {-81, 7, {-1, 0}}, {1000, 600, {32, 37}},
    };
    for (const Case& c : cases) EXPECT_EQ(InviteByPick::CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST_F(InviteByPickTest, StartHidesTheWindowUntilTheClickThenSendsTheObjectAndShowsItAgain) {
    int16_t vx = 0, vy = 0;
    AddObject(4242, 130, 140, vx, vy);
    VRKPlayer::Set(VRKPlayer::Instance().m_x, 300);
    VRKPlayer::Set(VRKPlayer::Instance().m_y, 400);
    objects.PickIdGrid().At(3, 4) = 4242;

    ASSERT_TRUE(pick.Start());
    EXPECT_FALSE(window.IsVisible()) << "hidden while the player picks";
    EXPECT_TRUE(Mouse::HasButtonCallback(Mouse::kLeft));

    PointAtCell(3, 4);
    pick.OnClick();
    const uint16_t x = uint16_t(300 + vx), y = uint16_t(400 + vy);
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{kRequest, Bytes().U32(4242).U16(x).U16(y).b}}));
    EXPECT_TRUE(window.IsVisible());
}

TEST_F(InviteByPickTest, TheMapPositionIsKeptToSixteenBits) {
    int16_t vx = 0, vy = 0;
    AddObject(77, 65530, 3, vx, vy);
    struct Case {
        int16_t ownX, ownY;
    };
    const Case cases[] = {{32767, -32768}, {-1, 32767}, {-32768, 1}};
    objects.PickIdGrid().At(5, 6) = 77;
    for (const Case& c : cases) {
        sent.clear();
        VRKPlayer::Set(VRKPlayer::Instance().m_x, c.ownX);
        VRKPlayer::Set(VRKPlayer::Instance().m_y, c.ownY);
        ASSERT_TRUE(pick.Start());
        PointAtCell(5, 6);
        pick.OnClick();
        const uint16_t x = uint16_t(int32_t(c.ownX) + vx), y = uint16_t(int32_t(c.ownY) + vy);
        EXPECT_EQ(sent, (std::vector<nettest::Sent>{{kRequest, Bytes().U32(77).U16(x).U16(y).b}})) << c.ownX;
        Mouse::Reset();
    }
}

TEST_F(InviteByPickTest, AnEmptyCellOrAnObjectThatLeftSendsNothingButShowsTheWindow) {
    objects.PickIdGrid().At(2, 2) = 9999;  // drawn in the last frame, gone from the list since
    for (InviteByPick::Cell cell : {InviteByPick::Cell{2, 3}, InviteByPick::Cell{2, 2}, InviteByPick::Cell{-5, 900}}) {
        Mouse::Reset();
        ASSERT_TRUE(pick.Start());
        PointAtCell(cell.column, cell.row);
        pick.OnClick();
        EXPECT_TRUE(sent.empty()) << cell.column << "," << cell.row;
        EXPECT_TRUE(window.IsVisible());
    }
}

TEST_F(InviteByPickTest, AStartWhileAPickWaitsArmsNothingAndSaysSo) {
    ASSERT_TRUE(Mouse::SetButtonCallback(
        kButtonClicked, nullptr, [](void*, int) {}, Mouse::kLeft));
    EXPECT_FALSE(pick.Start());
    EXPECT_TRUE(window.IsVisible()) << "the window stays open";
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"Already picking", Notices::kColour}}));
}

TEST_F(InviteByPickTest, TheArmedClickRunsThroughTheMouseState) {
    int16_t vx = 0, vy = 0;
    AddObject(51, 10, 12, vx, vy);
    objects.PickIdGrid().At(7, 9) = 51;
    ASSERT_TRUE(pick.Start());
    PointAtCell(7, 9);
    Mouse::SampleButtons({false, false, false, false}, 900);
    Mouse::SampleButtons({true, false, false, false}, 1000);
    Mouse::SampleButtons({false, false, false, false}, 1010);
    const MouseReport r = Mouse::GetState();
    EXPECT_EQ(r.states[0], kButtonCallbackFired);
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{kRequest, Bytes().U32(51).U16(uint16_t(vx)).U16(uint16_t(vy)).b}}));
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(Mouse::HasButtonCallback(Mouse::kLeft)) << "one shot";
}

}  // namespace
