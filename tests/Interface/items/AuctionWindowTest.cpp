// The auction house: which entries each tab lists (categories, own auctions, the search with its
// saved text), the sort orders with their name ties and the arrows, the cell texts and colours,
// the action buttons by the selection, the buy, bid, cancel and ask requests, the right click by
// column, the list message with its cut and oversized forms, and the open flag.
#include "Interface/items/V3_AHDlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Interface/items/AuctionMessages.h"
#include "Interface/items/V3_AHVendreDlg.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "input/Mouse.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/PromptTestSupport.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/Interface/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"

namespace {

constexpr int32_t kAuctionOwn = 7;

struct E {
    const char* name;
    int32_t category = 0;
    int32_t seller = 100;
    int64_t quantity = 1;
    int64_t buyNow = 0;
    int64_t start = 0;
    int64_t highest = 0;
    int32_t bidder = 0;
};

AuctionEntry Make(const E& e, int32_t id) {
    AuctionEntry a;
    a.name = e.name;
    a.category = e.category;
    a.sellerId = e.seller;
    a.quantity = e.quantity;
    a.buyNowPrice = e.buyNow;
    a.startingPrice = e.start;
    a.highestBid = e.highest;
    a.highestBidderId = e.bidder;
    a.auctionId = id;
    a.reference = 1000 + id;
    a.secondsLeft = 3600;
    return a;
}

std::vector<AuctionEntry> Entries(std::initializer_list<E> list) {
    std::vector<AuctionEntry> out;
    int32_t id = 1;
    for (const E& e : list) out.push_back(Make(e, id++));
    return out;
}

class AuctionWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        Reset();
    }
    void TearDown() override {
        Reset();
        givenBack_.GiveBack();  // the pointer the cases move
    }
    GivenBackInterface givenBack_;
    void Reset() {
        PromptWorld::Reset();
        UiDrag::End();
        if (w.IsVisible()) w.Hide();
        if (V3_AHVendreDlg::GetInstance().IsVisible()) V3_AHVendreDlg::GetInstance().Hide();
        w.Toggle();
        w.ClickSort(V3_AHDlg::Sort::kNameUp);
        w.Hide();
        w.SetEntries(kAuctionOwn, {});
        w.ClickTab(0);
        VRKPlayer::Set(VRKPlayer::Instance().m_gold, int64_t(1000000));
        sent.clear();
    }
    void Show() {
        if (!w.IsVisible()) w.Toggle();
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int32_t r = 0; r < w.List().RowCount(); ++r)
            out.push_back(static_cast<V3_AHDlg::ListDlgUI*>(w.List().GetCell(0, r))->text);
        return out;
    }
    V3_AHDlg::ListDlgUI* Cell(int column, int row) {
        return static_cast<V3_AHDlg::ListDlgUI*>(w.List().GetCell(column, row));
    }
    std::vector<int> LitTabs() {
        std::vector<int> lit;
        for (int i = 0; i < V3_AHDlg::kTabCount; ++i)
            if (!w.Tab(i).GetSpriteName().empty()) lit.push_back(i);
        return lit;
    }
    UIPoint CellPoint(int row, int column) {
        static const int kWidths[V3_AHDlg::kColumns] = {249, 79, 67, 93, 43, 93, 93};
        const UIRect r = w.List().GetRect();
        int32_t x = r.left;
        for (int c = 0; c < column; ++c) x += kWidths[c] + 1;
        return {x + 5, r.top + 29 * row + 5};
    }
    void LeftClick(int row, int column = 0) { w.List().SelectAt(CellPoint(row, column)); }
    void RightClick(int row, int column) {
        const UIPoint p = CellPoint(row, column);
        Mouse::SetPosition(p.x, p.y);
        UiClick::Clear();
        UiClick::OnPress(false, uint32_t(world.clock.NowMs()));
        UiClick::OnRelease(false, uint32_t(world.clock.NowMs() + 10));
        w.List().RightButtonUp(p);
        UiClick::Clear();
    }
    std::vector<nettest::Sent> Sent(uint16_t id) {
        std::vector<nettest::Sent> out;
        for (const nettest::Sent& s : sent)
            if (s.id == id) out.push_back(s);
        return out;
    }
    struct Buttons {
        bool buyNow, bid, cancel;
        bool operator==(const Buttons&) const = default;
    };
    Buttons Visible() {
        return {w.BuyNowButton().IsVisible(), w.BidButton().IsVisible(), w.CancelButton().IsVisible()};
    }

    PromptWorld world;
    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
    V3_AHDlg& w = V3_AHDlg::GetInstance();
};

TEST_F(AuctionWindowTest, EachTabListsItsCategoryAndTheOwnTabTheOwnAuctions) {
    w.SetEntries(
        kAuctionOwn,
        Entries({{"Sword", 0}, {"Ring", 4}, {"Own ring", 4, kAuctionOwn}, {"Odd", 11, kAuctionOwn}, {"Cape", 65535}}));
    struct Case {
        int tab;
        std::vector<std::string> rows;
        int32_t code;
    };
    const Case cases[] = {
        {0, {"Sword"}, 0},
        {1, {"Own ring", "Ring"}, 4},
        {14, {"Cape"}, 65535},
        {16, {"Odd", "Own ring"}, V3_AHDlg::kOwnCode},
        {2, {}, 1},
    };
    for (const Case& c : cases) {
        w.ClickTab(c.tab);
        EXPECT_EQ(Rows(), c.rows) << "tab " << c.tab;
        EXPECT_EQ(w.CurrentTab(), c.code);
        EXPECT_EQ(LitTabs(), std::vector<int>{c.tab});
    }
    // An entry whose category has no tab shows only on the own tab (or by search).
    for (int tab = 0; tab < V3_AHDlg::kTabCount; ++tab) {
        if (tab == V3_AHDlg::kSearchTab || tab == 16) continue;
        w.ClickTab(tab);
        for (const std::string& row : Rows()) EXPECT_NE(row, "Odd") << tab;
    }
}

TEST_F(AuctionWindowTest, RowColoursMarkOwnAuctionsAndOwnBids) {
    w.SetEntries(kAuctionOwn, Entries({{"A", 0, kAuctionOwn}, {"B", 0, 100, 1, 0, 10, 20, kAuctionOwn}, {"C", 0}}));
    ASSERT_EQ(Rows(), (std::vector<std::string>{"A", "B", "C"}));
    struct Case {
        int row;
        uint32_t rowColour, bidColour;
    };
    for (const Case c : {Case{0, 0x00FF00, 0x7BA5CF}, Case{1, 0x7BA5CF, 0x00FF00}, Case{2, 0x7BA5CF, 0x7BA5CF}}) {
        for (int col : {0, 1, 2, 3, 5})  // column 4 stays empty
            EXPECT_EQ(Cell(col, c.row)->GetLabel()->GetColors().Top(), c.rowColour) << c.row << " col " << col;
        EXPECT_EQ(Cell(6, c.row)->GetLabel()->GetColors().Top(), c.bidColour) << c.row;
    }
}

TEST_F(AuctionWindowTest, SearchUsesAndKeepsItsSavedText) {
    w.SetEntries(kAuctionOwn,
                 Entries({{"Iron SWORD", 0}, {"Sword \xC9lite", 4}, {"sword \xE9lite", 4}, {"Shield", 1}}));
    Show();
    // Tab 15 only opens the prompt: the tab changes when the prompt answers.
    w.ClickTab(V3_AHDlg::kSearchTab);
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    ASSERT_TRUE(prompt.IsVisible());
    EXPECT_EQ(prompt.GetMaxLength(), 40u);
    EXPECT_FALSE(prompt.IsLettersOnly());
    EXPECT_EQ(prompt.GetRect().left, w.Position().x + 184);
    EXPECT_EQ(prompt.GetRect().top, w.Position().y + 126);
    EXPECT_EQ(GetModalBox(), &prompt);
    EXPECT_EQ(w.CurrentTab(), 0);

    // Cancelled: tab and highlight stay.
    PromptWorld::Reset();
    w.OnAskValueResult(false, 0, "sword", "", HotKey{});
    EXPECT_EQ(w.CurrentTab(), 0);
    EXPECT_EQ(LitTabs(), std::vector<int>{0});

    // Only A to Z fold: the accented capital and small letters stay apart.
    struct Case {
        const char* text;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"sword", {"Iron SWORD", "Sword \xC9lite", "sword \xE9lite"}},
        {"D \xC9", {"Sword \xC9lite"}},
        {"d \xE9", {"sword \xE9lite"}},
        {"axe", {}},
    };
    for (const Case& c : cases) {
        w.OnAskValueResult(true, 0, c.text, "", HotKey{});
        EXPECT_EQ(Rows(), c.rows) << c.text;
        EXPECT_EQ(w.CurrentTab(), V3_AHDlg::kSearchCode);
        EXPECT_EQ(LitTabs(), std::vector<int>{V3_AHDlg::kSearchTab});
    }
    // An empty answer repeats the last search; a later list repeats it too.
    w.OnAskValueResult(true, 0, "shi", "", HotKey{});
    w.OnAskValueResult(true, 0, "", "", HotKey{});
    EXPECT_EQ(Rows(), std::vector<std::string>{"Shield"});
    w.SetEntries(kAuctionOwn, Entries({{"Shiny shield", 0}, {"Axe", 0}}));
    EXPECT_EQ(Rows(), std::vector<std::string>{"Shiny shield"});
    // On another tab the saved text has no effect.
    w.ClickTab(0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Axe", "Shiny shield"}));
}

TEST(AuctionSearchFirstTime, AnEmptyFirstSearchListsAllAndTheNextListNothing) {
    // A fresh window has no saved text: this runs on its own window state, before any search.
    PromptWorld world;
    RecordingComm comm;
    V3_AHDlg& w = V3_AHDlg::GetInstance();
    if (!w.SavedSearch().empty()) GTEST_SKIP() << "a search ran earlier in this process";
    w.SetEntries(kAuctionOwn, Entries({{"A", 0}, {"B", 4}}));
    w.OnAskValueResult(true, 0, "", "", HotKey{});
    EXPECT_EQ(w.List().RowCount(), 2);
    w.SetEntries(kAuctionOwn, Entries({{"A", 0}, {"B", 4}}));
    EXPECT_EQ(w.List().RowCount(), 0);
    w.ClickTab(0);
}

TEST_F(AuctionWindowTest, SortOrdersWithNameTies) {
    const auto entries = Entries(
        {{"b", 0, 1, 5, 300}, {"a", 0, 1, 5, 100}, {"c", 0, 1, 2, 300}, {"ab", 0, 1, 9, 200}, {"B", 0, 1, 2, 100}});
    struct Case {
        V3_AHDlg::Sort sort;
        std::vector<std::string> names;
    };
    using S = V3_AHDlg::Sort;
    const Case cases[] = {
        {S::kNameUp, {"B", "a", "ab", "b", "c"}},     {S::kNameDown, {"c", "b", "ab", "a", "B"}},
        {S::kQuantityUp, {"B", "c", "a", "b", "ab"}}, {S::kQuantityDown, {"ab", "a", "b", "B", "c"}},
        {S::kPriceUp, {"B", "a", "ab", "b", "c"}},    {S::kPriceDown, {"b", "c", "ab", "B", "a"}},
    };
    for (const Case& c : cases) {
        std::vector<AuctionEntry> sorted = entries;
        V3_AHDlg::SortEntries(sorted, c.sort);
        std::vector<std::string> names;
        for (const AuctionEntry& e : sorted) names.push_back(e.name);
        EXPECT_EQ(names, c.names) << int(c.sort);
    }
}

TEST_F(AuctionWindowTest, ExactlyOneArrowIsCheckedAndOnlyAShownWindowResorts) {
    w.SetEntries(kAuctionOwn, Entries({{"b", 0, 1, 1}, {"a", 0, 1, 2}}));
    auto checked = [&] {
        std::vector<int> on;
        for (int i = 0; i < V3_AHDlg::kSortCount; ++i)
            if (w.SortArrow(V3_AHDlg::Sort(i)).IsChecked()) on.push_back(i);
        return on;
    };
    EXPECT_EQ(checked(), std::vector<int>{0});
    w.ClickSort(V3_AHDlg::Sort::kQuantityDown);
    EXPECT_EQ(checked(), std::vector<int>{0}) << "hidden: nothing";
    Show();
    w.ClickSort(V3_AHDlg::Sort::kQuantityDown);
    EXPECT_EQ(checked(), std::vector<int>{3});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b"}));
    LeftClick(0);
    // The checked arrow again changes nothing (the selection stays).
    w.ClickSort(V3_AHDlg::Sort::kQuantityDown);
    EXPECT_NE(w.Selected(), nullptr);
}

TEST_F(AuctionWindowTest, CellTexts) {
    struct Case {
        uint32_t seconds;
        const char* shown;
    };
    for (const Case c : {Case{0, "0d 0h0"}, Case{86399, "0d 23h59"}, Case{90061, "1d 1h1"}, Case{59, "0d 0h0"}})
        EXPECT_EQ(V3_AHDlg::FormatTimeLeft(c.seconds), c.shown) << c.seconds;
    EXPECT_EQ(V3_AHDlg::FormatAmount(1234567), "1 234 567");
    EXPECT_EQ(V3_AHDlg::FormatAmount(-1500), "-1 500");

    auto entries = Entries({{"Gem", 0, 100, 12000, 2500000, 1000, 0}});
    entries[0].secondsLeft = 90061;
    w.SetEntries(kAuctionOwn, entries);
    const std::vector<std::string> expected = {"Gem", "12 000", "1d 1h1", "2 500 000", "", "1 000", "0"};
    for (int c = 0; c < V3_AHDlg::kColumns; ++c) {
        EXPECT_EQ(Cell(c, 0)->text, expected[size_t(c)]) << c;
        EXPECT_EQ(Cell(c, 0)->marker, 1);
        EXPECT_EQ(Cell(c, 0)->entryIndex, 0);
        EXPECT_FALSE(Cell(c, 0)->centred);
    }
}

TEST_F(AuctionWindowTest, UnitPriceTooltipNeedsAPriceAndAQuantity) {
    struct Case {
        int64_t quantity, buyNow;
        const char* tooltip;  // null: none
    };
    const Case cases[] = {{3, 10000, "3 333"}, {7, 0, nullptr}, {0, 500, nullptr}, {1, 1500, "1 500"}};
    for (const Case& c : cases) {
        w.SetEntries(kAuctionOwn, Entries({{"Gem", 0, 100, c.quantity, c.buyNow}}));
        TextLabel* label = Cell(V3_AHDlg::kPriceColumn, 0)->GetTooltipLabel();
        if (!c.tooltip) {
            EXPECT_EQ(label, nullptr) << c.quantity << " " << c.buyNow;
            continue;
        }
        ASSERT_NE(label, nullptr);
        const std::string text = label->GetText();
        EXPECT_EQ(text.substr(text.size() - std::string(c.tooltip).size()), c.tooltip);
    }
}

TEST_F(AuctionWindowTest, ActionButtonsFollowTheSelection) {
    w.SetEntries(kAuctionOwn, Entries({{"a own", 0, kAuctionOwn, 1, 100, 50},
                                       {"b both", 0, 100, 1, 100, 50},
                                       {"c bid only", 0, 100, 1, 0, 50},
                                       {"d none", 0, 100, 1, 0, 0},
                                       {"e buy only", 0, 100, 1, 100, 0}}));
    struct Case {
        int row;
        Buttons shown;
    };
    const Case cases[] = {{0, {false, false, true}},
                          {1, {true, true, false}},
                          {2, {false, true, false}},
                          {3, {false, false, false}},
                          {4, {true, false, false}}};
    for (const Case& c : cases) {
        LeftClick(c.row);
        EXPECT_EQ(Visible(), c.shown) << "row " << c.row;
    }
    // A rebuild hides them; so does a click that finds no selection.
    LeftClick(1);
    w.Refresh();
    EXPECT_EQ(Visible(), (Buttons{false, false, false}));
    LeftClick(1);
    w.List().Clear();
    w.ShowActionButtons();
    EXPECT_EQ(Visible(), (Buttons{false, false, false}));
}

TEST_F(AuctionWindowTest, BuyNowAndCancelRequests) {
    w.SetEntries(kAuctionOwn, Entries({{"a own", 0, kAuctionOwn, 1, 700, 0}, {"b", 0, 100, 4, 2500, 0}}));
    LeftClick(1);
    w.BuyNow();
    w.CancelAuction();  // another seller's: nothing
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{142, BigEndian({{2, 4}, {1, 1}, {2500, 8}, {0, 8}, {1002, 4}})}}));
    sent.clear();
    LeftClick(0);
    w.BuyNow();  // own: nothing
    w.OpenBidPrompt();
    w.CancelAuction();
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{143, BigEndian({{1, 4}, {1001, 4}})}}));
    EXPECT_FALSE(V3_AskValueSldDlg::GetInstance().IsVisible());
    sent.clear();
    w.List().Clear();
    w.BuyNow();
    w.CancelAuction();
    EXPECT_TRUE(sent.empty()) << "no selection";
}

TEST_F(AuctionWindowTest, TheBidPromptStartsAtTheMinimumBid) {
    struct Case {
        int64_t start, highest, minimum;
    };
    for (const Case c : {Case{500, 0, 500}, Case{500, 700, 701}, Case{500, 500, 501}}) {
        PromptWorld::Reset();
        w.SetEntries(kAuctionOwn, Entries({{"x", 0, 100, 1, 0, c.start, c.highest}}));
        EXPECT_EQ(V3_AHDlg::MinimumBid(w.Entries()[0]), c.minimum);
        Show();
        LeftClick(0);
        w.OpenBidPrompt();
        V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
        ASSERT_TRUE(prompt.IsVisible()) << c.highest;
        EXPECT_EQ(prompt.Slider().GetValue(), c.minimum);
        EXPECT_EQ(prompt.GetMaximum(), 1000000) << "the player's gold";
        EXPECT_EQ(prompt.GetMode(), 0);
        EXPECT_EQ(prompt.GetOwner(), &w);
        EXPECT_EQ(prompt.GetRect().left, w.Position().x + 184);
        EXPECT_EQ(prompt.GetRect().top, w.Position().y + 126);
        EXPECT_EQ(GetModalBox(), &prompt);
        EXPECT_EQ(w.PendingAuctionId(), 1);
        EXPECT_EQ(w.PendingReference(), 1001);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(AuctionWindowTest, TheMinimumBidStopsAtTheTopOfTheRange) {
    struct Case {
        int64_t start, highest, minimum;
    };
    for (const Case c :
         {Case{0, INT64_MAX, INT64_MAX}, Case{INT64_MAX, INT64_MAX, INT64_MAX}, Case{INT64_MAX, 0, INT64_MAX},
          Case{0, INT64_MAX - 1, INT64_MAX}, Case{INT64_MIN, INT64_MIN, INT64_MIN + 1}}) {
        w.SetEntries(kAuctionOwn, Entries({{"x", 0, 100, 1, 0, c.start, c.highest}}));
        EXPECT_EQ(V3_AHDlg::MinimumBid(w.Entries()[0]), c.minimum) << c.start << " " << c.highest;
    }
    // A highest bid at the top leaves nothing higher to bid: no prompt opens.
    PromptWorld::Reset();
    w.SetEntries(kAuctionOwn, Entries({{"x", 0, 100, 1, 0, 500, INT64_MAX}}));
    Show();
    LeftClick(0);
    w.OpenBidPrompt();
    EXPECT_FALSE(V3_AskValueSldDlg::GetInstance().IsVisible());
    EXPECT_TRUE(sent.empty());
}

TEST_F(AuctionWindowTest, ABidWithoutGoldOpensNoPrompt) {
    w.SetEntries(kAuctionOwn, Entries({{"x", 0, 100, 1, 0, 500}}));
    VRKPlayer::Set(VRKPlayer::Instance().m_gold, int64_t(0));
    LeftClick(0);
    w.OpenBidPrompt();
    EXPECT_FALSE(V3_AskValueSldDlg::GetInstance().IsVisible());
}

TEST_F(AuctionWindowTest, TheBidAnswerSendsWhatWasEnteredForTheAuctionOfTheClick) {
    w.SetEntries(kAuctionOwn, Entries({{"x", 0, 100, 1, 0, 500}, {"y", 0, 100, 1, 0, 100}}));
    LeftClick(0);
    w.OpenBidPrompt();
    PromptWorld::Reset();
    // A new list while the prompt is open: the answer still names the auction of the click.
    w.SetEntries(kAuctionOwn, Entries({{"y", 0, 100, 1, 0, 100}}));
    struct Case {
        bool ok;
        int mode;
        uint64_t value;
        bool sends;
    };
    for (const Case c :
         {Case{true, 0, 0, false}, Case{false, 0, 900, false}, Case{true, 1, 900, false}, Case{true, 0, 200, true}}) {
        sent.clear();
        w.OnAskValueSldResult(c.ok, c.mode, "", c.value);
        if (c.sends) {
            EXPECT_EQ(sent,
                      (std::vector<nettest::Sent>{{142, BigEndian({{1, 4}, {0, 1}, {c.value, 8}, {0, 8}, {1001, 4}})}}))
                << "below the minimum goes as entered";
        } else {
            EXPECT_TRUE(sent.empty()) << c.value;
        }
    }
}

TEST_F(AuctionWindowTest, RightClickShowsTheUnitPriceInThePriceColumnAndAsksElsewhere) {
    w.SetEntries(kAuctionOwn, Entries({{"a", 0, 100, 2, 1000, 10}, {"b", 0, 100, 1, 0, 10}}));
    RightClick(0, V3_AHDlg::kPriceColumn);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(Cell(V3_AHDlg::kPriceColumn, 0)->IsTooltipShown());
    for (int column : {0, 1, 2, 4, 5, 6}) {
        sent.clear();
        RightClick(1, column);
        EXPECT_EQ(sent, (std::vector<nettest::Sent>{{144, BigEndian({{2, 4}})}})) << column;
    }
    // After a left click on one row and a right click on another, the buttons keep the left
    // click's state but act on the right-clicked row.
    LeftClick(0);
    EXPECT_EQ(Visible(), (Buttons{true, true, false}));
    RightClick(1, 0);
    EXPECT_EQ(Visible(), (Buttons{true, true, false}));
    sent.clear();
    w.BuyNow();
    EXPECT_EQ(Sent(142).size(), 1u);
    EXPECT_EQ(Sent(142)[0].payload, BigEndian({{2, 4}, {1, 1}, {0, 8}, {0, 8}, {1002, 4}}));
}

TEST_F(AuctionWindowTest, SellOpensTheFormAsTheModalBox) {
    Show();
    w.OpenSellForm();
    V3_AHVendreDlg& form = V3_AHVendreDlg::GetInstance();
    EXPECT_TRUE(form.IsVisible());
    EXPECT_EQ(GetModalBox(), &form);
    form.Hide();
    EXPECT_EQ(GetModalBox(), nullptr);
}

TEST_F(AuctionWindowTest, TheGoldTextIsMadeAgainOnlyWhenTheGoldChanges) {
    Show();
    w.Draw(nullptr);
    const uint64_t first = w.GoldTextUpdates();
    EXPECT_EQ(ShownText(w.GoldText()), "1 000 000");
    w.Draw(nullptr);
    w.Draw(nullptr);
    EXPECT_EQ(w.GoldTextUpdates(), first);
    VRKPlayer::Set(VRKPlayer::Instance().m_gold, int64_t(1500));
    w.Draw(nullptr);
    EXPECT_EQ(w.GoldTextUpdates(), first + 1);
    EXPECT_EQ(ShownText(w.GoldText()), "1 500");
}

TEST_F(AuctionWindowTest, AMoveStopsAtTheEdgesOfTheViewAndIsStored) {
    // A gui.ini of this process: test programs run side by side.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("auction_gui_" + std::to_string(::getpid()) + ".ini")).string();
    WindowLayout& layout = WindowLayout::Instance();
    layout.UseFile([file] { return file; });
    CharacterOptions::Instance().SetCustomizableInterfaces(1);
    layout.SetAuctionHousePos(100, 100);
    w.Hide();
    w.Toggle();
    struct Case {
        int32_t dx, dy;
        UIPoint at;
    };
    const Case cases[] = {{5000, 5000, {1024 - 780, 768 - 450}}, {-5000, -5000, {0, 0}}, {10, 20, {10, 20}}};
    for (const Case& c : cases) {
        w.BeginMove({300, 300});
        Mouse::SetPosition(300 + c.dx, 300 + c.dy);
        w.Draw(nullptr);
        EXPECT_EQ(w.GetRect().left, c.at.x) << "the window follows while moving";
        w.EndMove();
        EXPECT_EQ(w.Position(), c.at) << c.dx;
        EXPECT_EQ(layout.GetAuctionHouseX(), c.at.x);
        EXPECT_EQ(layout.GetAuctionHouseY(), c.at.y);
        EXPECT_EQ(w.GetRect(), UIRect(c.at.x, c.at.y, c.at.x + 780, c.at.y + 450));
    }
    w.Hide();
    layout.UseFile(nullptr);
    std::filesystem::remove(file);
}

// ---- the list message ----

std::vector<uint8_t> EntryBytes(int32_t seller, const std::string& name, int32_t id, int32_t category) {
    std::vector<uint8_t> out = BigEndian({{uint32_t(seller), 4}, {name.size(), 2}});
    out.insert(out.end(), name.begin(), name.end());
    const auto rest = BigEndian({{uint32_t(id), 4},
                                 {5, 8},
                                 {90061, 4},
                                 {600, 8},
                                 {100, 8},
                                 {150, 8},
                                 {kAuctionOwn, 4},
                                 {uint32_t(category), 4},
                                 {uint32_t(id + 50), 4}});
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

VRKPacket AuctionListMessage(bool open, uint16_t count, std::vector<std::vector<uint8_t>> entries) {
    std::vector<uint8_t> bytes = BigEndian({{140, 2}, {kAuctionOwn, 4}, {open ? 1u : 0u, 1}, {count, 2}});
    for (auto& e : entries) bytes.insert(bytes.end(), e.begin(), e.end());
    VRKPacket p(bytes.data(), bytes.size());
    p.Get16();
    return p;
}

TEST_F(AuctionWindowTest, TheListMessageFillsTheWindowAndTheOpenFlagToggles) {
    VRKPacket p = AuctionListMessage(false, 2, {EntryBytes(3, "Bow", 11, 0), EntryBytes(kAuctionOwn, "Axe", 12, 4)});
    HandleAuctionList(p);
    ASSERT_EQ(w.Entries().size(), 2u);
    const AuctionEntry& bow = w.Entries()[1];  // sorted by name
    EXPECT_EQ(bow.name, "Bow");
    EXPECT_EQ(bow.sellerId, 3);
    EXPECT_EQ(bow.auctionId, 11);
    EXPECT_EQ(bow.quantity, 5);
    EXPECT_EQ(bow.secondsLeft, 90061u);
    EXPECT_EQ(bow.buyNowPrice, 600);
    EXPECT_EQ(bow.startingPrice, 100);
    EXPECT_EQ(bow.highestBid, 150);
    EXPECT_EQ(bow.highestBidderId, kAuctionOwn);
    EXPECT_EQ(bow.category, 0);
    EXPECT_EQ(bow.reference, 61);
    EXPECT_EQ(w.OwnId(), kAuctionOwn);
    EXPECT_FALSE(w.IsVisible());
    VRKPacket open = AuctionListMessage(true, 0, {});
    HandleAuctionList(open);
    EXPECT_TRUE(w.IsVisible());
    EXPECT_TRUE(w.Entries().empty());
    EXPECT_EQ(w.List().RowCount(), 0);
    w.Draw(nullptr);  // an empty list still draws
    VRKPacket again = AuctionListMessage(true, 0, {});
    HandleAuctionList(again);
    EXPECT_FALSE(w.IsVisible()) << "the open flag while shown hides";
}

TEST_F(AuctionWindowTest, ACutOrOversizedListMessageChangesNothing) {
    w.SetEntries(kAuctionOwn, Entries({{"Kept", 0}}));
    std::vector<uint8_t> cut = EntryBytes(3, "Bow", 11, 0);
    cut.resize(cut.size() - 1);
    struct Case {
        const char* what;
        uint16_t count;
        std::vector<std::vector<uint8_t>> entries;
    };
    const Case cases[] = {
        {"last field cut", 1, {cut}},
        {"count above the bytes", 60000, {EntryBytes(3, "Bow", 11, 0)}},
        {"second entry missing", 2, {EntryBytes(3, "Bow", 11, 0)}},
    };
    for (const Case& c : cases) {
        VRKPacket p = AuctionListMessage(true, c.count, c.entries);
        EXPECT_THROW(HandleAuctionList(p), VRKPacketException) << c.what;
        ASSERT_EQ(w.Entries().size(), 1u) << c.what;
        EXPECT_EQ(w.Entries()[0].name, "Kept");
        EXPECT_FALSE(w.IsVisible()) << c.what;
    }
    std::vector<uint8_t> header = BigEndian({{kAuctionOwn, 4}});
    VRKPacket shortHeader(header.data(), header.size());
    EXPECT_THROW(HandleAuctionList(shortHeader), VRKPacketException);
}

}  // namespace
