#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Interface/character/TrainerMessages.h"
#include "Interface/character/TrainerRows.h"
#include "Interface/character/V3_TrainDlg.h"
#include "Interface/character/V3_TrainProfDlg.h"
#include "Interface/hud/WorldHud.h"
#include "core/ConversationPartner.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "tests/Interface/WindowTestSupport.h"
#include "sprites/TextLabel.h"
#include "world/VRKPlayer.h"

namespace {

std::string Label(GameUi* t) {
    auto* s = dynamic_cast<StaticTextUI*>(t);
    return s && s->GetLabel() ? s->GetLabel()->GetText() : std::string("<none>");
}
std::string Label(StaticTextUI& t) { return Label(&t); }

class TrainerWindowTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        V3_TrainDlg::SetSoundSink([this](train::Sound s) { sounds.push_back(s); });
        VRKPlayer::Set(VRKPlayer::Instance().m_gold, int64_t(1000));
        ConversationPartner::Set({0x01020304, 0x0506, 0x0708, 0, 0});
        Skill().Hide();
        Prof().Hide();
    }
    void TearDown() override {
        Skill().Hide();
        Prof().Hide();
        V3_TrainDlg::SetSoundSink(nullptr);
        ConversationPartner::Clear();
        VRKPlayer::Set(VRKPlayer::Instance().m_gold, int64_t(0));
        CharacterWindowTest::TearDown();
    }
    static V3_TrainDlg& Skill() { return V3_TrainDlg::GetInstance(); }
    static V3_TrainProfDlg& Prof() { return V3_TrainProfDlg::GetInstance(); }
    static TrainEntry Point(uint16_t id, uint16_t current, uint16_t maximum, uint32_t cost) {
        TrainEntry e;
        e.id = id;
        e.current = e.base = current;
        e.maximum = maximum;
        e.cost = cost;
        e.name = "skill " + std::to_string(id);
        return e;
    }
    static TrainEntry Choice(uint16_t id, uint32_t cost, uint32_t pointCost) {
        TrainEntry e;
        e.id = id;
        e.cost = cost;
        e.pointCost = pointCost;
        e.name = "spell";
        e.detail = "detail";
        return e;
    }
    static TrainProfEntry Training(uint16_t id, uint8_t state, uint32_t cost) {
        TrainProfEntry e;
        e.id = id;
        e.state = state;
        e.cost = cost;
        e.name = "training";
        return e;
    }
    // The request's payload after the NPC's place and id, checked on the way.
    std::vector<uint8_t> Addressed(const nettest::Sent& s) {
        const std::vector<uint8_t> npc{0x05, 0x06, 0x07, 0x08, 0x01, 0x02, 0x03, 0x04};
        EXPECT_GE(s.payload.size(), npc.size());
        EXPECT_TRUE(std::equal(npc.begin(), npc.end(), s.payload.begin()));
        return std::vector<uint8_t>(s.payload.begin() + 8, s.payload.end());
    }

    std::vector<train::Sound> sounds;
};

TEST_F(TrainerWindowTest, PointListOpensInPointModeAndAnEmptyListOnlyChangesThePoints) {
    Skill().SetSkillPointList(7, {});
    EXPECT_FALSE(Skill().IsVisible());
    EXPECT_EQ(Skill().Points(), 7);

    TrainEntry off = Point(2, 1, 5, 10);
    off.enabled = false;
    Skill().SetSkillPointList(10, {Point(1, 5, 7, 20), off});
    ASSERT_TRUE(Skill().IsVisible());
    EXPECT_EQ(Skill().Mode(), V3_TrainDlg::TRAIN_MODE_POINTS);
    EXPECT_TRUE(Skill().TrainButton().IsVisible());
    EXPECT_FALSE(Skill().LearnButton().IsVisible());
    EXPECT_EQ(Skill().List().RowCount(), 2);
    EXPECT_EQ(Label(Skill().List().GetCell(3, 0)), "5");
    EXPECT_EQ(Label(Skill().TotalText()), "0");
    EXPECT_EQ(Label(Skill().GoldText()), "1000");
    EXPECT_EQ(Label(Skill().PointsText()), "10");

    Skill().SetSkillPointList(3, {});
    EXPECT_TRUE(Skill().IsVisible());
    EXPECT_EQ(Label(Skill().PointsText()), "10");

    Skill().SetSkillChoiceList(4, {Choice(9, 1, 1)});  // a list while open closes it, rows replaced
    EXPECT_FALSE(Skill().IsVisible());
    EXPECT_EQ(Skill().List().RowCount(), 1);
}

TEST_F(TrainerWindowTest, SpinnerClicksUpdateTheRowAndThePanel) {
    Skill().SetSkillPointList(10, {Point(1, 5, 7, 20)});
    Skill().SpinClick(0, true, 0);
    Skill().SpinClick(0, true, 0);
    Skill().SpinClick(0, true, 0);
    EXPECT_EQ(Label(Skill().List().GetCell(3, 0)), "7");
    EXPECT_EQ(Label(Skill().TotalText()), "40");
    EXPECT_EQ(Label(Skill().GoldLeftText()), "960");
    EXPECT_EQ(Label(Skill().PointsText()), "8");
    EXPECT_EQ(sounds, (std::vector<train::Sound>{train::Sound::Accept, train::Sound::Accept, train::Sound::Refuse}));
}

TEST_F(TrainerWindowTest, TrainSendsTheRaisedRowsAndCloses) {
    Skill().SetSkillPointList(10, {Point(0x0101, 5, 9, 1), Point(0x0202, 1, 9, 1), Point(0x0303, 2, 9, 1)});
    Skill().SpinClick(0, true, 0);
    Skill().SpinClick(2, true, 0);
    Skill().SpinClick(2, true, 0);
    Skill().Act();
    EXPECT_FALSE(Skill().IsVisible());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].id, 40);
    EXPECT_EQ(Addressed(Sent()[0]), (std::vector<uint8_t>{0, 2, 0x01, 0x01, 0, 1, 0x03, 0x03, 0, 2}));
}

TEST_F(TrainerWindowTest, LearnSendsTheSingleRowOrTheChosenOnes) {
    struct Case {
        const char* name;
        std::vector<TrainEntry> rows;
        std::vector<int> chosen;
        std::vector<uint8_t> after;  // empty: nothing sent
    };
    const Case cases[] = {
        {"one row, unchosen", {Choice(0x0A0B, 1, 1)}, {}, {0, 1, 0x0A, 0x0B}},
        {"three rows, none chosen", {Choice(1, 1, 1), Choice(2, 1, 1), Choice(3, 1, 1)}, {}, {}},
        {"two of three chosen", {Choice(1, 1, 1), Choice(2, 1, 1), Choice(3, 1, 1)}, {2, 0}, {0, 2, 0, 1, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().clear();
        Skill().SetSkillChoiceList(5, c.rows);
        ASSERT_TRUE(Skill().IsVisible());
        EXPECT_TRUE(Skill().LearnButton().IsVisible());
        for (int r : c.chosen) Skill().SpinClick(r, true, 0);
        Skill().Act();
        EXPECT_FALSE(Skill().IsVisible());
        if (c.after.empty()) {
            EXPECT_TRUE(Sent().empty());
        } else {
            ASSERT_EQ(Sent().size(), 1u);
            EXPECT_EQ(Sent()[0].id, 55);
            EXPECT_EQ(Addressed(Sent()[0]), c.after);
        }
    }
}

TEST_F(TrainerWindowTest, ChoiceShowsThePointCostAndGivesItBack) {
    Skill().SetSkillChoiceList(5, {Choice(1, 100, 3), Choice(2, 1, 1)});
    Skill().SpinClick(0, true, 0);
    EXPECT_EQ(Label(Skill().List().GetCell(3, 0)), "3");
    EXPECT_EQ(Label(Skill().PointsText()), "2");
    EXPECT_EQ(Label(Skill().GoldLeftText()), "900");
    Skill().SpinClick(0, false, 0);
    EXPECT_EQ(Label(Skill().List().GetCell(3, 0)), "0");
    EXPECT_EQ(Label(Skill().PointsText()), "5");
    EXPECT_EQ(Label(Skill().GoldLeftText()), "1000");
}

// ---- profession trainer ----

TEST_F(TrainerWindowTest, ProfessionListFillsRowsValuesAndGold) {
    Prof().SetProfessions({1, 2, 3, 4, 5, 6}, 100, {});
    EXPECT_FALSE(Prof().IsVisible());
    Prof().SetProfessions({1, 2, 3, 4, 5, 6}, 100, {Training(7, 1, 60), Training(8, 1, 50), Training(9, 0, 5)});
    ASSERT_TRUE(Prof().IsVisible());
    EXPECT_EQ(Prof().List().RowCount(), 3);
    EXPECT_EQ(Label(Prof().GoldLeftText()), "100");
    EXPECT_EQ(Label(Prof().ValueText(5)), "6");
    EXPECT_EQ(Label(Prof().List().GetCell(2, 0)), "60");

    Prof().SpinClick(0, true);
    EXPECT_EQ(Label(Prof().List().GetCell(3, 0)), "1");
    EXPECT_EQ(Label(Prof().GoldLeftText()), "40");
    Prof().SpinClick(1, true);
    EXPECT_EQ(Label(Prof().List().GetCell(3, 1)), "0");
    Prof().SpinClick(0, false);
    EXPECT_EQ(Label(Prof().GoldLeftText()), "100");
    EXPECT_EQ(sounds, (std::vector<train::Sound>{train::Sound::Accept, train::Sound::Refuse, train::Sound::Accept}));

    Prof().SetProfessions({}, 100, {Training(7, 1, 60)});  // a second list while open closes it
    EXPECT_FALSE(Prof().IsVisible());
    EXPECT_EQ(Prof().List().RowCount(), 1);
}

// Both trainers build their rows alike: the icon cell, then the name, the cost and the value in
// the row's colour (the value colour, 0x0000FF for a refused row, 0x00FF00 for a profession row of
// state 2), then the spinner.
TEST_F(TrainerWindowTest, EveryRowShowsNameCostAndValueInItsColourThenASpinner) {
    struct Row {
        std::string name, cost, value;
        uint32_t colour;
        bool operator==(const Row&) const = default;
    };
    TrainEntry off = Point(2, 1, 5, 10);
    off.enabled = false;
    struct Case {
        const char* what;
        std::function<ListUI&()> fill;
        std::vector<Row> rows;
    } cases[] = {
        {"points",
         [&]() -> ListUI& {
             Skill().SetSkillPointList(10, {Point(1, 5, 7, 20), off});
             return Skill().List();
         },
         {{"skill 1", "20", "5", 0x7BA5CF}, {"skill 2", "10", "1", 0x0000FF}}},
        {"choices",
         [&]() -> ListUI& {
             Skill().SetSkillChoiceList(4, {Choice(9, 30, 2)});
             return Skill().List();
         },
         {{"spell", "30", "0", 0x7BA5CF}}},
        {"professions",
         [&]() -> ListUI& {
             Prof().SetProfessions({}, 100, {Training(7, 0, 60), Training(8, 1, 50), Training(9, 2, 5)});
             return Prof().List();
         },
         {{"training", "60", "0", 0x0000FF}, {"training", "50", "0", 0x7BA5CF}, {"training", "5", "0", 0x00FF00}}},
    };
    auto colour = [](GameUi* cell) {
        auto* text = dynamic_cast<StaticTextUI*>(cell);
        return text && text->GetLabel() ? text->GetLabel()->GetColors().Top() : 0u;
    };
    for (const Case& c : cases) {
        ListUI& list = c.fill();
        std::vector<Row> rows;
        for (int32_t r = 0; r < list.RowCount(); ++r) {
            EXPECT_NE(dynamic_cast<GraphUI*>(list.GetCell(0, r)), nullptr) << c.what << ": the icon cell";
            EXPECT_NE(dynamic_cast<ListUI*>(list.GetCell(4, r)), nullptr) << c.what << ": the spinner";
            const uint32_t rowColour = colour(list.GetCell(1, r));
            EXPECT_EQ(colour(list.GetCell(2, r)), rowColour) << c.what;
            EXPECT_EQ(colour(list.GetCell(3, r)), rowColour) << c.what;
            rows.push_back(
                {Label(list.GetCell(1, r)), Label(list.GetCell(2, r)), Label(list.GetCell(3, r)), rowColour});
        }
        EXPECT_EQ(rows, c.rows) << c.what;
        Skill().Hide();
        Prof().Hide();
    }
}

TEST_F(TrainerWindowTest, ProfessionLearnSendsTheSingleRowWhateverItsState) {
    Prof().SetProfessions({}, 10, {Training(0x0C0D, 0, 500)});
    Prof().Learn();
    EXPECT_FALSE(Prof().IsVisible());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].id, 204);
    EXPECT_EQ(Addressed(Sent()[0]), (std::vector<uint8_t>{0, 1, 0x0C, 0x0D}));

    Sent().clear();
    Prof().SetProfessions({}, 10, {Training(1, 1, 5), Training(2, 1, 5)});
    Prof().Learn();
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(Prof().IsVisible());
}

TEST_F(TrainerWindowTest, DoubleClickLearnsOneRowUnlessItsStateRefuses) {
    Prof().SetProfessions({}, 10, {Training(1, 0, 5), Training(2, 2, 5), Training(3, 1, 5000)});
    Prof().LearnOne(0);
    Prof().LearnOne(1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Prof().IsVisible());
    Prof().LearnOne(2);  // over the gold, still learned
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Addressed(Sent()[0]), (std::vector<uint8_t>{0, 1, 0, 3}));
    EXPECT_FALSE(Prof().IsVisible());
}

TEST_F(TrainerWindowTest, TheMoveCursorShowsOverAnOpenTrainersDragBarOnly) {
    Prof().SetProfessions({}, 10, {Training(1, 1, 5)});
    ASSERT_TRUE(Prof().IsVisible());
    const UIRect bar = Prof().DragBar().GetRect();
    const UIPoint on{bar.left + 5, bar.top + 5};
    EXPECT_TRUE(AtWindowDragControl(on));
    EXPECT_FALSE(AtWindowDragControl({bar.left + 5, bar.bottom + 40}));
    Prof().Hide();
    EXPECT_FALSE(AtWindowDragControl(on));
}

TEST(TrainerSpinner, TheUpperHalfOfTheArrowsIsTheUpArrow) {
    std::unique_ptr<ListUI> spin(trainrows::NewSpinner());
    spin->SetRect(UIRect(100, 200, 116, 221));
    const struct {
        int32_t y;
        bool up;
    } cases[] = {{200, true}, {209, true}, {210, false}, {220, false}};
    for (const auto& c : cases) EXPECT_EQ(trainrows::IsUpClick(spin.get(), c.y), c.up) << c.y;
    EXPECT_FALSE(trainrows::IsUpClick(nullptr, 0));
}

// ---- messages ----

TEST(TrainerMessages, RowsAreDecodedFromEachLayout) {
    VRKPacket points = PacketOf({0, 10, 0, 1, 1, 0, 5, 0, 3, 0, 9, 0, 0, 0, 20, 0, 2, 'a', 'b'});
    auto p = trainmsg::DecodePoints(points);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->points, 10);
    ASSERT_EQ(p->rows.size(), 1u);
    EXPECT_EQ(p->rows[0].id, 5u);
    EXPECT_EQ(p->rows[0].current, 3);
    EXPECT_EQ(p->rows[0].base, 3);
    EXPECT_EQ(p->rows[0].maximum, 9);
    EXPECT_EQ(p->rows[0].cost, 20u);
    EXPECT_EQ(p->rows[0].name, "ab");

    VRKPacket choices =
        PacketOf({0, 4, 0, 1, 0, 0x27, 0x10, 0, 0, 0, 7, 0, 1, 'n', 0, 1, 'd', 0, 0, 0, 2, 0, 0, 0, 33});
    auto c = trainmsg::DecodeChoices(choices);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->rows.size(), 1u);
    EXPECT_FALSE(c->rows[0].enabled);
    EXPECT_EQ(c->rows[0].id, 10000u);
    EXPECT_EQ(c->rows[0].detail, "d");
    EXPECT_EQ(c->rows[0].pointCost, 2u);
    EXPECT_EQ(c->rows[0].iconId, 33u);

    VRKPacket prof =
        PacketOf({0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0, 0, 100, 0, 1, 1, 9, 0, 7, 0, 12, 0, 0, 0, 60, 0, 0});
    auto f = trainmsg::DecodeProfessions(prof);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->values[5], 6);
    EXPECT_EQ(f->gold, 100u);
    ASSERT_EQ(f->rows.size(), 1u);
    EXPECT_EQ(f->rows[0].kind, 9);  // outside 0-5: the window shows the placeholder icon
    EXPECT_EQ(f->rows[0].value, 12);
}

TEST(TrainerMessages, CountsBeyondTheBytesAndCutRowsAreRefused) {
    const std::vector<std::vector<uint8_t>> points{
        {0, 1, 0xFF, 0xFF, 1, 0, 5}, {0, 1, 0, 1, 1, 0, 5, 0, 3, 0, 9, 0, 0, 0, 20, 0, 9, 'a'}, {0}};
    for (const auto& b : points) {
        VRKPacket p = PacketOf(b);
        EXPECT_FALSE(trainmsg::DecodePoints(p));
        VRKPacket c = PacketOf(b);
        EXPECT_FALSE(trainmsg::DecodeChoices(c));
    }
    VRKPacket prof = PacketOf({0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0, 0, 100, 0x10, 0});
    EXPECT_FALSE(trainmsg::DecodeProfessions(prof));
}

}  // namespace
