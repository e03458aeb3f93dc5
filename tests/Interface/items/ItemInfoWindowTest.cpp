// The texts of the item information window: which blocks a record opens, the red of a
// requirement above the player's value, the damage figures (an attack delay of 0 gives infinity),
// the bonus totals and the window's clearing of the record when it hides.
#include "Interface/items/V3_ItemInfoDlg.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/LocalizedTextTable.h"

namespace {

constexpr uint32_t kItemColour = 0x00C0FFEE;
constexpr uint32_t kItemInfoGold = V3_ItemInfoDlg::kLabelColour;
constexpr uint32_t kItemInfoRed = V3_ItemInfoDlg::kRed;

int32_t TenPerChar(const std::string& s) { return int32_t(s.size()) * 10; }

ItemInfoData Record() {
    ItemInfoData d;
    d.valid = true;
    d.name = "Blade";
    d.colour = kItemColour;
    return d;
}

std::vector<ItemInfoLine> Lines(const ItemInfoData& d, ItemInfoPlayerValues p = {}) {
    return V3_ItemInfoDlg::Layout(d, p, &TenPerChar);
}

TEST(ItemInfoLayoutTest, ARecordWithoutInformationDrawsNothing) {
    ItemInfoData d = Record();
    d.plainRequirement = 4;
    d.secondValue = 9;
    d.flagByte = 1;
    EXPECT_FALSE(d.HasInformation());
    EXPECT_TRUE(Lines(d).empty()) << "the plain requirement alone opens no block";
}

TEST(ItemInfoLayoutTest, EachFigureButThePlainRequirementSecondValueAndFlagCountsAsInformation) {
    struct Case {
        const char* field;
        std::function<void(ItemInfoData&)> set;
        bool information;
    };
    const Case cases[] = {
        {"bonus base A", [](ItemInfoData& d) { d.bonusBaseA = -1; }, true},
        {"bonus base B", [](ItemInfoData& d) { d.bonusBaseB = 1; }, true},
        {"requirement 1", [](ItemInfoData& d) { d.requirement1 = 1; }, true},
        {"requirement 2", [](ItemInfoData& d) { d.requirement2 = 1; }, true},
        {"requirement 3", [](ItemInfoData& d) { d.requirement3 = 1; }, true},
        {"requirement 4", [](ItemInfoData& d) { d.requirement4 = 1; }, true},
        {"requirement 5", [](ItemInfoData& d) { d.requirement5 = -2; }, true},
        {"skill requirement", [](ItemInfoData& d) { d.skillRequirement = 1; }, true},
        {"damage minimum", [](ItemInfoData& d) { d.damageMin = -1; }, true},
        {"damage maximum", [](ItemInfoData& d) { d.damageMax = 1; }, true},
        {"attack delay", [](ItemInfoData& d) { d.attackDelay = 1; }, true},
        {"a bonus of kind 0",
         [](ItemInfoData& d) {
             d.InsertBonus({0, 0, 0});
         },
         true},
        {"plain requirement", [](ItemInfoData& d) { d.plainRequirement = 1; }, false},
        {"second value", [](ItemInfoData& d) { d.secondValue = 1; }, false},
        {"flag byte", [](ItemInfoData& d) { d.flagByte = 1; }, false},
    };
    for (const Case& c : cases) {
        ItemInfoData d = Record();
        c.set(d);
        EXPECT_EQ(d.HasInformation(), c.information) << c.field;
    }
}

TEST(ItemInfoLayoutTest, RequirementsAreRedOnlyAboveThePlayersValue) {
    ItemInfoData d = Record();
    d.plainRequirement = 3;
    d.requirement1 = 10;  // equal
    d.requirement2 = 11;  // greater
    d.requirement3 = -1;  // negative: above any value as an unsigned number
    d.skillRequirement = 5;
    ItemInfoPlayerValues p;
    p.attributes[0] = 10;
    p.attributes[1] = 10;
    p.attributes[2] = 1000;
    p.skill = 5;
    const std::vector<ItemInfoLine> lines = Lines(d, p);
    const std::string title = LocalizedTextTable::Get(930);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], (ItemInfoLine{(381 - TenPerChar(title)) / 2, 70, kItemInfoGold, title}));
    EXPECT_EQ(lines[1].y, 75);
    // Rows from 96: the plain requirement first, then 1, 2, 3 and the skill.
    const std::vector<ItemInfoLine> values(lines.begin() + 2, lines.end());
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[1], (ItemInfoLine{190, 96, kItemColour, "3"}));
    EXPECT_EQ(values[3], (ItemInfoLine{190, 111, kItemColour, "10"}));
    EXPECT_EQ(values[5], (ItemInfoLine{190, 126, kItemInfoRed, "11"}));
    EXPECT_EQ(values[7], (ItemInfoLine{190, 141, kItemInfoRed, "-1"}));
    EXPECT_EQ(values[9], (ItemInfoLine{190, 156, kItemColour, "5"}));
    EXPECT_EQ(values[8], (ItemInfoLine{100, 156, kItemInfoGold, LocalizedTextTable::Get(936)}));
}

TEST(ItemInfoLayoutTest, DamageRateAndDamagePerSecond) {
    struct Case {
        int32_t min, max, delay;
        std::string damage, rate, dps;
        uint32_t rateColour, dpsColour;
    };
    const Case cases[] = {
        {10, 20, 1000, ":  ( 10 - 20 )", ":  1.00", ":  15.00", kItemColour, kItemColour},
        {5, 0, 0, ":  ( 5 - 0 )", ":  inf", ":  inf", kItemColour, kItemColour},
        {0, 0, 500, ":  ( 0 - 0 )", ":  2.00", ":  0.00", kItemColour, kItemInfoRed},
        // The sum passes 32 bits.
        {1073741824, 1073741824, 1, ":  ( 1073741824 - 1073741824 )", ":  1000.00", ":  1073741824000.00", kItemColour,
         kItemColour},
    };
    for (const Case& c : cases) {
        ItemInfoData d = Record();
        d.damageMin = c.min;
        d.damageMax = c.max;
        d.attackDelay = c.delay;
        const std::vector<ItemInfoLine> lines = Lines(d);
        ASSERT_EQ(lines.size(), 8u) << c.damage;
        EXPECT_EQ(lines[3], (ItemInfoLine{190, 91, kItemColour, c.damage}));
        EXPECT_EQ(lines[5], (ItemInfoLine{190, 106, c.rateColour, c.rate})) << c.damage;
        EXPECT_EQ(lines[6], (ItemInfoLine{100, 121, kItemInfoGold, "DPS"}));
        EXPECT_EQ(lines[7], (ItemInfoLine{190, 121, c.dpsColour, c.dps})) << c.damage;
    }
}

TEST(ItemInfoLayoutTest, BonusTotalsAndEntries) {
    ItemInfoData d = Record();
    d.bonusBaseA = 5;
    d.InsertBonus({20, 0, -5});  // total of kind 20: 0, not drawn
    d.InsertBonus({9, 0, 2});
    d.bonusBaseB = 2;           // total of kind 9: 0, not drawn
    d.InsertBonus({0, 0, 7});   // never drawn
    d.InsertBonus({12, 0, 0});  // drawn red with a plus sign
    d.InsertBonus({60, 0, 3});  // no label
    const std::vector<ItemInfoLine> lines = Lines(d);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], (ItemInfoLine{95, 96, kItemColour, "+3"})) << "no gap without a total";
    EXPECT_EQ(lines[3], (ItemInfoLine{140, 96, kItemInfoGold, ""}));
    EXPECT_EQ(lines[4], (ItemInfoLine{95, 109, kItemInfoRed, "+0"}));
    EXPECT_EQ(lines[5], (ItemInfoLine{140, 109, kItemInfoGold, LocalizedTextTable::Get(1028)}));

    ItemInfoData e = Record();
    e.InsertBonus({20, 0, 4});
    e.InsertBonus({1, 0, -2});
    const std::vector<ItemInfoLine> more = Lines(e);
    ASSERT_EQ(more.size(), 6u);
    EXPECT_EQ(more[2], (ItemInfoLine{95, 96, kItemColour, "+4"}));
    EXPECT_EQ(more[3], (ItemInfoLine{140, 96, kItemInfoGold, LocalizedTextTable::Get(1036)}));
    EXPECT_EQ(more[4], (ItemInfoLine{95, 115, kItemInfoRed, "-2"})) << "6 pixels after the totals";
}

TEST(ItemInfoLayoutTest, BonusLabels) {
    const std::pair<int, int> cases[] = {{0, 1018},  {4, 1022},  {5, 1188},  {6, 1023},  {7, 1058},  {8, 1024},
                                         {42, 1058}, {43, 1059}, {44, 1061}, {47, 1200}, {48, 1199}, {49, 1201}};
    for (auto [kind, text] : cases) EXPECT_EQ(V3_ItemInfoDlg::BonusText(kind), LocalizedTextTable::Get(text)) << kind;
    EXPECT_EQ(V3_ItemInfoDlg::BonusText(50), "");
    EXPECT_EQ(V3_ItemInfoDlg::BonusText(-1), "");
}

TEST(ItemInfoWindowTest, HidingClearsTheRecord) {
    Global& g = Global::GetInstance();
    g.Lock();
    g.GetItemInfo() = Record();
    g.GetItemInfo().damageMin = 3;
    g.Unlock();
    V3_ItemInfoDlg::GetInstance().Hide();
    g.Lock();
    EXPECT_FALSE(g.GetItemInfo().valid);
    g.Unlock();
}

}  // namespace
