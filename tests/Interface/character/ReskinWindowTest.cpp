#include <gtest/gtest.h>

#include <map>

#include "Interface/character/ReskinMessages.h"
#include "Interface/character/V3_Reskin.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "tests/Interface/WindowTestSupport.h"
#include "core/StringUtils.h"
#include "sprites/TextLabel.h"
#include "world/VRKObject.h"

namespace {

std::string ReskinText(int id) { return LocalizedTextTable::Get(id); }
std::string ReskinRowText(ListUI& list, int row) {
    auto* cell = dynamic_cast<StaticTextUI*>(list.GetCell(0, row));
    return cell ? ShownText(*cell) : std::string("<none>");
}

// Records what the window does with the world objects; the worn items come from a table.
class RecordingFigure : public ReskinFigure {
public:
    void Lock() override { ++depth; }
    void Unlock() override { --depth; }
    void CopyOwnLook(VRKObject& preview) override {
        EXPECT_GT(depth, 0);
        preview.m_skinIndex = 4;
        preview.m_appearance[8] = ninth;
    }
    void ApplyAppearance(VRKObject&, const std::array<uint16_t, 9>& ids) override {
        EXPECT_GT(depth, 0);
        dressed.push_back(ids);
    }
    void DrawFigureFor(int x, int y, int direction, const VRKObject*) override { draws.push_back({x, y, direction}); }
    uint16_t EquippedGraphic(int slot) override {
        auto it = worn.find(slot);
        return it == worn.end() ? 0 : it->second;
    }
    int RateFactor() override { return rate; }

    struct Draw {
        int x, y, direction;
    };
    int depth = 0;
    int rate = 1;
    uint16_t ninth = 77;
    std::map<int, uint16_t> worn;
    std::vector<std::array<uint16_t, 9>> dressed;
    std::vector<Draw> draws;
};

class ReskinWindowTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        V3_Reskin::SetFigure(&figure);
        W().Hide();
        figure.worn = {{0, 500}, {1, 501}, {2, 502}, {3, 503}, {4, 504}, {8, 508}, {9, 509}, {15, 515}};
    }
    void TearDown() override {
        W().Hide();
        V3_Reskin::SetFigure(nullptr);
        CharacterWindowTest::TearDown();
    }
    static V3_Reskin& W() { return V3_Reskin::GetInstance(); }
    void Open(bool uniform = false) {
        W().Toggle("npc", uniform);
        ASSERT_TRUE(W().IsVisible());
        Sent().clear();
    }
    // A message 301 as the dispatcher decodes it.
    void Offer(uint16_t slot, std::vector<SkinOffer> offers, bool uniform = false) {
        W().SkinList().slot = slot;
        W().SkinList().offers = std::move(offers);
        W().SetSkins(uniform);
    }
    static SkinPrice Price(int32_t cost, std::vector<SkinEntry> entries = {}) { return {cost, std::move(entries)}; }
    void ClickRow(int row) { W().ChooseRow(0, W().Skins().GetCell(0, row)); }

    RecordingFigure figure;
};

TEST_F(ReskinWindowTest, OpeningDressesThePreviewFromWhatIsWornAndASecondOpeningMessageCloses) {
    Open();
    ASSERT_FALSE(figure.dressed.empty());
    const std::array<uint16_t, 9> worn{500, 501, 502, 503, 504, 508, 509, 515, 77};
    EXPECT_EQ(figure.dressed.back(), worn);
    EXPECT_EQ(W().GetContextName(), "npc");
    EXPECT_EQ(ShownText(W().StatusLine()), ReskinText(1358));
    EXPECT_EQ(W().ButtonForSlot(3)->GetItemId(), 503);
    EXPECT_FALSE(W().IsTwoHanded());

    W().Toggle("other", true);
    EXPECT_FALSE(W().IsVisible());
    EXPECT_EQ(W().GetContextName(), "");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ReskinWindowTest, SlotClickAsksForItsSkinsWithTheContextName) {
    Open();
    W().ClickSlot(3);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].id, 301);
    EXPECT_EQ(Sent()[0].payload, (std::vector<uint8_t>{0, 3, 'n', 'p', 'c', 0, 3, 0x01, 0xF7}));
    EXPECT_EQ(ShownText(W().StatusLine()), ReskinText(1116));
}

TEST_F(ReskinWindowTest, SameGraphicInBothHandsAsksForBothHandsTogether) {
    struct Case {
        const char* name;
        uint16_t right, left;
        bool twoHanded;
        size_t requests;
    };
    const Case cases[] = {
        {"same item", 600, 600, true, 2},
        {"both empty", 0, 0, true, 0},
        {"different", 600, 601, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        figure.worn[8] = c.right;
        figure.worn[9] = c.left;
        Open();
        EXPECT_EQ(W().IsTwoHanded(), c.twoHanded);
        W().ClickSlot(8);
        W().ClickSlot(9);
        ASSERT_EQ(Sent().size(), c.requests);
        for (size_t i = 0; i < Sent().size(); ++i) {
            VRKPacket p(Sent()[i].payload.data(), Sent()[i].payload.size());
            p.GetString();
            const uint16_t expected = c.twoHanded ? 10 : uint16_t(8 + i);
            EXPECT_EQ(p.Get16(), expected);
        }
        if (c.twoHanded && c.requests) {
            EXPECT_EQ(ShownText(W().StatusLine()), ReskinText(1124));
        }
        W().Hide();
    }
}

TEST_F(ReskinWindowTest, BothHandsChoiceDressesBothAndOnlyTheRightHandPays) {
    figure.worn[8] = figure.worn[9] = 600;
    Open();
    Offer(10, {{700, Price(40, {{7, "Gem", 2}})}});
    ClickRow(0);
    EXPECT_EQ(W().ButtonForSlot(8)->GetAltItemId(), 700);
    EXPECT_EQ(W().ButtonForSlot(9)->GetAltItemId(), 700);
    EXPECT_FALSE(W().ButtonForSlot(8)->IsListEmpty());
    EXPECT_TRUE(W().ButtonForSlot(9)->IsListEmpty());
    EXPECT_EQ(figure.dressed.back()[5], 700);
    EXPECT_EQ(figure.dressed.back()[6], 700);
    EXPECT_EQ(ShownText(W().Total()), "40");

    W().Accept();
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0].id, 302);
    EXPECT_EQ(Sent()[0].payload, (std::vector<uint8_t>{0, 3, 'n', 'p', 'c', 0, 0, 0, 1, 0, 10, 0x02, 0xBC}));
    EXPECT_EQ(Sent()[1].id, 156);
    EXPECT_TRUE(Sent()[1].payload.empty());
    EXPECT_TRUE(W().IsVisible());
}

TEST_F(ReskinWindowTest, ChoicesReplaceAndTakeBack) {
    Open();
    Offer(3, {{703, Price(10)}, {704, Price(20)}, {503, Price(30)}});
    ClickRow(0);
    EXPECT_EQ(W().ButtonForSlot(3)->GetAltItemId(), 703);
    EXPECT_TRUE(W().ButtonForSlot(3)->HasAlternative());
    EXPECT_EQ(ShownText(W().Total()), "10");

    ClickRow(1);  // a second choice replaces the first and its price
    EXPECT_EQ(W().ButtonForSlot(3)->GetAltItemId(), 704);
    EXPECT_EQ(ShownText(W().Total()), "20");
    EXPECT_EQ(figure.dressed.back()[3], 704);

    ClickRow(2);  // the worn look takes the choice back
    EXPECT_EQ(W().ButtonForSlot(3)->GetAltItemId(), 0);
    EXPECT_FALSE(W().ButtonForSlot(3)->HasAlternative());
    EXPECT_TRUE(W().ButtonForSlot(3)->IsListEmpty());
    EXPECT_EQ(ShownText(W().Total()), ReskinText(1359));
    EXPECT_EQ(figure.dressed.back()[3], 503);

    W().Accept();  // nothing chosen: closes without a message
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(W().IsVisible());
    EXPECT_EQ(W().GetContextName(), "");
}

TEST_F(ReskinWindowTest, ClicksOutsideTheFirstColumnOrForASlotWithoutButtonChangeNothing) {
    Open();
    Offer(10, {{703, Price(10)}});  // slot 10 while the hands differ
    ClickRow(0);
    Offer(3, {{704, Price(10)}});
    W().ChooseRow(1, W().Skins().GetCell(0, 0));
    for (uint16_t slot : {0, 1, 2, 3, 4, 8, 9, 15}) EXPECT_EQ(W().ButtonForSlot(slot)->GetAltItemId(), 0) << slot;
}

TEST_F(ReskinWindowTest, ResetSendsNothingAndRestoresEverySlot) {
    Open();
    Offer(0, {{800, Price(5)}});
    ClickRow(0);
    const size_t before = figure.dressed.size();
    W().ResetChoices();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(ShownText(W().StatusLine()), ReskinText(1358));
    EXPECT_EQ(W().ButtonForSlot(0)->GetAltItemId(), 0);
    EXPECT_EQ(W().Skins().RowCount(), 0);
    ASSERT_GT(figure.dressed.size(), before);
    EXPECT_EQ(figure.dressed.back()[0], 500);
}

// The toolkit's reset of the element tree (the world entry resets the root) is not the Reset
// button: the choices stay and nothing is dressed again.
TEST_F(ReskinWindowTest, TheElementTreeResetLeavesTheChoicesAlone) {
    Open();
    Offer(0, {{800, Price(5)}});
    ClickRow(0);
    const size_t before = figure.dressed.size();
    GameUi& element = W();
    element.Reset();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(W().ButtonForSlot(0)->GetAltItemId(), 800);
    EXPECT_EQ(W().Skins().RowCount(), 1);
    EXPECT_EQ(figure.dressed.size(), before);
}

TEST_F(ReskinWindowTest, SkinRowsAreLabelledFromTheSkinTextsInMessageOrder) {
    Open();
    Offer(4, {{12, Price(1)}, {5, Price(1)}, {40, Price(1)}});
    ASSERT_EQ(W().Skins().RowCount(), 3);
    EXPECT_EQ(ReskinRowText(W().Skins(), 0), ReskinText(10012));
    EXPECT_EQ(ReskinRowText(W().Skins(), 1), ReskinText(10005));
    EXPECT_EQ(ReskinRowText(W().Skins(), 2), ReskinText(10040));
    EXPECT_EQ(W().Skins().GetPosition(), 0u);
}

TEST_F(ReskinWindowTest, APriceModeChangeResetsChoicesAndSwitchesThePriceControls) {
    Open(false);
    EXPECT_TRUE(W().CostCaption().IsVisible());
    EXPECT_FALSE(W().SinglePrice().IsVisible());
    const int32_t perSkinBottom = W().Skins().GetRect().bottom;
    Offer(0, {{800, Price(5)}});
    ClickRow(0);
    W().ClickSlot(3);
    Sent().clear();

    W().SetCost(25, 7, "Gem", 3);
    Offer(3, {{703, {}}}, true);
    EXPECT_TRUE(W().IsUniformPrice());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(W().ButtonForSlot(0)->GetAltItemId(), 0);
    EXPECT_EQ(ShownText(W().StatusLine()), ReskinText(1358));
    EXPECT_FALSE(W().CostCaption().IsVisible());
    EXPECT_FALSE(W().Costs().IsVisible());
    EXPECT_TRUE(W().SinglePrice().IsVisible());
    EXPECT_TRUE(W().UniformBackground().IsVisible());
    EXPECT_FALSE(W().PerSkinBackground().IsVisible());
    EXPECT_EQ(W().Skins().GetRect().bottom, perSkinBottom + 66);
    EXPECT_EQ(W().Skins().RowCount(), 1);
}

TEST(TurningFigure, TurnsThroughTheEightDirectionsAtEachRate) {
    for (int rate : {1, 2}) {
        SCOPED_TRACE(rate);
        TurningFigure t;
        const int stay = 8 * rate + 1;
        std::vector<std::pair<int, int>> seen;
        for (int step = 0; step < 9; ++step) {
            seen.emplace_back(t.Direction(), t.OffsetX());
            for (int i = 1; i < stay; ++i) {
                t.Advance(rate);
                ASSERT_EQ(t.Direction(), seen.back().first) << "turned early at draw " << i;
            }
            t.Advance(rate);
        }
        const std::vector<std::pair<int, int>> expected{{2, 0}, {1, 0}, {4, 0}, {7, 0}, {8, 0},
                                                        {9, 5}, {6, 5}, {3, 5}, {2, 0}};
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(ReskinWindowTest, DrawingPutsTheFigureUnderTheControlsPosition) {
    Open();
    W().Draw(nullptr);
    ASSERT_EQ(figure.draws.size(), 1u);
    const UIRect r = W().GetRect();
    EXPECT_EQ(figure.draws[0].y, r.top + 253);
    EXPECT_EQ(figure.draws[0].x, r.left + 148 + W().Figure().OffsetX());
    EXPECT_EQ(figure.depth, 0);
}

// ---- prices ----

TEST_F(ReskinWindowTest, PricesMergeByItemInSlotOrder) {
    Open(false);
    Offer(0, {{800, Price(100, {{7, "Gem", 2}, {0, "nothing", 4}})}});
    ClickRow(0);
    Offer(1, {{801, Price(1000, {{9, "Pearl", 1}, {11, "Zero", 0}})}});
    ClickRow(0);
    Offer(2, {{802, Price(1233467, {{7, "Gem again", 3}})}});
    ClickRow(0);
    EXPECT_EQ(ShownText(W().CostCaption()), FormatString("%s (%d)", ReskinText(75).c_str(), 2));
    ASSERT_EQ(W().Costs().RowCount(), 2);
    EXPECT_EQ(ReskinRowText(W().Costs(), 0), "5 x Gem");
    EXPECT_EQ(ReskinRowText(W().Costs(), 1), "1 x Pearl");
    EXPECT_EQ(ShownText(W().Total()), "1 234 567");
}

TEST_F(ReskinWindowTest, NoChoiceShowsTheNoPriceTexts) {
    for (bool uniform : {false, true}) {
        SCOPED_TRACE(uniform);
        W().SetCost(25, 7, "Gem", 3);
        Open(uniform);
        EXPECT_EQ(ShownText(W().Total()), ReskinText(1359));
        EXPECT_EQ(ShownText(W().SinglePrice()), ReskinText(1359));
        if (!uniform) {
            EXPECT_EQ(ShownText(W().CostCaption()), ReskinText(75));
            ASSERT_EQ(W().Costs().RowCount(), 1);
            EXPECT_EQ(ReskinRowText(W().Costs(), 0), ReskinText(1359));
        }
        W().Hide();
    }
}

TEST_F(ReskinWindowTest, UniformPriceWithTwoChoicesShowsOneLine) {
    Open(true);
    W().SetCost(617, 7, "Gem", 617);
    Offer(0, {{800, {}}}, true);
    ClickRow(0);
    Offer(3, {{803, {}}}, true);
    ClickRow(0);
    EXPECT_EQ(ShownText(W().SinglePrice()), "1 234 x Gem");
    EXPECT_EQ(ShownText(W().Total()), "1 234");
}

TEST_F(ReskinWindowTest, TheTotalIsNotCutAt32Bits) {
    Open(false);
    const int32_t big = 2000000000;
    const uint16_t slots[] = {0, 1};
    for (uint16_t slot : slots) {
        Offer(slot, {{uint16_t(900 + slot), Price(big)}});
        ClickRow(0);
    }
    EXPECT_EQ(ShownText(W().Total()), "4 000 000 000");
}

TEST(SkinPriceSum, AddPricesSkipsEmptyEntriesAndMergesByItemId) {
    SkinPriceSummary s;
    V3_Reskin::AddPrices(s, {{1, {{7, "Gem", 2}, {0, "no id", 5}}}, {2, {{9, "Pearl", 0}, {7, "Other name", 3}}}});
    ASSERT_EQ(s.entries.size(), 1u);
    EXPECT_EQ(s.entries[0].itemId, 7);
    EXPECT_EQ(s.entries[0].name, "Gem");
    EXPECT_EQ(s.entries[0].count, 5);
}

TEST_F(ReskinWindowTest, AcceptSendsThePairsInSlotOrder) {
    Open(false);
    for (uint16_t slot : {15, 9, 8, 3, 0}) {
        Offer(slot, {{uint16_t(0x100 + slot), Price(1)}});
        ClickRow(0);
    }
    W().Accept();
    ASSERT_EQ(Sent().size(), 2u);
    VRKPacket p(Sent()[0].payload.data(), Sent()[0].payload.size());
    EXPECT_EQ(p.GetString(), "npc");
    ASSERT_EQ(p.Get32(), 5u);
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    for (int i = 0; i < 5; ++i) {
        const uint16_t slot = p.Get16();
        pairs.emplace_back(slot, p.Get16());
    }
    const std::vector<std::pair<uint16_t, uint16_t>> expected{
        {0, 0x100}, {3, 0x103}, {8, 0x108}, {9, 0x109}, {15, 0x10F}};
    EXPECT_EQ(pairs, expected);
    EXPECT_EQ(p.GetRemaining(), 0u);
}

// ---- messages ----

TEST(ReskinMessages, SkinsAreDecodedInBothPriceModes) {
    VRKPacket perSkin =
        PacketOf({0, 3, 0, 0, 0, 0, 1, 0x02, 0xBC, 0, 0, 0, 40, 0, 0, 0, 1, 0, 7, 0, 3, 'G', 'e', 'm', 0, 0, 0, 2});
    auto s = reskinmsg::DecodeSkins(perSkin);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->uniform);
    EXPECT_EQ(s->offers.slot, 3);
    ASSERT_EQ(s->offers.offers.size(), 1u);
    EXPECT_EQ(s->offers.offers[0].skinId, 700);
    EXPECT_EQ(s->offers.offers[0].price.cost, 40);
    ASSERT_EQ(s->offers.offers[0].price.entries.size(), 1u);
    EXPECT_EQ(s->offers.offers[0].price.entries[0].name, "Gem");

    VRKPacket uniform = PacketOf({0, 10, 1, 0, 0, 0, 25, 0, 7, 0, 1, 'G', 0, 0, 0, 3, 0, 0, 0, 2, 0, 1, 0, 2});
    s = reskinmsg::DecodeSkins(uniform);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->uniform);
    EXPECT_EQ(s->common.cost, 25);
    EXPECT_EQ(s->common.entries[0].count, 3);
    ASSERT_EQ(s->offers.offers.size(), 2u);
    EXPECT_EQ(s->offers.offers[1].skinId, 2);
}

TEST(ReskinMessages, CountsBeyondTheBytesLeftAndCutMessagesAreRefused) {
    const std::vector<std::vector<uint8_t>> bad{
        {0, 3, 1, 0, 0, 0, 25, 0, 7, 0, 0, 0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1},
        {0, 3, 0, 0, 0, 0, 1, 0x02, 0xBC, 0, 0, 0, 40, 0x7F, 0xFF, 0xFF, 0xFF},
        {0, 3, 0, 0, 0, 0, 1, 0x02},
        {0, 3},
    };
    for (const auto& b : bad) {
        VRKPacket p = PacketOf(b);
        EXPECT_FALSE(reskinmsg::DecodeSkins(p));
    }
    VRKPacket cut = PacketOf({0, 5, 'a'});
    EXPECT_FALSE(reskinmsg::DecodeOpening(cut));
}

TEST_F(ReskinWindowTest, MessagesOpenFillAndClose) {
    VRKPacket open = PacketOf({0, 3, 'n', 'p', 'c', 0});
    HandleReskinOpenMessage(open);
    ASSERT_TRUE(W().IsVisible());
    EXPECT_EQ(W().GetContextName(), "npc");
    VRKPacket skins = PacketOf({0, 3, 1, 0, 0, 0, 25, 0, 7, 0, 1, 'G', 0, 0, 0, 3, 0, 0, 0, 1, 0x02, 0xBC});
    HandleReskinSkinsMessage(skins);
    EXPECT_TRUE(W().IsUniformPrice());
    ASSERT_EQ(W().Skins().RowCount(), 1);
    ClickRow(0);
    EXPECT_EQ(ShownText(W().SinglePrice()), "3 x G");
    VRKPacket close = PacketOf({});
    HandleReskinCloseMessage(close);
    EXPECT_FALSE(W().IsVisible());
}

}  // namespace
