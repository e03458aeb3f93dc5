// Spell macros: the plus button of a line makes a macro of the line's spell (refused for an empty
// line and, by the macro window, for the same spell twice), a macro casts the known spell of its
// id, and the macros' saved records come back with their ids, icons, keys, slots and names.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/SpellCasting.h"
#include "core/LocalizedTextTable.h"
#include "core/SaveGame.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "tests/Interface/character/FakePickWorld.h"
#include "ui/RootBoxUI.h"

namespace {

spellbook::SpellInfo MacroSpell(uint16_t id, uint8_t kind, uint32_t icon) {
    spellbook::SpellInfo s;
    s.id = id;
    s.targetKind = kind;
    s.iconId = icon;
    s.element = spellbook::kFire;
    s.orderValue = id;
    s.name = "Spell " + std::to_string(id);
    return s;
}

class SpellMacroTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"375": "empty line", "376": "unknown spell", "377": "added %s", "378": "refused %s"}})", 0));
        SetSpellCastWorld(&world);
        Reset();
    }
    void TearDown() override {
        if (world.armed) world.Click();
        Reset();
        SetSpellCastWorld(nullptr);
        CharacterWindowTest::TearDown();
    }
    void Reset() {
        Book().Hide();
        Book().SetSpells({});
        while (Book().Pages().PageStart() != 0) Book().PreviousPage();
        Macros().ClearMacroButtons();
        SaveGame::GetInstance().ClearLists();
    }
    static V3_SpellDlg& Book() { return V3_SpellDlg::GetInstance(); }
    static V3_MacroDlg& Macros() { return V3_MacroDlg::GetInstance(); }
    std::vector<SpellMacroUI*> SpellMacros() {
        std::vector<SpellMacroUI*> out;
        for (MacroDataUI* m : Macros().MacrosOf(&Book().SpellMacroSource()))
            out.push_back(dynamic_cast<SpellMacroUI*>(m));
        return out;
    }

    pickworld::FakeWorld world;
};

}  // namespace

TEST_F(SpellMacroTest, ThePlusButtonOfALineAddsItsSpellOnce) {
    std::vector<spellbook::SpellInfo> spells;
    for (uint16_t id = 1; id <= 8; ++id) spells.push_back(MacroSpell(id, 5, 0x10000 + id));
    Book().SetSpells(spells);

    // The plus button of line 7 (the right page's third line), clicked through the UI root.
    Book().Toggle();  // opened as a key or a tab opens it: laid out at its place
    const UIRect r = Book().AddButton(7).GetRect();
    const UIPoint at = Book().Position();
    EXPECT_EQ(UIRect(r.left - at.x, r.top - at.y, r.right - at.x, r.bottom - at.y), UIRect(542, 240, 562, 260));
    const UIPoint middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    RootBoxUI::GetInstance().LeftButtonDown(middle);
    clock.Advance(50);
    RootBoxUI::GetInstance().LeftButtonUp(middle);
    ASSERT_EQ(SpellMacros().size(), 1u);
    const SpellMacroUI* m = SpellMacros()[0];
    EXPECT_EQ(m->spell.id, 8);
    EXPECT_EQ(m->spell.name, "Spell 8");
    EXPECT_EQ(m->iconId, 8) << "the low 16 bits of the icon";
    EXPECT_EQ(m->key.GetValue(), 0u);
    ASSERT_EQ(Macros().RowCount(), 1);
    EXPECT_EQ(Macros().Row(0)->GetName(), "Spell 8");

    Book().AddLineMacro(7);
    EXPECT_EQ(SpellMacros().size(), 1u) << "the macro window refuses the same spell again";

    Book().AddLineMacro(8);
    EXPECT_EQ(SpellMacros().size(), 1u);
    EXPECT_EQ(world.notices.back(), "empty line");
}

TEST_F(SpellMacroTest, AMacroCastsTheKnownSpellOfItsId) {
    Book().SetSpells({MacroSpell(4, 5, 9)});
    Book().AddLineMacro(0);
    ASSERT_EQ(SpellMacros().size(), 1u);
    SpellMacroEvent& source = Book().SpellMacroSource();

    // The server now describes spell 4 with another kind: the macro casts it as described now.
    spellbook::SpellInfo changed = MacroSpell(4, 6, 9);
    Book().SetSpells({changed});
    source.Run(SpellMacros()[0]);
    ASSERT_NE(world.armed, nullptr) << "kind 6 waits for its target";
    world.Click();
    EXPECT_EQ(world.sent,
              std::vector<std::vector<uint8_t>>{pickworld::PacketBytes(spellbook::CastRequest(4, 5, 7, 0))});
    EXPECT_EQ(source.GetCount(SpellMacros()[0]), 0);

    world.sent.clear();
    Book().SetSpells({MacroSpell(5, 5, 9)});
    source.Run(SpellMacros()[0]);
    EXPECT_TRUE(world.sent.empty());
    EXPECT_EQ(world.notices.back(), "unknown spell!");
}

// The source casts through the caster it was built with: the macro's spell id and its flag (on
// self) reach it, and a caster that knows no such spell makes the source say so.
TEST_F(SpellMacroTest, ASourceCastsThroughItsCasterWithTheMacrosIdAndFlag) {
    std::vector<std::pair<uint32_t, bool>> asked;
    bool known = true;
    SpellMacroEvent source([&](uint32_t spellId, bool onSelf) {
        asked.emplace_back(spellId, onSelf);
        return known;
    });
    SpellMacroUI macro;
    macro.spell.id = 41;
    for (bool onSelf : {false, true}) {
        macro.flag = onSelf;
        source.RunMacro(&macro);
    }
    EXPECT_EQ(asked, (std::vector<std::pair<uint32_t, bool>>{{41, false}, {41, true}}));
    EXPECT_TRUE(world.notices.empty());

    known = false;
    source.RunMacro(&macro);
    EXPECT_EQ(world.notices, std::vector<std::string>{"unknown spell!"});

    // A control of another kind is no spell macro: the caster is not asked.
    MacroDataUI other;
    asked.clear();
    source.RunMacro(&other);
    EXPECT_TRUE(asked.empty());
}

TEST_F(SpellMacroTest, StoredMacrosComeBackAndAZeroIconOrIdIsDropped) {
    Book().SetSpells({MacroSpell(1, 5, 0x11), MacroSpell(2, 5, 0x22), MacroSpell(3, 5, 0x33)});
    for (int line : {2, 0, 1}) Book().AddLineMacro(line);
    ASSERT_EQ(SpellMacros().size(), 3u);
    SpellMacros()[0]->key.Set(112, false, true, false);
    SpellMacros()[1]->barCells[0] = 1;
    SpellMacros()[2]->barCells[107] = 2;

    SaveGame& save = SaveGame::GetInstance();
    save.ClearLists();
    Macros().StoreMacros();
    ASSERT_EQ(save.SpellMacroCount(), 3u);
    const uint16_t order[] = {3, 1, 2};
    for (size_t i = 0; i < 3; ++i) {
        const auto r = save.GetSpellMacro(i);
        EXPECT_EQ(r->sourceId, order[i]);
        EXPECT_EQ(r->iconId, order[i] * 0x11u);
        EXPECT_EQ(std::string(r->name), "Spell " + std::to_string(order[i]));
    }
    EXPECT_EQ(save.GetSpellMacro(0)->hotKey, SpellMacros()[0]->key.GetValue());
    EXPECT_EQ(save.GetSpellMacro(2)->barCells[107], 2);

    MacroSaveRecord noIcon{};
    noIcon.sourceId = 9;
    std::strcpy(noIcon.name, "no icon");
    save.AddSpellMacro(noIcon);
    MacroSaveRecord noId{};
    noId.iconId = 9;
    noId.sourceId = 0x10000;  // only the low half counts
    std::strcpy(noId.name, "no id");
    save.AddSpellMacro(noId);

    const uint32_t key = SpellMacros()[0]->key.GetValue();
    Macros().ClearMacroButtons();
    Book().RebuildMacroSlots();
    ASSERT_EQ(SpellMacros().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(SpellMacros()[i]->spell.id, order[i]);
        EXPECT_EQ(SpellMacros()[i]->iconId, order[i] * 0x11u);
        EXPECT_EQ(SpellMacros()[i]->spell.name, "Spell " + std::to_string(order[i]));
    }
    EXPECT_EQ(SpellMacros()[0]->key.GetValue(), key);
    EXPECT_EQ(SpellMacros()[1]->barCells[0], 1);
    EXPECT_EQ(Macros().GetSlot(8, 11), Macros().Row(2)) << "slot 107 is page 8, column 11";
}

TEST_F(SpellMacroTest, ALineShowsTheDescriptionOrTheNameAsItsTooltip) {
    spellbook::SpellInfo described = MacroSpell(1, 5, 1);
    described.description = "Burns a foe";
    Book().SetSpells({described, MacroSpell(2, 5, 2)});
    auto tip = [](int line) {
        TextLabel* l = Book().Line(line).GetTooltipLabel();
        return l ? l->GetText() : std::string("?");
    };
    EXPECT_EQ(tip(0), "Burns a foe");
    EXPECT_EQ(tip(1), "Spell 2");
}
