// The trade window: the buttons by the two states, what Ready and Confirm ask for, the offer
// merge keeping its controls, the add and take-back requests with and without the quantity
// prompt, the partner pick by the pick grid, the invitation question, the cancel on hiding and the
// hotkey's pause.
#include "Interface/items/V3_TradeDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <chrono>
#include <thread>

#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "core/Clock.h"
#include "core/LocalizedTextTable.h"
#include "input/Mouse.h"
#include "sprites/CV2Sprite.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/Interface/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

ArrivingItem Offered(uint32_t id, int64_t quantity, uint16_t type = 100) {
    ArrivingItem a;
    a.id = id;
    a.type = type;
    a.layoutKey = uint16_t(id);
    a.quantity = quantity;
    return a;
}

class TradeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(R"({"en": {"573": "%s wants to trade"}})", 0));
        SetUiClock(&clock);
        window.SetIconSource([this](uint16_t) -> CV2Sprite* { return &cell; });
        inventory.SetIconSource([this](uint16_t) -> CV2Sprite* { return &cell; });
        Reset();
    }
    void TearDown() override {
        Reset();
        window.SetIconSource({});
        inventory.SetIconSource({});
        SetUiClock(nullptr);
        LocalizedTextTable::Instance().Load();
        givenBack_.GiveBack();  // the pointer the cases move
    }
    GivenBackInterface givenBack_;
    void Reset() {
        if (V3_AskValueSldDlg::GetInstance().IsVisible()) V3_AskValueSldDlg::GetInstance().Hide();
        if (V3_ConfirmDlg::GetInstance().IsVisible()) V3_ConfirmDlg::GetInstance().Hide();
        BoxUi::ClearModalBox();
        UiDrag::End();
        Mouse::Reset();
        window.Clear();
        if (window.IsVisible()) window.Hide();
        window.ClearOffers();
        inventory.ClearAll();
        sent.clear();
    }
    // An inventory item with a control in the inventory grid.
    ItemUI* Carried(uint32_t id, int64_t count) {
        inventory.ApplyItemList({Offered(id, count)});
        ItemEntry* e = InventoryItemList::Instance().FindById(id);
        return e ? e->control : nullptr;
    }
    void Drag(ItemUI* control, GridUI& from) {
        from.RemoveItem(control);
        UiDrag::Begin(control, from.GetEvent(), &from, {from.GetRect().left, from.GetRect().top});
    }
    std::vector<nettest::Sent> Sent(uint16_t id) {
        std::vector<nettest::Sent> out;
        for (const nettest::Sent& s : sent)
            if (s.id == id) out.push_back(s);
        return out;
    }

    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
    V3_TradeDlg& window = V3_TradeDlg::GetInstance();
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    ManualClock clock{100000};
    SizedSprite cell{26, 26};
};

TEST_F(TradeWindowTest, ButtonsFollowTheActiveFlagAndBothStates) {
    struct Case {
        bool active;
        int32_t own, partner;
        bool readyArrow, readyTick, confirmArrow, confirmTick, confirmOff, invite, lamps;
        const char* readyLamp;
        const char* confirmLamp;
    };
    const Case cases[] = {
        {true, 1, 0, false, true, false, false, true, false, true, "V3_BtnD_N", "V3_BtnD_N"},
        {true, 1, 1, false, true, true, false, false, false, true, "V3_BtnChk_N", "V3_BtnD_N"},
        {true, 2, 2, false, true, false, true, false, false, true, "V3_BtnChk_N", "V3_BtnChk_N"},
        {false, 0, 0, false, false, false, false, false, true, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        window.Clear();
        if (c.active) {
            window.Begin("Mira");
            window.SetStates(c.own, c.partner);
        }
        const std::string at = std::to_string(c.active) + " " + std::to_string(c.own) + "," + std::to_string(c.partner);
        EXPECT_EQ(window.ReadyArrow().IsVisible(), c.readyArrow) << at;
        EXPECT_EQ(window.ReadyTick().IsVisible(), c.readyTick) << at;
        EXPECT_EQ(window.ConfirmArrow().IsVisible(), c.confirmArrow) << at;
        EXPECT_EQ(window.ConfirmTick().IsVisible(), c.confirmTick) << at;
        EXPECT_EQ(window.ConfirmUnavailable().IsVisible(), c.confirmOff) << at;
        EXPECT_EQ(window.InviteButton().IsVisible(), c.invite) << at;
        EXPECT_EQ(window.OwnGrid().IsVisible(), c.active) << at;
        EXPECT_EQ(window.ClearButton().IsVisible(), c.active) << at;
        EXPECT_EQ(window.CancelButton().IsVisible(), c.active) << at;
        EXPECT_EQ(window.ReadyLamp().IsVisible(), c.lamps) << at;
        if (c.readyLamp) {
            EXPECT_EQ(window.ReadyLamp().GetSpriteName(), c.readyLamp) << at;
            EXPECT_EQ(window.ConfirmLamp().GetSpriteName(), c.confirmLamp) << at;
        }
    }
}

TEST_F(TradeWindowTest, ReadyAndConfirmAskForTheNextStateOfTheOwnSide) {
    struct Case {
        int32_t own;
        int readySends;    // -1: nothing
        int confirmSends;  // -1: nothing
    };
    const Case cases[] = {{0, 1, -1}, {1, 0, 2}, {2, 0, 1}};
    window.Begin("Mira");
    for (const Case& c : cases) {
        window.SetStates(c.own, 0);
        sent.clear();
        window.PressReady();
        EXPECT_EQ(sent, (std::vector<nettest::Sent>{{117, BigEndian({{uint64_t(c.readySends), 2}})}})) << c.own;
        sent.clear();
        window.PressConfirm();
        const std::vector<nettest::Sent> confirm =
            c.confirmSends < 0 ? std::vector<nettest::Sent>{}
                               : std::vector<nettest::Sent>{{117, BigEndian({{uint64_t(c.confirmSends), 2}})}};
        EXPECT_EQ(sent, confirm) << c.own;
    }
}

TEST_F(TradeWindowTest, AListRepeatingAnItemKeepsItsControlAndOnlyNewItemsAreNamed) {
    window.SetItems(0, {Offered(5, 1), Offered(6, 2)});
    EXPECT_EQ(Sent(59),
              (std::vector<nettest::Sent>{{59, BigEndian({{2, 1}, {5, 4}})}, {59, BigEndian({{2, 1}, {6, 4}})}}));
    ItemEntry* kept = window.OwnOffer().FindById(5);
    ASSERT_NE(kept, nullptr);
    ItemUI* control = kept->control;
    ASSERT_NE(control, nullptr);
    window.SetItemName(5, "Ruby", 0x00FF00, V3_TradeDlg::kOwnKind);
    sent.clear();

    window.SetItems(0, {Offered(5, 7), Offered(9, 1)});
    EXPECT_EQ(kept->control, control) << "the same control, no flicker";
    EXPECT_EQ(kept->count, 7);
    EXPECT_EQ(control->GetLabel(), ItemUI::Describe(*kept));
    EXPECT_EQ(window.OwnOffer().FindById(6), nullptr) << "missing from the list: gone";
    std::vector<GameUi*> shown;
    window.OwnGrid().GetItems(shown);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(Sent(59), (std::vector<nettest::Sent>{{59, BigEndian({{2, 1}, {9, 4}})}}))
        << "only the new item is asked for";

    window.SetItems(1, {Offered(40, 3)});
    EXPECT_EQ(Sent(59).back(), (nettest::Sent{59, BigEndian({{3, 1}, {40, 4}})}))
        << "the partner side asks with kind 3";
    window.SetItems(2, {Offered(41, 3)});
    EXPECT_EQ(window.PartnerOffer().FindById(41), nullptr) << "another side is ignored";
    window.SetItemName(40, "Axe", 1, 4);
    EXPECT_EQ(window.PartnerOffer().FindById(40)->name, "") << "another kind is ignored";
}

TEST_F(TradeWindowTest, AnOwnOfferItemThatLeavesWhileDraggedEndsTheDrag) {
    window.SetItems(0, {Offered(5, 1), Offered(6, 1)});
    Drag(window.OwnOffer().FindById(6)->control, window.OwnGrid());
    window.SetItems(0, {Offered(5, 1)});
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
}

TEST_F(TradeWindowTest, AddingAndTakingBackAskTheQuantityOfStacksAboveOne) {
    window.Begin("Mira");
    struct Case {
        int64_t stack;
        bool prompts;
    };
    for (const Case c : {Case{1, false}, Case{5, true}}) {
        Reset();
        window.Begin("Mira");
        ItemUI* control = Carried(77, c.stack);
        ASSERT_NE(control, nullptr);
        Drag(control, inventory.Grid());
        sent.clear();
        EXPECT_FALSE(window.DropOnOwnOffer()) << "the item stays in the inventory until the server's list";
        EXPECT_EQ(UiDrag::GetItem(), nullptr) << "given back to the inventory grid";
        V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
        EXPECT_EQ(prompt.IsVisible(), c.prompts) << c.stack;
        if (c.prompts) {
            EXPECT_EQ(prompt.GetMaximum(), 5);
            EXPECT_EQ(prompt.GetMode(), V3_TradeDlg::kModeAdd);
            EXPECT_EQ(GetModalBox(), &prompt);
            EXPECT_TRUE(sent.empty());
            prompt.Hide();
            window.OnAskValueSldResult(true, V3_TradeDlg::kModeAdd, "3", 3);
        }
        const uint64_t added = c.prompts ? 3 : 1;
        EXPECT_EQ(Sent(112), (std::vector<nettest::Sent>{{112, BigEndian({{77, 4}, {added, 8}})}})) << c.stack;

        // Taken back: an own-offer item released on the inventory grid.
        window.SetItems(0, {Offered(78, c.stack)});
        Drag(window.OwnOffer().FindById(78)->control, window.OwnGrid());
        sent.clear();
        window.AskRemoveItem();
        EXPECT_EQ(prompt.IsVisible(), c.prompts);
        if (c.prompts) {
            EXPECT_EQ(prompt.GetMode(), V3_TradeDlg::kModeRemove);
            prompt.Hide();
            window.OnAskValueSldResult(true, V3_TradeDlg::kModeRemove, "2", 2);
        }
        EXPECT_EQ(Sent(113), (std::vector<nettest::Sent>{{113, BigEndian({{78, 4}, {c.prompts ? 2u : 1u, 8}})}}));
        EXPECT_NE(window.OwnOffer().FindById(78), nullptr) << "the item stays until message 111";
    }
    sent.clear();
    window.OnAskValueSldResult(true, V3_TradeDlg::kModeAdd, "0", 0);
    window.OnAskValueSldResult(false, V3_TradeDlg::kModeAdd, "", 4);
    EXPECT_TRUE(sent.empty()) << "0 or a cancelled prompt sends nothing";
}

TEST_F(TradeWindowTest, AnOwnOfferItemDroppedOnTheOwnOfferJustMoves) {
    window.Begin("Mira");
    window.SetItems(0, {Offered(5, 4)});
    Drag(window.OwnOffer().FindById(5)->control, window.OwnGrid());
    sent.clear();
    EXPECT_TRUE(window.DropOnOwnOffer());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(V3_AskValueSldDlg::GetInstance().IsVisible());
}

TEST_F(TradeWindowTest, ThePickCellShiftsThePointerAndTruncatesTowardZero) {
    struct Case {
        int32_t x, y;
        GridCell cell;
    };
    const Case cases[] = {{0, 8, {1, 0}}, {16, 40, {2, 2}}, {-48, 0, {0, 0}}, {-81, 7, {-1, 0}}, {100, -9, {4, -1}}};
    for (const Case& c : cases) EXPECT_EQ(V3_TradeDlg::PickCell(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST_F(TradeWindowTest, ThePickInvitesTheObjectInTheCellOrNothingAndReopens) {
    VisualObjectList& objects = VisualObjectList::Instance();
    IdGrid& grid = objects.PickIdGrid();
    grid.Resize(20, 40);
    grid.Clear();
    grid.At(3, 4) = 4242;  // not in the world list: its offset reads as 0, 0
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_x, 300);
    VRKPlayer::Set(p.m_y, 400);

    window.PressInvite();
    EXPECT_FALSE(window.IsVisible()) << "hidden until the pick";
    EXPECT_TRUE(Mouse::HasButtonCallback(Mouse::kLeft));
    Mouse::SetPosition(3 * 32 - 48 + 5, 4 * 16 + 8 + 3);
    window.InviteAtPointer();
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{116, BigEndian({{4242, 4}, {300, 2}, {400, 2}})}}));
    EXPECT_TRUE(window.IsVisible());

    sent.clear();
    Mouse::SetPosition(0, 0);
    window.InviteAtPointer();
    EXPECT_TRUE(sent.empty()) << "an empty cell sends nothing";
    EXPECT_TRUE(window.IsVisible());
    grid.Clear();
}

// The render thread empties and refills the pick grid every frame under the Objects lock: the
// pick reads it under that lock too, so that it never sees the grid half made and sends nothing.
TEST_F(TradeWindowTest, ThePickReadsTheGridBetweenTwoFramesNeverDuringOne) {
    VisualObjectList& objects = VisualObjectList::Instance();
    IdGrid& grid = objects.PickIdGrid();
    grid.Resize(20, 40);
    grid.Clear();
    grid.At(3, 4) = 4242;
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_x, 300);
    VRKPlayer::Set(p.m_y, 400);
    std::atomic<bool> stop{false};
    std::thread frames([&] {
        while (!stop) {
            {
                ObjectsHold held(objects);
                grid.Clear();
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                grid.At(3, 4) = 4242;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(30));
        }
    });
    constexpr int kPicks = 20;
    Mouse::SetPosition(3 * 32 - 48 + 5, 4 * 16 + 8 + 3);
    for (int i = 0; i < kPicks; ++i) {
        window.InviteAtPointer();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    stop = true;
    frames.join();
    const nettest::Sent invite{116, BigEndian({{4242, 4}, {300, 2}, {400, 2}})};
    EXPECT_EQ(sent.size(), size_t(kPicks)) << "every pick finds the character";
    EXPECT_EQ(std::count(sent.begin(), sent.end(), invite), std::ptrdiff_t(sent.size()));
    grid.Clear();
}

TEST_F(TradeWindowTest, InviteWhileAPickWaitsKeepsTheWindowOpen) {
    window.Open();
    ASSERT_TRUE(Mouse::SetButtonCallback(
        2, nullptr, [](void*, int) {}, Mouse::kLeft));
    window.PressInvite();
    EXPECT_TRUE(window.IsVisible());
}

TEST_F(TradeWindowTest, AnInvitationIsAskedUnlessAModalBoxIsUpOrTheNameIgnored) {
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    struct Case {
        const char* name;
        bool modal;
        bool asks;
    };
    ChatIgnoreList::Add("Pest");
    const Case cases[] = {
        {"Mira", false, true}, {"Mira", true, false}, {"Pest", false, false}, {"50%s%n", false, true}};
    for (const Case& c : cases) {
        Reset();
        V3_AskValueSldDlg& other = V3_AskValueSldDlg::GetInstance();
        if (c.modal) {
            other.Show(true, false);
            window.SetModalBox(&other);
        }
        window.OnInvitation(c.name, 900, 11, 12);
        EXPECT_EQ(box.IsVisible(), c.asks) << c.name << c.modal;
        if (c.asks) {
            EXPECT_EQ(GetModalBox(), &box);
            EXPECT_EQ(box.GetMessage(), std::string(c.name) + " wants to trade") << "the name is never a format";
        }
        if (c.modal) other.Hide();
    }
    ChatIgnoreList::Remove("Pest");

    for (bool yes : {true, false}) {
        Reset();
        window.OnInvitation("Mira", 900, 11, 12);
        sent.clear();
        if (yes)
            box.Accept();
        else
            box.Hide();
        const std::vector<nettest::Sent> answer = {{116, BigEndian({{900, 4}, {11, 2}, {12, 2}})}};
        EXPECT_EQ(sent, yes ? answer : std::vector<nettest::Sent>{}) << yes;
    }
}

TEST_F(TradeWindowTest, HidingCancelsOnlyARunningTrade) {
    window.Open();
    window.Hide();
    EXPECT_TRUE(sent.empty());
    window.Begin("Mira");
    window.SetStates(1, 1);
    window.CloseButton().GetEvent()->LeftClicked();
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{118, {}}}));
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(window.IsActive());
    EXPECT_EQ(window.OwnState(), 0);

    sent.clear();
    window.Begin("Mira");
    window.EndCompleted();
    EXPECT_TRUE(sent.empty()) << "the server's end sends nothing back";
    EXPECT_FALSE(window.IsVisible());
}

TEST_F(TradeWindowTest, TheHotkeyOpensHidesAndWaitsHalfASecondBeforeOpeningAgain) {
    window.OnHotkey();
    EXPECT_TRUE(window.IsVisible());
    clock.Advance(100);
    window.OnHotkey();
    EXPECT_FALSE(window.IsVisible());
    clock.Advance(100);
    window.OnHotkey();
    EXPECT_FALSE(window.IsVisible()) << "within 500 ms of the opening";
    clock.Advance(301);
    window.OnHotkey();
    EXPECT_TRUE(window.IsVisible());
}

}  // namespace
