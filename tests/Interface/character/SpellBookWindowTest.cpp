// The spell book's window: lines filled from the page start, the signets placed around the open
// element, the arrows following the list, the selection kept by paging and dropped by a hide,
// and the list asked for at every opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/SpellCasting.h"
#include "core/LocalizedTextTable.h"
#include "tests/Interface/CharacterWindowSupport.h"

namespace {

spellbook::SpellInfo BookWindowSpell(uint16_t id, int32_t element, uint16_t order) {
    spellbook::SpellInfo s;
    s.id = id;
    s.element = element;
    s.orderValue = order;
    s.name = "Spell " + std::to_string(id);
    s.timeMs = 0;
    s.flag = 1;
    s.displayValue = uint16_t(id * 2);
    return s;
}

class SpellBookWindowTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        ASSERT_TRUE(
            LocalizedTextTable::Instance().LoadFromText(R"({"en": {"366": "now", "514": "yes", "515": "no"}})", 0));
        Book().Hide();
        Book().SetSpells({});
        while (Book().Pages().PageStart() != 0) Book().PreviousPage();
    }
    void TearDown() override {
        Book().Hide();
        Book().SetSpells({});
        while (Book().Pages().PageStart() != 0) Book().PreviousPage();
        CharacterWindowTest::TearDown();
    }
    static V3_SpellDlg& Book() { return V3_SpellDlg::GetInstance(); }
    static int32_t SignetLeft(int32_t e) { return Book().Signet(e).GetRect().left - Book().Position().x; }
};

}  // namespace

TEST_F(SpellBookWindowTest, SignetsStandAroundTheOpenElement) {
    for (int32_t e = spellbook::kFire; e <= spellbook::kDark; ++e) EXPECT_TRUE(Book().Signet(e).IsVisible()) << e;
    EXPECT_EQ(SignetLeft(spellbook::kFire), 250) << "empty list: fire left";
    const int32_t emptyRight[] = {327, 367, 407, 447, 487, 527};
    for (int32_t e = spellbook::kWater; e <= spellbook::kDark; ++e) EXPECT_EQ(SignetLeft(e), emptyRight[e - 2]) << e;

    Book().SetSpells({BookWindowSpell(1, spellbook::kFire, 1), BookWindowSpell(2, spellbook::kAir, 1),
                      BookWindowSpell(3, spellbook::kDark, 1)});
    Book().OpenElement(spellbook::kAir);
    EXPECT_FALSE(Book().Signet(spellbook::kAir).IsVisible());
    const struct {
        int32_t element, x;
    } air[] = {{spellbook::kFire, 250},  {spellbook::kWater, 210},   {spellbook::kEarth, 407},
               {spellbook::kLight, 447}, {spellbook::kNeutral, 487}, {spellbook::kDark, 527}};
    for (const auto& c : air) {
        EXPECT_EQ(SignetLeft(c.element), c.x) << c.element;
        EXPECT_TRUE(Book().Signet(c.element).IsVisible()) << c.element;
    }
    EXPECT_EQ(Book().Line(0).SpellId(), 2);
    EXPECT_EQ(Book().Line(2).SpellId(), 0);
}

TEST_F(SpellBookWindowTest, LinesArrowsAndTheSelectionFollowThePages) {
    std::vector<spellbook::SpellInfo> spells;
    for (uint16_t i = 1; i <= 13; ++i) spells.push_back(BookWindowSpell(i, spellbook::kFire, i));
    Book().SetSpells(spells);
    Book().Show(false, false);
    Book().Draw(nullptr);
    EXPECT_FALSE(Book().PreviousArrow().IsVisible());
    EXPECT_TRUE(Book().NextArrow().IsVisible());
    EXPECT_EQ(Book().Line(0).NameText(), "Spell 1");
    EXPECT_EQ(Book().Line(0).ValueText(0), "yes");
    EXPECT_EQ(Book().Line(0).ValueText(1), "2");
    EXPECT_EQ(Book().Line(0).ValueText(2), "now");
    EXPECT_EQ(Book().Line(0).ValueText(3), "1");

    Book().SelectLine(1);
    EXPECT_EQ(Book().Line(1).NameColour(), 0xA3AE30u);
    Book().NextPage();
    Book().Draw(nullptr);
    EXPECT_TRUE(Book().PreviousArrow().IsVisible());
    EXPECT_FALSE(Book().NextArrow().IsVisible());
    EXPECT_EQ(Book().Line(1).SpellId(), 12);
    EXPECT_EQ(Book().Line(1).NameColour(), 0xA3AE30u) << "the line stays marked";
    EXPECT_EQ(Book().Line(3).SpellId(), 0);
    EXPECT_EQ(Book().Line(3).NameText(), "");

    Book().Hide();
    EXPECT_EQ(Book().Pages().SelectedLine(), -1);
    EXPECT_EQ(Book().Line(1).NameColour(), 0x7BA5CFu);
}

// Every click on a line that holds a spell sounds, the line already selected as well; a click on
// an empty line and a page turn keep the selection sound silent.
TEST_F(SpellBookWindowTest, EveryClickOnASpellLineSoundsTheSelection) {
    std::vector<spellbook::SpellInfo> spells;
    for (uint16_t i = 1; i <= 13; ++i) spells.push_back(BookWindowSpell(i, spellbook::kFire, i));
    Book().SetSpells(spells);
    Book().Show(false, false);
    std::vector<std::string> played;
    RecordUiSounds(played);
    const auto selectionSounds = [&] { return std::count(played.begin(), played.end(), "Generic Drop Item"); };
    ASSERT_FALSE(UiClick::IsDoubleClick());
    struct Step {
        const char* what;
        std::function<void()> act;
        long sounds;  // selection sounds so far
    };
    const Step steps[] = {
        {"a first click", [] { Book().Line(1).LeftButtonUp({}); }, 1},
        {"the same line again", [] { Book().Line(1).LeftButtonUp({}); }, 2},
        {"another line", [] { Book().Line(2).LeftButtonUp({}); }, 3},
        {"a page turn keeps the mark silently", [] { Book().NextPage(); }, 3},
        {"the marked line on the new page", [] { Book().Line(2).LeftButtonUp({}); }, 4},
        {"an empty line", [] { Book().Line(5).LeftButtonUp({}); }, 4},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(selectionSounds(), s.sounds) << s.what;
    }
    SetUiSoundHooks({});
}

TEST_F(SpellBookWindowTest, OpeningAsksForTheListAndADoubleClickOnAnEmptyLineCastsNothing) {
    struct Casts : SpellCastWorld {
        void Send(const VRKPacket& p) override { ids.push_back(p.PeekId()); }
        std::vector<uint16_t> ids;
    } world;
    SetSpellCastWorld(&world);
    Book().Toggle();
    EXPECT_TRUE(Book().IsVisible());
    EXPECT_EQ(world.ids, std::vector<uint16_t>{62});
    Book().CastLine(4);
    EXPECT_EQ(world.ids, std::vector<uint16_t>{62});
    EXPECT_TRUE(Book().IsVisible());
    spellbook::SpellInfo now = BookWindowSpell(8, spellbook::kFire, 1);
    now.targetKind = 5;
    Book().SetSpells({now});
    Book().CastLine(0);
    EXPECT_EQ(world.ids, (std::vector<uint16_t>{62, 32}));
    EXPECT_FALSE(Book().IsVisible()) << "the book closes after the cast";
    SetSpellCastWorld(nullptr);
}
