// The skill list of the statistics window: rows from message 39 (colours, values, kept skill
// values, bad input), the use of a skill at once or through a picked unit or place, the single
// waiting pick, the Alt-click reuse, the add-macro button and the skill macros with their saved
// records.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "Interface/character/SkillMessages.h"
#include "Interface/character/Skills.h"
#include "core/SaveGame.h"
#include "input/Mouse.h"
#include "ui/RootBoxUI.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "tests/Interface/character/FakePickWorld.h"
#include "world/VRKPlayer.h"

namespace {

skills::SkillInfo Skill(uint16_t id, uint8_t kind, uint16_t value = 5, uint16_t base = 5) {
    skills::SkillInfo s;
    s.id = id;
    s.kind = kind;
    s.value = value;
    s.baseValue = base;
    s.name = "skill" + std::to_string(id);
    s.tooltip = "tip" + std::to_string(id);
    return s;
}

// Message 39 after its id.
VRKPacket SkillMessage(const std::vector<skills::SkillInfo>& list) {
    VRKPacket p;
    p.Put16(uint16_t(list.size()));
    for (const skills::SkillInfo& s : list) {
        p.Put16(s.id).Put8(s.kind).Put16(s.value).Put16(s.baseValue);
        p.Put16(uint16_t(s.name.size())).PutBytes(s.name);
        p.Put16(uint16_t(s.tooltip.size())).PutBytes(s.tooltip);
    }
    return p;
}

std::vector<uint8_t> Use(uint16_t skill, uint16_t x, uint16_t y, uint32_t target) {
    return pickworld::PacketBytes(skills::UseRequest(skill, x, y, target));
}

class GloveSprite : public CV2Sprite {};

class SkillWindowTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"439": "You use %s.", "440": "unusable", "441": "Pick a target for %s.", "444": "busy",
                      "351": "no skill", "352": "not a macro", "353": "skill gone", "377": "added %s",
                      "378": "refused %s"}})",
            0));
        SetSpellCastWorld(&world);
        cursors[MouseCursor::kGlove] = &glove;
        MouseCursor::SetTable(cursors.data(), nullptr);
        Reset();
    }
    void TearDown() override {
        if (world.armed) world.Click();
        Reset();
        MouseCursor::SetTable(nullptr, nullptr);
        SetSpellCastWorld(nullptr);
        CharacterWindowTest::TearDown();
    }
    void Reset() {
        SetList({});
        V3_MacroDlg::GetInstance().ClearMacroButtons();
        SaveGame::GetInstance().ClearLists();
        Skills().AddMacroButton().GameUi::Hide();
        Skills().SkillRows().ForgetClick();
    }
    static V3_StatsDlg& Stats() { return V3_StatsDlg::GetInstance(); }
    static SkillUse& Skills() { return Stats().Skills(); }
    // What the dispatcher does with message 39.
    static void SetList(const std::vector<skills::SkillInfo>& list) {
        VRKPacket p = SkillMessage(list);
        HandleSkillListMessage(p);
    }
    static ListUI& Rows() { return Skills().SkillRows(); }
    static StaticTextUI* TextCell(int column, int row) {
        return dynamic_cast<StaticTextUI*>(Rows().GetCell(column, row));
    }
    static std::string Text(StaticTextUI* t) { return t && t->GetLabel() ? t->GetLabel()->GetText() : "?"; }
    static uint32_t Colour(StaticTextUI* t) { return t && t->GetLabel() ? t->GetLabel()->GetColors().Top() : 0xDEAD; }
    static std::string Tooltip(GameUi* e) { return e && e->GetTooltipLabel() ? e->GetTooltipLabel()->GetText() : "?"; }
    // The middle of a cell of the list (columns 40, 30 and 146 wide, rows 38 high with 3 between).
    static UIPoint CellPoint(int column, int row) {
        const UIRect r = Rows().GetRect();
        const int x[] = {20, 55, 120};
        return {r.left + x[column], r.top + 19 + 41 * row};
    }
    std::vector<SkillMacroUI*> SkillMacros() {
        std::vector<SkillMacroUI*> out;
        for (MacroDataUI* m : V3_MacroDlg::GetInstance().MacrosOf(&Skills().SkillMacroSource()))
            out.push_back(dynamic_cast<SkillMacroUI*>(m));
        return out;
    }

    pickworld::FakeWorld world;
    GloveSprite glove;
    std::array<CV2Sprite*, MouseCursor::kTableSize> cursors{};
};

}  // namespace

TEST_F(SkillWindowTest, RowsShowValueAgainstBaseInTheirColour) {
    VRKPlayer& player = VRKPlayer::Instance();
    player.m_skill11Value = 0, player.m_skill12Value = 0, player.m_skill35Value = 0;
    SetList({Skill(11, 1, 5, 5), Skill(12, 2, 7, 5), Skill(35, 0, 4, 5), Skill(40, 0, 65535, 0)});
    ASSERT_EQ(Rows().RowCount(), 4);
    const struct {
        const char* value;
        uint32_t colour;
    } rows[] = {{"5 / 5", 0x7BA5CF}, {"7 / 5", 0x0AAA32}, {"4 / 5", 0x0000FF}, {"65535 / 0", 0x0AAA32}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Text(TextCell(2, r)), rows[r].value);
        EXPECT_EQ(Colour(TextCell(2, r)), rows[r].colour);
        EXPECT_EQ(Text(TextCell(1, r)), "");
        const int ids[] = {11, 12, 35, 40};
        for (int c = 0; c < 3; ++c) EXPECT_EQ(Tooltip(Rows().GetCell(c, r)), " tip" + std::to_string(ids[r]));
    }
    auto* icon = dynamic_cast<SkillUI*>(Rows().GetCell(0, 1));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Skill().name, "skill12");
    EXPECT_EQ(VRKPlayer::Get(player.m_skill11Value), 5);
    EXPECT_EQ(VRKPlayer::Get(player.m_skill12Value), 7);
    EXPECT_EQ(VRKPlayer::Get(player.m_skill35Value), 4);

    // A later list without them keeps the values; a count of 0 empties the rows.
    SetList({});
    EXPECT_EQ(Rows().RowCount(), 0);
    EXPECT_EQ(VRKPlayer::Get(player.m_skill12Value), 7);
}

TEST_F(SkillWindowTest, AMessageCutShortChangesNothing) {
    SetList({Skill(3, 1)});
    VRKPacket whole = SkillMessage({Skill(4, 1), Skill(5, 2)});
    std::vector<uint8_t> bytes = pickworld::PacketBytes(whole);
    for (size_t cut : {bytes.size() - 1, size_t(13), size_t(2), size_t(1)}) {
        VRKPacket p;
        p.PutBytes(std::string(bytes.begin(), bytes.begin() + long(cut)));
        EXPECT_THROW(HandleSkillListMessage(p), VRKPacketException) << cut;
    }
    // A count far beyond what follows.
    VRKPacket huge;
    huge.Put16(65535).Put16(1);
    EXPECT_THROW(HandleSkillListMessage(huge), VRKPacketException);
    ASSERT_EQ(skills::SkillList::Instance().Count(), 1u);
    ASSERT_EQ(Rows().RowCount(), 1);
    EXPECT_EQ(dynamic_cast<SkillUI*>(Rows().GetCell(0, 0))->Skill().id, 3);
}

TEST_F(SkillWindowTest, OnlyTheIconUsesOrSelectsTheSkill) {
    SetList({Skill(7, 1)});
    Rows().SelectDoubleClicked(CellPoint(1, 0));
    Rows().SelectDoubleClicked(CellPoint(2, 0));
    Rows().SelectAt(CellPoint(2, 0));
    EXPECT_TRUE(world.sent.empty());
    EXPECT_FALSE(Skills().AddMacroButton().IsVisible());

    Rows().SelectAt(CellPoint(0, 0));
    EXPECT_TRUE(Skills().AddMacroButton().IsVisible());
    Rows().SelectDoubleClicked(CellPoint(0, 0));
    EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{Use(7, 0, 0, 0)});
}

TEST_F(SkillWindowTest, AKindOneSkillGoesAtOnceWithItsName) {
    Skills().UseSkill(Skill(7, 1));
    ASSERT_EQ(world.sent.size(), 1u);
    EXPECT_EQ(world.sent[0], (std::vector<uint8_t>{0, 42, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(world.notices, std::vector<std::string>{"You use skill7.!"});
    EXPECT_EQ(Skills().LastSkillId(), 7u);
    EXPECT_EQ(world.armed, nullptr);
}

TEST_F(SkillWindowTest, AnUnusableSkillIsRefused) {
    Skills().UseSkill(Skill(9, 0));
    EXPECT_TRUE(world.sent.empty());
    EXPECT_EQ(world.notices, std::vector<std::string>{"unusable!"});
    EXPECT_EQ(Skills().LastSkillId(), 9u);
}

TEST_F(SkillWindowTest, APickedUseTargetsSelfAnObjectOrTheGround) {
    constexpr uint32_t kChest = 0x7777;
    enum Pointer { kOverSelf, kOverObject, kOverGround };
    const struct {
        uint8_t kind;
        Pointer pointer;
        std::optional<std::vector<uint8_t>> request;
    } cases[] = {
        {2, kOverSelf, Use(8, pickworld::kOwnX, pickworld::kOwnY, pickworld::kOwn)},
        {2, kOverObject, Use(8, pickworld::kOwnX - 4, pickworld::kOwnY + 6, kChest)},
        {2, kOverGround, Use(8, 5, 7, 0)},
        {3, kOverSelf, Use(8, pickworld::kOwnX, pickworld::kOwnY, pickworld::kOwn)},
        {3, kOverObject, Use(8, pickworld::kOwnX - 4, pickworld::kOwnY + 6, kChest)},
        {3, kOverGround, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << int(c.kind) << " pointer " << c.pointer);
        world = pickworld::FakeWorld();
        world.objects[kChest] = {-4, 6};
        Stats().Show(false, false);
        Skills().UseSkill(Skill(8, c.kind));
        EXPECT_EQ(world.cursor, &glove);
        EXPECT_FALSE(Stats().IsVisible()) << "the window makes way for the pick";
        EXPECT_EQ(world.notices, std::vector<std::string>{"Pick a target for skill8.!"});
        EXPECT_TRUE(world.sent.empty()) << "nothing before the click";
        world.hover = c.pointer == kOverSelf ? pickworld::kOwn : c.pointer == kOverObject ? kChest : 0;
        ASSERT_TRUE(world.Click());
        if (c.request)
            EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{*c.request});
        else
            EXPECT_TRUE(world.sent.empty());
        EXPECT_EQ(world.cursor, nullptr);
        EXPECT_EQ(world.locks, 0);
    }
}

TEST_F(SkillWindowTest, SkillTwentyTwoStartsItsPickSilently) {
    Skills().UseSkill(Skill(22, 2));
    EXPECT_EQ(world.cursor, &glove);
    EXPECT_TRUE(world.notices.empty());
    world.Click();
    EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{Use(22, 5, 7, 0)});
}

TEST_F(SkillWindowTest, ASecondPickIsRefusedAndTheFirstStays) {
    Skills().UseSkill(Skill(8, 2));
    world.notices.clear();
    Skills().UseSkill(Skill(9, 3));
    EXPECT_EQ(world.notices, std::vector<std::string>{"busy!"});
    world.Click();
    EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{Use(8, 5, 7, 0)});
}

// A new list deletes the old records; the waiting pick holds its own copy.
TEST_F(SkillWindowTest, ANewListWhileAPickWaitsLeavesThePickWhole) {
    SetList({Skill(8, 2)});
    Rows().SelectDoubleClicked(CellPoint(0, 0));
    ASSERT_NE(world.armed, nullptr);
    skills::SkillInfo longer = Skill(30, 1);
    longer.name = std::string(300, 'n');
    SetList({longer, Skill(31, 1)});
    world.Click();
    EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{Use(8, 5, 7, 0)});
}

TEST_F(SkillWindowTest, AltClickReusesTheLastSkillOnWhatIsUnderThePointer) {
    SetList({Skill(4, 1), Skill(8, 3)});
    Skills().UseSkill(Skill(8, 3));
    world.Click();  // over empty ground: a unit skill sends nothing
    ASSERT_TRUE(world.sent.empty());
    world.notices.clear();
    EXPECT_EQ(Skills().FindSkillRow(), 2);
    EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{Use(8, 5, 7, 0)}) << "the ground tile, id 0";
    EXPECT_TRUE(world.notices.empty());
    EXPECT_EQ(world.armed, nullptr);

    world.sent.clear();
    Skills().UseSkill(Skill(4, 1));
    world.sent.clear();
    world.notices.clear();
    Skills().FindSkillRow();
    EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{Use(4, 0, 0, 0)});
    EXPECT_EQ(world.notices, std::vector<std::string>{"You use skill4.!"});

    // A skill no longer listed is not used.
    world.sent.clear();
    SetList({Skill(8, 3)});
    Skills().FindSkillRow();
    EXPECT_TRUE(world.sent.empty());
}

TEST_F(SkillWindowTest, TheAddMacroButtonMakesOneMacroPerUsableSkill) {
    SetList({Skill(5, 0), Skill(6, 2)});
    Skills().AddSkillMacro();
    EXPECT_EQ(world.notices, std::vector<std::string>{"no skill"});

    Rows().SelectAt(CellPoint(0, 0));
    EXPECT_FALSE(Skills().AddMacroButton().IsVisible());
    world.notices.clear();
    Skills().AddSkillMacro();
    EXPECT_EQ(world.notices, std::vector<std::string>{"not a macro"});
    EXPECT_TRUE(SkillMacros().empty());

    Rows().SelectAt(CellPoint(0, 1));
    EXPECT_TRUE(Skills().AddMacroButton().IsVisible());
    Skills().AddSkillMacro();
    ASSERT_EQ(SkillMacros().size(), 1u);
    EXPECT_EQ(SkillMacros()[0]->skillId, 6u);
    EXPECT_EQ(SkillMacros()[0]->name, "skill6");
    Skills().AddSkillMacro();
    EXPECT_EQ(SkillMacros().size(), 1u) << "the macro window refuses the same name";
}

TEST_F(SkillWindowTest, AMacroUsesItsSkillWhileListed) {
    SetList({Skill(6, 1)});
    Rows().SelectAt(CellPoint(0, 0));
    Skills().AddSkillMacro();
    ASSERT_EQ(SkillMacros().size(), 1u);
    SkillMacroEvent& source = Skills().SkillMacroSource();
    world.notices.clear();
    source.Run(SkillMacros()[0]);
    EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{Use(6, 0, 0, 0)});
    EXPECT_EQ(source.GetCount(SkillMacros()[0]), 0);

    world.sent.clear();
    world.notices.clear();
    SetList({Skill(7, 1)});
    source.Run(SkillMacros()[0]);
    EXPECT_TRUE(world.sent.empty());
    EXPECT_EQ(world.notices, std::vector<std::string>{"skill gone!"});
}

TEST_F(SkillWindowTest, SavedSkillMacrosComeBackAndAnIdOfZeroIsDropped) {
    SetList({Skill(6, 1), Skill(300, 2)});
    for (int r = 0; r < 2; ++r) {
        Rows().SelectAt(CellPoint(0, r));
        Skills().AddSkillMacro();
    }
    ASSERT_EQ(SkillMacros().size(), 2u);
    SkillMacros()[0]->key.Set(65, true, false, false);
    SkillMacros()[0]->barCells[13] = 1;

    SaveGame& save = SaveGame::GetInstance();
    save.ClearLists();
    Skills().SkillMacroSource().Store(V3_MacroDlg::GetInstance().MacrosOf(&Skills().SkillMacroSource()));
    ASSERT_EQ(save.SkillMacroCount(), 2u);
    const auto r = save.GetSkillMacro(0);
    EXPECT_EQ(r->iconId, 6u);
    EXPECT_EQ(r->sourceId, 6u);
    EXPECT_EQ(r->hotKey, SkillMacros()[0]->key.GetValue());
    EXPECT_EQ(r->barCells[13], 1);
    EXPECT_STREQ(r->name, "skill6");

    MacroSaveRecord empty{};
    std::strcpy(empty.name, "nothing");
    save.AddSkillMacro(empty);
    const uint32_t key = SkillMacros()[0]->key.GetValue();
    V3_MacroDlg::GetInstance().ClearMacroButtons();
    Skills().BuildSkillMacrosFromSave();
    ASSERT_EQ(SkillMacros().size(), 2u);
    EXPECT_EQ(SkillMacros()[0]->skillId, 6u);
    EXPECT_EQ(SkillMacros()[0]->name, "skill6");
    EXPECT_EQ(SkillMacros()[0]->key.GetValue(), key);
    EXPECT_EQ(SkillMacros()[0]->barCells[13], 1);
    EXPECT_EQ(SkillMacros()[1]->skillId, 300u);
}

// Clicks reach the list through the UI root like the player's: one selects, two in a row use.
TEST_F(SkillWindowTest, ClicksThroughTheRootSelectAndUse) {
    SetList({Skill(7, 1)});
    Stats().Show(false, false);
    RootBoxUI& root = RootBoxUI::GetInstance();
    const UIPoint icon = CellPoint(0, 0);
    root.LeftButtonDown(icon);
    clock.Advance(50);
    root.LeftButtonUp(icon);
    EXPECT_TRUE(Skills().AddMacroButton().IsVisible());
    EXPECT_TRUE(world.sent.empty());
    clock.Advance(100);
    root.LeftButtonDown(icon);
    clock.Advance(50);
    root.LeftButtonUp(icon);
    EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{Use(7, 0, 0, 0)});
}
