// The merchant window: the six list modes (heading, total label, title, action button), a second
// list closing the window, the title's colour runs, the spin buttons against the funds, the stock
// and the 2000 limit with their growing step, the deal requests of each mode, the one-unit double
// click and the item information request.
#include "Interface/items/V3_BuyDlg.h"

#include <gtest/gtest.h>

#include "Interface/chat/V3_ChatLogDlg.h"
#include "core/ConversationPartner.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "input/Mouse.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/TextPageUI.h"
#include "ui/UiState.h"
#include "world/VRKPlayer.h"

namespace {

class MerchantSizedSprite : public CV2Sprite {
public:
    uint16_t GetWidth() const override { return 24; }
    uint16_t GetHeight() const override { return 24; }
};

std::string MerchantText(StaticTextUI& t) { return t.GetLabel() ? t.GetLabel()->GetText() : std::string(); }

std::vector<uint8_t> MerchantBe(std::initializer_list<std::pair<uint64_t, int>> fields) {
    std::vector<uint8_t> out;
    for (auto [v, bytes] : fields)
        for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

MerchantItem Entry(uint32_t id, uint32_t price, uint32_t available = 0) {
    MerchantItem m;
    m.id = id;
    m.price = price;
    m.name = "Item " + std::to_string(id);
    m.colour = 0x112233;
    m.useColour = true;
    m.available = available;
    return m;
}

constexpr const char* kTexts = R"({"en": {
    "867": "Merchant", "1233": "Barter", "964": "Named shop", "918": "Total", "956": "Gain", "916": "Quantity",
    "913": "Buy", "920": "Sell", "1232": "Trade", "1360": "Shop of {%s}",
    "536": "Too poor", "541": "No more", "809": "Short 2", "834": "Short 3", "835": "Short 4", "966": "%s wants more"}})";

class MerchantWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(kTexts, 0));
        window.SetIconSource([this](uint16_t) -> CV2Sprite* { return &icon; });
        Close();
        V3_BuyDlg::ResetSteps();
        ConversationPartner::Set({0x01020304, 0x0105, 0x0206, 0, 0});
        SetGold(100000);
        V3_ChatLogDlg::GetInstance().Clear();
        sent.clear();
    }
    void TearDown() override {
        Close();
        window.SetIconSource({});
        ConversationPartner::Clear();
        LocalizedTextTable::Instance().Load();
        givenBack_.GiveBack();  // the pointer the cases move
    }
    GivenBackInterface givenBack_;
    void Close() {
        if (window.IsVisible()) window.Hide();
    }
    static void SetGold(int64_t gold) { VRKPlayer::Set(VRKPlayer::Instance().m_gold, gold); }
    // A spin click on a row: a fresh click, or one more repeat of a held button.
    void SpinClick(int32_t row, bool raise, bool held = false) {
        ListUI& list = window.List();
        if (!held) list.LeftButtonUp({-1000, -1000});  // the button went up: the next click is fresh
        const UIRect r = list.GetRect();
        const int32_t top = r.top + row * 38;
        // Where the list draws the spin buttons of the row.
        window.List().GetCell(4, row)->SetRect(UIRect(r.left + 364, top + 8, r.left + 380, top + 29));
        const UIPoint p{r.left + 366, raise ? top + 10 : top + 25};
        Mouse::SetPosition(p.x, p.y);
        list.MouseDrag(p);
    }
    uint32_t Quantity(int32_t row) { return window.Row(row)->item.quantity; }
    std::vector<std::string> ChatTexts() {
        std::vector<std::string> out;
        for (const TextPageUI::Line& l : V3_ChatLogDlg::GetInstance().Page().GetLines()) out.push_back(l.text);
        return out;
    }

    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
    V3_BuyDlg& window = V3_BuyDlg::GetInstance();
    MerchantSizedSprite icon;
};

TEST_F(MerchantWindowTest, EachListShowsItsModeAndASecondListClosesTheWindow) {
    struct Case {
        int mode;
        const char* heading;
        const char* totalLabel;
        const char* title;
        bool buy, sell, shop;
    };
    const Case cases[] = {
        {0, "Merchant", "Total", "Buy", true, false, false},
        {1, "Merchant", "Gain", "Sell", false, true, false},
        {2, "Barter", "Total", "Trade", false, false, true},
        {3, "Barter", "Total", "Trade", false, false, true},
        {4, "Barter", "Total", "Trade", false, false, true},
        {5, "Named shop", "Quantity", "Shop of {Ilsa}", false, false, true},
    };
    const std::vector<MerchantItem> list = {Entry(1, 10, 3), Entry(2, 20, 3), Entry(3, 30, 3)};
    for (const Case& c : cases) {
        Close();
        if (c.mode == 0)
            window.SetBuyList(list);
        else if (c.mode == 1)
            window.SetSellList(list);
        else
            window.SetShopList(list, 5000, c.mode, c.mode == 5 ? 77 : 0, c.mode == 5 ? "Ilsa" : "");
        EXPECT_TRUE(window.IsVisible()) << c.mode;
        EXPECT_EQ(window.Mode(), c.mode);
        EXPECT_EQ(MerchantText(window.Heading()), c.heading) << c.mode;
        EXPECT_EQ(MerchantText(window.TotalLabel()), c.totalLabel) << c.mode;
        EXPECT_EQ(window.Title(), c.title) << c.mode;
        EXPECT_EQ(window.BuyButton().IsVisible(), c.buy) << c.mode;
        EXPECT_EQ(window.SellButton().IsVisible(), c.sell) << c.mode;
        EXPECT_EQ(window.ShopButton().IsVisible(), c.shop) << c.mode;
        EXPECT_EQ(window.List().RowCount(), 3);
        EXPECT_EQ(MerchantText(window.TotalValue()), "0");
        const std::string funds = c.mode < 2 ? "100000" : "5000";
        EXPECT_EQ(MerchantText(window.FundsValue()), funds) << c.mode;
        EXPECT_EQ(MerchantText(window.RemainingValue()), funds) << c.mode;
        EXPECT_EQ(window.Row(1)->item.id, 2u) << "rows in message order";
    }
    EXPECT_EQ(window.ShopTag(), 77);
    window.SetShopList(list, 10, 2, 0, "");
    EXPECT_FALSE(window.IsVisible()) << "a list while open rebuilds the rows and closes";
    EXPECT_EQ(window.MerchantName(), "");
    EXPECT_EQ(window.ShopTag(), 0);
    EXPECT_EQ(MerchantText(window.Heading()), "Barter");
    window.SetShopList(list, 10, 2, 0, "");
    EXPECT_TRUE(window.IsVisible()) << "a third list opens it again";
}

TEST_F(MerchantWindowTest, AnEmptyListOnlyRefreshesTheFundsAndHeading) {
    window.SetBuyList({Entry(1, 10)});
    window.Row(0)->item.quantity = 2;
    SetGold(55);
    window.SetSellList({});
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(window.Mode(), 0);
    EXPECT_EQ(window.Funds(), 55);
    EXPECT_EQ(window.Row(0)->item.quantity, 2u) << "the buy rows stay";
}

TEST_F(MerchantWindowTest, RowsAreColouredByModeAndPricesShownUnsigned) {
    MerchantItem plain = Entry(1, 4000000000u);
    plain.useColour = false;
    window.SetBuyList({plain, Entry(2, 5)});
    EXPECT_EQ(window.Cell(1, 0)->GetLabel()->GetColors().Top(), 0x0000FFu) << "colour flag clear: red";
    EXPECT_EQ(window.Cell(2, 1)->GetLabel()->GetColors().Top(), 0x112233u);
    EXPECT_EQ(MerchantText(*window.Cell(2, 0)), "4000000000");
    Close();
    window.SetSellList({Entry(3, 7, 2)});
    EXPECT_EQ(window.Cell(1, 0)->GetLabel()->GetColors().Top(), 0x112233u);
    EXPECT_EQ(window.Cell(2, 0)->GetLabel()->GetColors().Top(), 0x7BA5CFu);
}

TEST_F(MerchantWindowTest, TitleRunsColourBracesAndQuotesAndStopAfterAClosingQuote) {
    const uint32_t plain = 0x4F8AB2, grey = 0x808080, white = 0xFFFFFF;
    struct Case {
        const char* text;
        std::vector<ColourRun> runs;
    };
    const Case cases[] = {
        {"Shop", {{"Shop", plain}}},
        {"Shop of {Ilsa}!", {{"Shop of ", plain}, {"Ilsa", grey}, {"!", plain}}},
        {"Say \"hello\" then more", {{"Say ", plain}, {"hello", white}}},
        {"{grey \"both\"} after", {{"grey ", grey}, {"both", grey}}},
        {"open \"quote", {{"open ", plain}, {"quote", white}}},
        {"}{\"", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(V3_BuyDlg::SplitColourRuns(c.text), c.runs) << c.text;
}

TEST_F(MerchantWindowTest, FreshRaisesStopAtTheFundsWithTheRefusalText) {
    SetGold(100);
    window.SetBuyList({Entry(1, 30)});
    for (int i = 0; i < 4; ++i) SpinClick(0, true);
    EXPECT_EQ(Quantity(0), 3u);
    EXPECT_EQ(window.Total(), 90);
    EXPECT_EQ(MerchantText(window.TotalValue()), "90");
    EXPECT_EQ(MerchantText(*window.Cell(3, 0)), "3");
    EXPECT_EQ(MerchantText(window.RemainingValue()), "10");
    EXPECT_EQ(ChatTexts(), std::vector<std::string>{"Too poor"});
}

// Whatever colour the row was built in, a quantity the spin buttons set is shown in the value
// colour, raised or lowered, in every mode.
TEST_F(MerchantWindowTest, ASpunQuantityIsShownInTheValueColour) {
    MerchantItem plain = Entry(1, 3, 9);
    plain.useColour = false;
    struct Case {
        const char* what;
        int mode;
        MerchantItem item;
    } cases[] = {
        {"buying a coloured row", 0, Entry(1, 3, 9)},
        {"buying a row without a colour", 0, plain},
        {"selling", 1, Entry(1, 3, 9)},
        {"bartering", 2, Entry(1, 3, 9)},
        {"a named shop", 5, Entry(1, 3, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        if (c.mode == 0)
            window.SetBuyList({c.item});
        else if (c.mode == 1)
            window.SetSellList({c.item});
        else
            window.SetShopList({c.item}, 1000, c.mode, 1, "Ilsa");
        for (bool raise : {true, true, false}) {
            SpinClick(0, raise);
            EXPECT_EQ(window.Cell(3, 0)->GetLabel()->GetColors().Top(), 0x7BA5CFu) << (raise ? "raised" : "lowered");
        }
        EXPECT_EQ(MerchantText(*window.Cell(3, 0)), "1");
    }
}

TEST_F(MerchantWindowTest, ShopRefusalsNameTheirModeAndTheMerchant) {
    struct Case {
        int mode;
        const char* text;
    };
    for (const Case c : {Case{2, "Short 2"}, Case{3, "Short 3"}, Case{4, "Short 4"}, Case{5, "Ilsa wants more"}}) {
        Close();
        V3_ChatLogDlg::GetInstance().Clear();
        window.SetShopList({Entry(1, 30)}, 20, c.mode, 1, "Ilsa");
        SpinClick(0, true);
        EXPECT_EQ(Quantity(0), 0u) << c.mode;
        EXPECT_EQ(ChatTexts(), std::vector<std::string>{c.text}) << c.mode;
    }
}

TEST_F(MerchantWindowTest, AHeldRaiseDoublesItsStepEveryElevenRepeatsUpToAHundred) {
    window.SetShopList({Entry(1, 1)}, 1000000, 2, 0, "");
    SpinClick(0, true);
    std::vector<int32_t> steps;
    for (int k = 1; k <= 77; ++k) {
        SpinClick(0, true, true);
        steps.push_back(V3_BuyDlg::Step(2));
        ASSERT_EQ(window.Total(), int64_t(Quantity(0))) << "the total follows the rows at " << k;
    }
    EXPECT_EQ(steps[9], 1) << "ten repeats at 1";
    EXPECT_EQ(steps[10], 2);
    EXPECT_EQ(steps[21], 4);
    EXPECT_EQ(steps[65], 64);
    EXPECT_EQ(steps[76], 100) << "never more than 100";
    EXPECT_EQ(V3_BuyDlg::Step(0), 1) << "the buy pair is its own";
}

TEST_F(MerchantWindowTest, TheLimitOf2000ShrinksTheStep) {
    window.SetBuyList({Entry(1, 7)});
    SpinClick(0, true);
    for (int k = 1; k <= 32; ++k) SpinClick(0, true, true);
    ASSERT_EQ(V3_BuyDlg::Step(0), 4);
    window.Row(0)->item.quantity = 1996;
    const int64_t before = window.Total();
    SpinClick(0, true, true);  // the 33rd repeat: the step would be 8
    EXPECT_EQ(Quantity(0), 2000u);
    EXPECT_EQ(window.Total() - before, 4 * 7);
    EXPECT_EQ(V3_BuyDlg::Step(0), 4) << "the stored step shrank";
}

TEST_F(MerchantWindowTest, SellingStopsAtTheStockAndAddsToTheFunds) {
    SetGold(1000);
    window.SetSellList({Entry(9, 10, 5)});
    for (int i = 0; i < 5; ++i) SpinClick(0, true);
    EXPECT_EQ(Quantity(0), 5u);
    EXPECT_TRUE(ChatTexts().empty());
    SpinClick(0, true);
    EXPECT_EQ(Quantity(0), 5u);
    EXPECT_EQ(ChatTexts(), std::vector<std::string>{"No more"});
    EXPECT_EQ(MerchantText(window.RemainingValue()), "1050");
    // A held raise never passes the stock either.
    window.Row(0)->item.quantity = 2;
    for (int k = 0; k < 30; ++k) SpinClick(0, true, true);
    EXPECT_EQ(Quantity(0), 5u);
}

TEST_F(MerchantWindowTest, LoweringTakesOneUnitWhateverTheStepAndNothingAtZero) {
    window.SetBuyList({Entry(1, 3)});
    SpinClick(0, false);
    EXPECT_EQ(Quantity(0), 0u);
    EXPECT_EQ(window.Total(), 0);
    SpinClick(0, true);
    for (int k = 0; k < 12; ++k) SpinClick(0, true, true);
    const uint32_t q = Quantity(0);
    const int32_t step = V3_BuyDlg::Step(0);
    ASSERT_GT(step, 1);
    SpinClick(0, false);
    EXPECT_EQ(Quantity(0), q - 1);
    EXPECT_EQ(window.Total(), int64_t(q - 1) * 3);
    EXPECT_EQ(V3_BuyDlg::Step(0), step) << "lowering leaves the step alone";
}

TEST_F(MerchantWindowTest, TheActionButtonSendsTheChosenRowsOfEachMode) {
    const std::vector<uint8_t> header = MerchantBe({{0x0105, 2}, {0x0206, 2}, {0x01020304, 4}});
    auto with = [&](std::vector<uint8_t> body) {
        std::vector<uint8_t> out = header;
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    struct Case {
        int mode;
        uint16_t id;
        std::vector<uint8_t> body;
    };
    const std::vector<uint8_t> shortPairs = MerchantBe({{1, 2}, {0x0005, 2}, {3, 2}});
    const std::vector<uint8_t> tagged = MerchantBe({{77, 2}, {1, 2}, {0x0005, 2}, {3, 2}});
    const Case cases[] = {
        {0, 41, shortPairs},  {1, 56, MerchantBe({{1, 2}, {0x10005, 4}, {3, 4}})},
        {2, 209, shortPairs}, {3, 265, shortPairs},
        {4, 266, shortPairs}, {5, 272, tagged},
    };
    for (const Case& c : cases) {
        Close();
        const std::vector<MerchantItem> list = {Entry(0x10005, 1, 9), Entry(6, 1, 9)};
        if (c.mode == 0)
            window.SetBuyList(list);
        else if (c.mode == 1)
            window.SetSellList(list);
        else
            window.SetShopList(list, 100, c.mode, 77, "Ilsa");
        window.Row(0)->item.quantity = 3;
        sent.clear();
        window.BuyButton().GetEvent()->LeftClicked();
        EXPECT_EQ(sent, (std::vector<nettest::Sent>{{c.id, with(c.body)}})) << c.mode;
        EXPECT_FALSE(window.IsVisible()) << c.mode;
    }
    Close();
    window.SetSellList({Entry(1, 1, 9)});
    sent.clear();
    window.SellButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(sent.empty()) << "no quantity: nothing sent";
    EXPECT_FALSE(window.IsVisible()) << "and the window still closes";
}

TEST_F(MerchantWindowTest, ADoubleClickBuysOneUnitEvenWithoutTheFunds) {
    SetGold(0);
    window.SetBuyList({Entry(1, 50), Entry(2, 500)});
    window.List().SelectRow(1);
    sent.clear();
    window.ListDoubleClicked();
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{
                        {41, MerchantBe({{0x0105, 2}, {0x0206, 2}, {0x01020304, 4}, {1, 2}, {2, 2}, {1, 2}})}}));
    EXPECT_FALSE(window.IsVisible());
}

TEST_F(MerchantWindowTest, ARightClickAsksForTheRowsInformation) {
    window.SetSellList({Entry(0xA0B0C0D0, 1, 1)});
    window.List().SelectRow(0);
    sent.clear();
    window.ListRightClicked();
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{122, MerchantBe({{0xA0B0C0D0, 4}})}}));
    Global& g = Global::GetInstance();
    g.Lock();
    EXPECT_EQ(g.GetItemInfo().objectId, 0xA0B0C0D0u);
    EXPECT_EQ(g.GetItemInfo().askedFromList, 1);
    g.Unlock();
    const UIRect r = window.List().GetRect();
    window.List().MouseDrag({r.left + 5, r.top + 38 + 5});
    sent.clear();
    window.ListRightClicked();
    EXPECT_TRUE(sent.empty()) << "below the last row";
}

}  // namespace
