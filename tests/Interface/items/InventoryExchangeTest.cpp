// The inventory grid's exchanges with the other item windows: which window a double click sends
// an item to, chest items dropped on the grid (taken at once or through the quantity prompt), the
// trash and drop buttons refusing items that are not carried, and the Trade button.
#include <gtest/gtest.h>

#include "Interface/chests/ChestWindowTable.h"
#include "Interface/items/V3_AHVendreDlg.h"
#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_AccountChestNewDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "core/LocalizedTextTable.h"
#include "sprites/CV2Sprite.h"
#include "tests/Interface/PromptTestSupport.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/Interface/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/GridUI.h"
#include "ui/UiState.h"

namespace {

std::vector<uint8_t> InventoryExchangeBe(std::initializer_list<std::pair<uint64_t, int>> fields) {
    std::vector<uint8_t> out;
    for (auto [v, bytes] : fields)
        for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

ArrivingItem ExchangeItem(uint32_t id, int64_t quantity) {
    ArrivingItem a;
    a.id = id;
    a.type = 100;
    a.layoutKey = uint16_t(id);
    a.quantity = quantity;
    return a;
}

class InventoryExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"560": "not to the trash", "561": "not to the ground"}})", 0));
        inventory.SetIconSource([this](uint16_t) -> CV2Sprite* { return &cell; });
        trade.SetIconSource([this](uint16_t) -> CV2Sprite* { return &cell; });
        Reset();
    }
    void TearDown() override {
        Reset();
        inventory.SetIconSource({});
        trade.SetIconSource({});
        LocalizedTextTable::Instance().Load();
        givenBack_.GiveBack();  // the pointer the cases move
    }
    GivenBackInterface givenBack_;
    void Reset() {
        PromptWorld::Reset();
        UiDrag::End();
        for (size_t i = 0; i < chests::Count(); ++i) {
            chests::At(i).ClearItems();
            chests::At(i).Window().Hide();
        }
        if (V3_AHVendreDlg::GetInstance().IsVisible()) V3_AHVendreDlg::GetInstance().Hide();
        trade.Clear();
        if (trade.IsVisible()) trade.Hide();
        trade.ClearOffers();
        inventory.ClearAll();
        V3_ChatLogDlg::GetInstance().Clear();
        sent.clear();
    }
    // Lifts the carried item with the id, as the first press of a double click does.
    ItemUI* LiftCarried(uint32_t id, int64_t count) {
        inventory.ApplyItemList({ExchangeItem(id, count)});
        ItemEntry* e = InventoryItemList::Instance().FindById(id);
        if (!e || !e->control) return nullptr;
        e->name = "Gem";
        Lift(e->control, inventory.Grid());
        return e->control;
    }
    void Lift(ItemUI* control, GridUI& grid) {
        for (const GridPlacement& p : grid.Placements()) {
            if (p.item != control) continue;
            const UIRect r = grid.GetRect();
            grid.BeginItemDrag({r.left + p.column * 29 + 13, r.top + p.row * 29 + 13});
            return;
        }
    }
    std::vector<nettest::Sent> Sent(uint16_t id) {
        std::vector<nettest::Sent> out;
        for (const nettest::Sent& s : sent)
            if (s.id == id) out.push_back(s);
        return out;
    }
    std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (const auto& e : V3_ChatLogDlg::GetInstance().Page().GetEntries()) out.push_back(e.text);
        return out;
    }

    PromptWorld world;
    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    V3_TradeDlg& trade = V3_TradeDlg::GetInstance();
    SizedSprite cell;
};

TEST_F(InventoryExchangeTest, ADoubleClickGoesToTheFirstVisibleChestThenTheSellForm) {
    BoxUi* personalGrid = &V3_ChestDlg::GetInstance();
    BoxUi* personalList = &V3_ChestNewDlg::GetInstance();
    BoxUi* accountGrid = &V3_AccountChestDlg::GetInstance();
    BoxUi* accountList = &V3_AccountChestNewDlg::GetInstance();
    BoxUi* guildGrid = &V3_GuildChestDlg::GetInstance();
    BoxUi* guildList = &V3_GuildChestNewDlg::GetInstance();
    BoxUi* sellForm = &V3_AHVendreDlg::GetInstance();
    struct Case {
        std::vector<BoxUi*> shown;
        uint16_t request;  // 0: none of the chests
        bool sellFormTakesIt;
    };
    const Case cases[] = {
        {{personalGrid}, 107, false},
        {{personalList}, 107, false},
        {{accountGrid}, 304, false},
        {{accountList}, 304, false},
        {{guildGrid}, 137, false},
        {{guildList}, 137, false},
        {{guildList, accountGrid, personalList}, 107, false},
        {{guildGrid, accountList}, 304, false},
        {{sellForm, guildGrid}, 137, false},
        {{sellForm}, 0, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        Reset();
        for (BoxUi* w : c.shown) w->Show(false, false);
        const uint32_t id = 500 + uint32_t(n++);
        ItemUI* control = LiftCarried(id, 6);
        ASSERT_NE(control, nullptr);
        sent.clear();
        inventory.GridDoubleClick();
        std::vector<nettest::Sent> puts;
        for (uint16_t request : {107, 304, 137})
            for (const nettest::Sent& s : Sent(request)) puts.push_back(s);
        if (c.request) {
            EXPECT_EQ(puts, (std::vector<nettest::Sent>{{c.request, InventoryExchangeBe({{id, 4}, {6, 8}})}})) << n;
        } else {
            EXPECT_TRUE(puts.empty()) << n;
        }
        EXPECT_EQ(V3_AHVendreDlg::GetInstance().SelectedItemId() == id, c.sellFormTakesIt) << n;
        EXPECT_FALSE(V3_AskValueSldDlg::GetInstance().IsVisible()) << "the whole stack, no prompt";
        if (c.request) {
            EXPECT_EQ(UiDrag::GetItem(), nullptr) << "back in its cell before the request";
        }
        EXPECT_TRUE(Sent(23).empty()) << "not used";
    }
}

TEST_F(InventoryExchangeTest, AChestItemDroppedOnTheInventoryIsTakenAtOnceOrAfterThePrompt) {
    struct Case {
        const char* chest;
        bool list;
        uint16_t take;
        int64_t quantity;
    };
    const Case cases[] = {{"personal grid", false, 108, 1}, {"personal grid", false, 108, 5},
                          {"account grid", false, 305, 5},  {"personal list", true, 108, 1},
                          {"personal list", true, 108, 5},  {"guild list", true, 138, 5}};
    for (const Case& c : cases) {
        Reset();
        ItemUI* control = nullptr;
        BoxUi* window = nullptr;
        if (!c.list) {
            GridChestDlg& chest = std::string(c.chest) == "account grid"
                                      ? static_cast<GridChestDlg&>(V3_AccountChestDlg::GetInstance())
                                      : static_cast<GridChestDlg&>(V3_ChestDlg::GetInstance());
            chest.Toggle();  // open at its stored place: the prompt stands by it
            chest.SetItems({ExchangeItem(70, c.quantity)}, 0, 0);
            ASSERT_EQ(chest.Items().size(), 1u);
            control = chest.Items()[0]->control;
            Lift(control, chest.Grid());
            window = &chest;
        } else {
            ListChestDlg& chest = std::string(c.chest) == "guild list"
                                      ? static_cast<ListChestDlg&>(V3_GuildChestNewDlg::GetInstance())
                                      : static_cast<ListChestDlg&>(V3_ChestNewDlg::GetInstance());
            chest.Toggle();  // open at its stored place: the prompt stands by it
            ChestListEntry e;
            e.name = "Gem";
            e.itemId = 70;
            e.quantity = c.quantity;
            e.itemType = 100;
            chest.SetItems({e}, 0, 0);
            chest.SelectEntry(0);
            control = chest.PreviewControl();
            const UIRect z = chest.PreviewZone().GetRect();
            control->SetRect(z);
            chest.PreviewZone().BeginItemDrag({z.left + 5, z.top + 5});
            window = &chest;
        }
        ASSERT_EQ(UiDrag::GetItem(), control) << c.chest;
        sent.clear();
        EXPECT_FALSE(inventory.Grid().GetEvent()->Dropped()) << "the grid never takes it";
        EXPECT_EQ(UiDrag::GetItem(), nullptr) << "given back to the chest";
        V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
        if (c.quantity == 1) {
            EXPECT_FALSE(prompt.IsVisible());
            EXPECT_EQ(Sent(c.take), (std::vector<nettest::Sent>{{c.take, InventoryExchangeBe({{70, 4}, {1, 8}})}}))
                << c.chest;
            continue;
        }
        ASSERT_TRUE(prompt.IsVisible()) << c.chest;
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(prompt.GetMaximum(), c.quantity);
        EXPECT_EQ(prompt.GetOwner(), window);
        EXPECT_EQ(prompt.GetMode(), 0);
        EXPECT_EQ(prompt.GetRect().left, window->GetRect().left + 98);
        EXPECT_EQ(prompt.GetRect().top, window->GetRect().top + 129);
        EXPECT_EQ(GetModalBox(), &prompt);
        PromptWorld::Reset();
        window->OnAskValueSldResult(true, 0, "3", 3);
        EXPECT_EQ(Sent(c.take), (std::vector<nettest::Sent>{{c.take, InventoryExchangeBe({{70, 4}, {3, 8}})}}))
            << c.chest;
    }
}

TEST_F(InventoryExchangeTest, AnOwnOfferItemDroppedOnTheInventoryIsAskedBack) {
    trade.Begin("Mira");
    ArrivingItem offered = ExchangeItem(78, 1);
    trade.SetItems(0, {offered});
    ItemEntry* e = trade.OwnOffer().FindById(78);
    ASSERT_NE(e, nullptr);
    Lift(e->control, trade.OwnGrid());
    ASSERT_EQ(UiDrag::GetItem(), e->control);
    sent.clear();
    EXPECT_FALSE(inventory.Grid().GetEvent()->Dropped());
    EXPECT_EQ(Sent(113), (std::vector<nettest::Sent>{{113, InventoryExchangeBe({{78, 4}, {1, 8}})}}));
}

TEST_F(InventoryExchangeTest, TrashAndDropRefuseItemsThatAreNotCarried) {
    struct Case {
        const char* what;
        ButtonUi& (V3_InvDlg::*button)();
        const char* text;
    };
    const Case cases[] = {{"trash", &V3_InvDlg::TrashButton, "not to the trash"},
                          {"drop", &V3_InvDlg::DropButton, "not to the ground"}};
    for (const Case& c : cases) {
        // An own-offer item, a grid chest's item and a list chest's item.
        for (int source = 0; source < 3; ++source) {
            Reset();
            ItemUI* control = nullptr;
            if (source == 0) {
                trade.Begin("Mira");
                trade.SetItems(0, {ExchangeItem(78, 4)});
                control = trade.OwnOffer().FindById(78)->control;
                Lift(control, trade.OwnGrid());
            } else if (source == 1) {
                GridChestDlg& chest = V3_ChestDlg::GetInstance();
                chest.SetItems({ExchangeItem(70, 4)}, 0, 0);
                control = chest.Items()[0]->control;
                Lift(control, chest.Grid());
            } else {
                ListChestDlg& chest = V3_AccountChestNewDlg::GetInstance();
                ChestListEntry e;
                e.name = "Gem";
                e.itemId = 71;
                e.quantity = 4;
                e.itemType = 100;
                chest.SetItems({e}, 0, 0);
                chest.SelectEntry(0);
                control = chest.PreviewControl();
                const UIRect z = chest.PreviewZone().GetRect();
                control->SetRect(z);
                chest.PreviewZone().BeginItemDrag({z.left + 5, z.top + 5});
            }
            ASSERT_EQ(UiDrag::GetItem(), control);
            sent.clear();
            (inventory.*c.button)().GetEvent()->LeftClicked();
            EXPECT_EQ(LogTexts(), std::vector<std::string>{c.text}) << c.what << source;
            EXPECT_EQ(UiDrag::GetItem(), control) << "stays dragged";
            EXPECT_FALSE(V3_AskValueSldDlg::GetInstance().IsVisible());
            EXPECT_TRUE(sent.empty());
            UiDrag::End();
        }
    }
    // A carried item is the inventory's own: no refusal, it goes back to its cell as before.
    Reset();
    LiftCarried(90, 4);
    inventory.TrashButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(LogTexts().empty());
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
}

TEST_F(InventoryExchangeTest, TheTradeButtonOpensTheTradeWindow) {
    ButtonUi* tradeButton = nullptr;
    for (GameUi* child : inventory.Children())
        if (auto* b = dynamic_cast<ButtonUi*>(child); b && b->GetSpriteName() == "V3_TradeBtn_N") tradeButton = b;
    ASSERT_NE(tradeButton, nullptr);
    ASSERT_NE(tradeButton->GetEvent(), nullptr);
    tradeButton->GetEvent()->LeftClicked();
    EXPECT_TRUE(trade.IsVisible());
}

}  // namespace
