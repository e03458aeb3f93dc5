// The statistics window: the sheet built from the stored values (colours, alignment bands,
// grouped experience, life and mana tooltips, icons, spending buttons), the accelerating raise,
// the lower, the commit request and the interaction buttons.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "sprites/TextLabel.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "world/VRKPlayer.h"

namespace {

class StatsWindowTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        std::string json = "{\"en\": {";
        for (int t = 300; t <= 308; ++t) json += "\"" + std::to_string(t) + "\": \"band" + std::to_string(t) + "\", ";
        json += "\"1210\": \"Level \"}}";
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(json, 0));
        ClearPlayer();
        window().ShowPage(V3_StatsDlg::kStatPage);
        V3_StatsDlg::ResetRepeat();
        Sent().clear();
    }
    void TearDown() override {
        ClearPlayer();
        CharacterWindowTest::TearDown();
    }
    // Nothing pending and every sheet value 0.
    static void ClearPlayer() {
        V3_StatsDlg& w = window();
        for (int row = 1; row <= 5; ++row)
            while (w.Pending(row) > 0) w.Lower(row);
        VRKPlayer& p = VRKPlayer::Instance();
        for (size_t i = 0; i < 8; ++i) p.m_attributeBase[i] = 0, p.m_attributeCurrent[i] = 0;
        p.m_freeStatPoints = 0;
        p.m_health = 0, p.m_healthMax = 0, p.m_mana = 0, p.m_manaMax = 0;
        p.m_baseLifeMax = 0, p.m_baseManaMax = 0;
        p.m_experience = 0, p.m_experienceNext = 0;
        p.m_alignment = 0;
        p.m_iconFlag = 0;
    }
    static V3_StatsDlg& window() { return V3_StatsDlg::GetInstance(); }
    static std::string Text(StaticTextUI& t) { return t.GetLabel() ? t.GetLabel()->GetText() : ""; }
    static uint32_t Colour(StaticTextUI& t) { return t.GetLabel() ? t.GetLabel()->GetColors().Top() : 0xDEAD; }
    static std::string Tooltip(GameUi& e) { return e.GetTooltipLabel() ? e.GetTooltipLabel()->GetText() : ""; }
    // A held raise button: the press, one auto-repeat report per firing, then the release (whose
    // click adds what the points still allow).
    void Hold(int row, int firings) {
        ButtonUi& b = window().RaiseButton(row);
        b.LeftButtonDown({0, 0});
        for (int i = 0; i < firings; ++i) b.MouseDrag({0, 0});
        b.LeftButtonUp({0, 0});
    }
    std::vector<uint16_t> CommitFields() {
        for (const nettest::Sent& s : Sent()) {
            if (s.id != 58) continue;
            std::vector<uint16_t> out;
            for (size_t i = 0; i + 1 < s.payload.size(); i += 2)
                out.push_back(uint16_t(s.payload[i] << 8 | s.payload[i + 1]));
            return out;
        }
        return {};
    }
};

TEST_F(StatsWindowTest, CompareColorByBaseAndPending) {
    struct Case {
        int32_t base, current;
        uint32_t plain, pending;
    };
    const Case cases[] = {{10, 12, 0x00FF00, 0x32FF32}, {10, 8, 0x0000FF, 0x3232FF}, {10, 10, 0x7BA5CF, 0xFFFFFF}};
    for (const Case& c : cases) {
        EXPECT_EQ(V3_StatsDlg::CompareColor(c.base, c.current, 0), c.plain) << c.current;
        EXPECT_EQ(V3_StatsDlg::CompareColor(c.base, c.current, 3), c.pending) << c.current;
    }
    EXPECT_EQ(V3_StatsDlg::CompareColor(-1, 0, 0), 0x00FF00u) << "signed comparison";
}

TEST_F(StatsWindowTest, AlignmentShowsItsBandAndTheNumber) {
    const std::pair<int16_t, const char*> cases[] = {{400, "band300"},  {100, "band303"},  {99, "band304"},
                                                     {-100, "band304"}, {-101, "band305"}, {-401, "band308"},
                                                     {-400, "band307"}, {350, "band301"}};
    for (const auto& [alignment, text] : cases) {
        VRKPlayer::Instance().m_alignment = alignment;
        window().UpdateCharCheet("test");
        EXPECT_EQ(Text(window().AlignmentValue()), text) << alignment;
        EXPECT_EQ(Tooltip(window().AlignmentValue()), std::to_string(alignment));
    }
}

TEST_F(StatsWindowTest, ExperienceIsGroupedByThousands) {
    VRKPlayer& p = VRKPlayer::Instance();
    p.m_experience = 1234567;
    p.m_experienceNext = 2000000;
    window().UpdateCharCheet("test");
    EXPECT_EQ(Text(window().ExperienceLeft()), "765 433");
    EXPECT_EQ(Text(window().ExperienceDone()), "1 234 567");
}

TEST_F(StatsWindowTest, LifeAndManaTooltipsShowTheBaseWhenItDiffers) {
    VRKPlayer& p = VRKPlayer::Instance();
    p.m_health = 80, p.m_healthMax = 120, p.m_baseLifeMax = 100;
    p.m_mana = 40, p.m_manaMax = 50, p.m_baseManaMax = 50;
    window().UpdateCharCheet("test");
    EXPECT_EQ(Text(window().RightValue(3)), "80/120");
    EXPECT_EQ(Colour(window().RightValue(3)), 0x00FF00u);
    EXPECT_EQ(Tooltip(window().RightValue(3)), "80 / 120(100)");
    EXPECT_EQ(Tooltip(window().RightValue(4)), "") << "maximum equal to its base";

    p.m_health = 70;
    p.m_manaMax = 45;
    window().UpdateLifeText();
    EXPECT_EQ(Tooltip(window().RightValue(3)), "70 / 120(100)");
    EXPECT_EQ(Text(window().RightValue(3)), "80/120") << "only the tooltip";
    window().UpdateManaText();
    EXPECT_EQ(Tooltip(window().RightValue(4)), "40 / 45(50)");
}

TEST_F(StatsWindowTest, WeightAndIconFollowTheStoredValues) {
    VRKPlayer& p = VRKPlayer::Instance();
    p.m_weight = 12, p.m_weightMax = 300;
    window().UpdateWeightText();
    EXPECT_EQ(Text(window().RightValue(5)), "12/300");
    EXPECT_EQ(Colour(window().RightValue(5)), 0x7BA5CFu);
    for (const auto& [flag, female] : {std::pair<uint16_t, bool>{0, false}, {1, true}, {0x100, false}}) {
        p.m_iconFlag = flag;
        window().UpdateCharCheet("test");
        EXPECT_EQ(window().HIcon().IsVisible(), !female) << flag;
        EXPECT_EQ(window().FIcon().IsVisible(), female) << flag;
    }
}

TEST_F(StatsWindowTest, SpendingButtonsNeedPointsAndTheStatPage) {
    VRKPlayer& p = VRKPlayer::Instance();
    struct Case {
        uint16_t points;
        int32_t page;
        bool shown;
    };
    const Case cases[] = {{0, V3_StatsDlg::kStatPage, false},
                          {3, V3_StatsDlg::kStatPage, true},
                          {3, V3_StatsDlg::kPowerPage, false},
                          {3, V3_StatsDlg::kStatPage, true}};
    for (const Case& c : cases) {
        p.m_freeStatPoints = c.points;
        window().ShowPage(c.page);
        for (int row = 1; row <= 5; ++row) {
            EXPECT_EQ(window().RaiseButton(row).IsVisible(), c.shown) << c.points << " page " << c.page;
            EXPECT_EQ(window().LowerButton(row).IsVisible(), c.shown);
        }
        EXPECT_EQ(window().CommitButton().IsVisible(), c.shown);
        EXPECT_EQ(window().PowerBackground().IsVisible(), c.page == V3_StatsDlg::kPowerPage);
    }
}

TEST_F(StatsWindowTest, PendingPointsRaiseBothNumbersAndSurviveAPageSwitch) {
    VRKPlayer& p = VRKPlayer::Instance();
    p.m_freeStatPoints = 5;
    p.m_attributeBase[1] = 10, p.m_attributeCurrent[1] = 12;
    window().UpdateCharCheet("test");
    window().Raise(1);
    window().Raise(1);
    EXPECT_EQ(Text(window().LeftValue(1)), "14/12");
    EXPECT_EQ(Colour(window().LeftValue(1)), 0x32FF32u);
    EXPECT_EQ(Text(window().PointsValue()), "3");
    window().ShowPage(V3_StatsDlg::kPowerPage);
    window().ShowPage(V3_StatsDlg::kStatPage);
    EXPECT_EQ(window().Pending(1), 2);
    EXPECT_EQ(Text(window().LeftValue(1)), "14/12");
}

TEST_F(StatsWindowTest, AHeldRaiseStopsAtThePointsLeft) {
    VRKPlayer::Instance().m_freeStatPoints = 5;
    window().UpdateCharCheet("test");
    Hold(1, 12);
    EXPECT_EQ(window().Pending(1), 5);
    EXPECT_EQ(window().PendingTotal(), 5);
    EXPECT_EQ(Text(window().PointsValue()), "0");
}

TEST_F(StatsWindowTest, AHeldRaiseGrowsByElevenFiringsPerStep) {
    VRKPlayer::Instance().m_freeStatPoints = 32000;
    window().UpdateCharCheet("test");
    std::vector<int32_t> expected;
    for (int32_t step : {1, 2, 4, 8, 16, 32, 64})
        for (int i = 0; i < 11; ++i) expected.push_back(step);
    for (int i = 0; i < 15; ++i) expected.push_back(100);
    ButtonUi& b = window().RaiseButton(2);
    b.LeftButtonDown({0, 0});
    int32_t before = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        b.MouseDrag({0, 0});
        ASSERT_EQ(window().Pending(2) - before, expected[i]) << "firing " << i;
        before = window().Pending(2);
    }
    b.LeftButtonUp({0, 0});
    before = window().Pending(2);
    ButtonUi& other = window().RaiseButton(3);
    other.LeftButtonDown({0, 0});
    other.MouseDrag({0, 0});
    EXPECT_EQ(window().Pending(3), 1) << "a fresh press of another button starts at 1 again";
    EXPECT_EQ(window().Pending(2), before);
}

TEST_F(StatsWindowTest, ARaiseNeverTakesPointsBack) {
    VRKPlayer& p = VRKPlayer::Instance();
    p.m_freeStatPoints = 5;
    Hold(4, 5);
    p.m_freeStatPoints = 2;  // a status message lowered the points under the pending total
    window().Raise(4);
    EXPECT_EQ(window().Pending(4), 5);
    window().Commit();
    EXPECT_EQ(CommitFields(), (std::vector<uint16_t>{0, 0, 0, 0, 5, 0, 0}));
}

TEST_F(StatsWindowTest, LoweringStopsAtTheCommittedValue) {
    VRKPlayer::Instance().m_freeStatPoints = 5;
    window().Raise(3);
    window().Lower(3);
    EXPECT_EQ(window().Pending(3), 0);
    window().Lower(3);
    EXPECT_EQ(window().Pending(3), 0);
    EXPECT_EQ(window().PendingTotal(), 0);
}

TEST_F(StatsWindowTest, TheCommitCarriesEachRowInItsAttributeField) {
    struct Case {
        int row;
        std::vector<uint16_t> fields;
        size_t attribute;
    };
    const Case cases[] = {{1, {3, 0, 0, 0, 0, 0, 0}, 1}, {4, {0, 0, 0, 0, 3, 0, 0}, 5}, {5, {0, 0, 0, 0, 0, 3, 0}, 6}};
    VRKPlayer& p = VRKPlayer::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Sent().clear();
        p.m_freeStatPoints = 10;
        p.m_attributeBase[c.attribute] = 20, p.m_attributeCurrent[c.attribute] = 20;
        for (int i = 0; i < 3; ++i) window().Raise(c.row);
        window().Commit();
        EXPECT_EQ(CommitFields(), c.fields);
        EXPECT_EQ(p.m_attributeBase[c.attribute].load(), 23);
        EXPECT_EQ(p.m_attributeCurrent[c.attribute].load(), 23);
        EXPECT_EQ(p.m_freeStatPoints.load(), 7);
        EXPECT_EQ(window().PendingTotal(), 0);
    }
}

TEST_F(StatsWindowTest, NothingPendingSendsNoCommit) {
    VRKPlayer::Instance().m_freeStatPoints = 10;
    window().Commit();
    EXPECT_EQ(comm.Count(58), 0u);
}

TEST_F(StatsWindowTest, OpeningAsksForSkillsPowersAndStatus) {
    window().Toggle();
    EXPECT_EQ(SentIds(), (std::vector<uint16_t>{39, 151, 43}));
    EXPECT_EQ(WindowLayout::Instance().GetOptionTab(), 0);
}

TEST_F(StatsWindowTest, InteractionButtonsSendTheirRequests) {
    window().Toggle();
    Sent().clear();
    window().OpenRolePlay();
    EXPECT_FALSE(window().IsVisible());
    EXPECT_EQ(SentIds(), (std::vector<uint16_t>{170}));
    EXPECT_TRUE(V3_InteractionRPDlg::GetInstance().IsVisible());

    Sent().clear();
    window().OpenPvp();
    EXPECT_EQ(SentIds(), (std::vector<uint16_t>{180}));
    EXPECT_TRUE(V3_InteractionPVPDlg::GetInstance().IsVisible());
    V3_InteractionPVPDlg::GetInstance().Hide();

    Sent().clear();
    V3_ArenePointsDlg& arena = V3_ArenePointsDlg::GetInstance();
    arena.SetScores(0x01020304, 7, 0, 0, 1, 0);
    window().OpenPvp();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].id, 231);
    EXPECT_EQ(Sent()[0].payload, (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 7}));
    EXPECT_FALSE(V3_InteractionPVPDlg::GetInstance().IsVisible());
}

}  // namespace
