// Casting from the spell book: the request each target kind sends at once or after the pick, the
// windows and units a pick resolves, the left button's single waiting pick, the Ctrl re-cast's
// guard and the casts of the effect icons.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/SpellCasting.h"
#include "core/CharacterOptions.h"
#include "core/LocalizedTextTable.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "tests/Interface/character/FakePickWorld.h"

namespace {

std::vector<uint8_t> Cast(uint16_t spell, uint16_t x, uint16_t y, uint32_t target) {
    return pickworld::PacketBytes(spellbook::CastRequest(spell, x, y, target));
}

spellbook::SpellInfo CastingSpell(uint16_t id, uint8_t kind) {
    spellbook::SpellInfo s;
    s.id = id;
    s.targetKind = kind;
    s.name = "spell" + std::to_string(id);
    return s;
}

class SpellCastingTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(R"({"en": {"444": "busy"}})", 0));
        SetSpellCastWorld(&world);
        V3_SpellDlg::SetReCastClock(&clock_);
        // The re-cast guard keeps its last time for the process: every test starts later than
        // the one before, as a steady clock would.
        static uint64_t start = 1'000'000;
        start += 1'000'000;
        clock_.Set(start);
        Book().SetSpells({});
    }
    void TearDown() override {
        if (world.armed) world.Click();
        Book().SetSpells({});
        V3_SpellDlg::SetReCastClock(nullptr);
        SetSpellCastWorld(nullptr);
        CharacterWindowTest::TearDown();
    }
    static V3_SpellDlg& Book() { return V3_SpellDlg::GetInstance(); }

    pickworld::FakeWorld world;
    ManualClock clock_;
};

}  // namespace

TEST_F(SpellCastingTest, EachKindSendsItsFormAtOnceOrAfterThePick) {
    constexpr uint32_t kMonster = 0xBEEF;
    enum Pointer { kOverSelf, kOverMonster, kOverGround };
    const struct {
        uint8_t kind;
        bool onSelf;
        Pointer pointer;
        std::optional<std::vector<uint8_t>> request;  // none: nothing sent
        int32_t relationMode;
    } cases[] = {
        {0, true, kOverGround, Cast(7, pickworld::kOwnX, pickworld::kOwnY, pickworld::kOwn), 0},
        {25, true, kOverGround, Cast(7, pickworld::kOwnX, pickworld::kOwnY, pickworld::kOwn), 0},
        {5, true, kOverGround, Cast(7, 0, 0, 0), 0},
        {15, false, kOverGround, Cast(7, 0, 0, 0), 0},
        {18, false, kOverSelf, Cast(7, 0, 0, 0), 0},
        {0, false, kOverSelf, Cast(7, pickworld::kOwnX, pickworld::kOwnY, pickworld::kOwn), 1},
        {0, false, kOverMonster, Cast(7, pickworld::kOwnX - 3, pickworld::kOwnY + 2, kMonster), 1},
        {0, false, kOverGround, std::nullopt, 1},
        {3, false, kOverMonster, Cast(7, pickworld::kOwnX - 3, pickworld::kOwnY + 2, kMonster), 2},
        {1, false, kOverGround, std::nullopt, 0},
        {6, false, kOverGround, Cast(7, 5, 7, 0), 0},
        {16, true, kOverGround, Cast(7, 5, 7, 0), 0},
        {19, false, kOverMonster, Cast(7, pickworld::kOwnX - 3, pickworld::kOwnY + 2, kMonster), 0},
        {20, false, kOverMonster, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        world = pickworld::FakeWorld();
        world.units[kMonster] = {-3, 2};
        world.hover = c.pointer == kOverSelf ? pickworld::kOwn : c.pointer == kOverMonster ? kMonster : 0;
        Book().Show(false, false);
        Book().CastSpell(CastingSpell(7, c.kind), c.onSelf, false);
        world.Click();
        SCOPED_TRACE(::testing::Message()
                     << "kind " << int(c.kind) << " self " << c.onSelf << " pointer " << c.pointer);
        if (c.request)
            EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{*c.request});
        else
            EXPECT_TRUE(world.sent.empty());
        EXPECT_EQ(world.relationMode, c.relationMode);
        EXPECT_EQ(world.cursor, nullptr) << "the ordinary cursor is back";
        EXPECT_FALSE(Book().IsAwaitingTarget());
        EXPECT_EQ(world.locks, 0);
        const bool sentOnSelf = c.onSelf && spellbook::RuleFor(c.kind, true).plan == spellbook::CastPlan::kOnSelf;
        EXPECT_EQ(Book().IsVisible(), sentOnSelf) << "only a cast on self leaves the book open";
        EXPECT_EQ(Book().LastSpellId(), 7u);
        if (c.request && (*c.request)[11] == 0xEF) {
            EXPECT_EQ(world.current, kMonster) << "the unit became the target";
        }
        Book().Hide();
    }
}

TEST_F(SpellCastingTest, UnitSumsAreSigned16BitAdditions) {
    world.units[9] = {-101, 32767};
    world.hover = 9;
    Book().CastSpell(CastingSpell(4, 1), false, false);
    world.Click();
    EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{Cast(4, 0xFFFF, uint16_t(pickworld::kOwnY + 32767), 9)});
}

TEST_F(SpellCastingTest, WindowsUnderThePointerNameTheTarget) {
    constexpr uint32_t kFoe = 0x55, kFriend = 0x66, kHovered = 0x77;
    const struct {
        const char* what;
        bool targetFrame;
        uint32_t partyMember;
        bool lifeBar;
        std::vector<uint8_t> request;
    } cases[] = {
        {"target frame", true, 0, false, Cast(3, pickworld::kOwnX + 1, pickworld::kOwnY + 1, kFoe)},
        {"party row", false, kFriend, false, Cast(3, pickworld::kOwnX + 2, pickworld::kOwnY + 2, kFriend)},
        {"life drag bar", false, 0, true, Cast(3, pickworld::kOwnX, pickworld::kOwnY, pickworld::kOwn)},
        {"target frame before the life bar", true, 0, true, Cast(3, pickworld::kOwnX + 1, pickworld::kOwnY + 1, kFoe)},
        {"nothing: the hovered unit", false, 0, false, Cast(3, pickworld::kOwnX + 3, pickworld::kOwnY + 3, kHovered)},
    };
    for (const auto& c : cases) {
        world = pickworld::FakeWorld();
        world.units = {{kFoe, {1, 1}}, {kFriend, {2, 2}}, {kHovered, {3, 3}}};
        world.current = kFoe;
        world.hover = kHovered;
        world.overTargetFrame = c.targetFrame;
        world.partyMember = c.partyMember;
        world.overLifeBar = c.lifeBar;
        Book().CastSpell(CastingSpell(3, 0), false, false);
        ASSERT_TRUE(world.Click()) << c.what;
        EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{c.request}) << c.what;
    }
}

TEST_F(SpellCastingTest, ALockedTargetCountsOnlyWhenItIsThePlayer) {
    world.locked = 0x99;
    world.units[0x99] = {1, 1};
    Book().CastSpell(CastingSpell(3, 6), false, false);
    world.Click();
    EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{Cast(3, 5, 7, 0)}) << "to the ground, not the lock";
    world = pickworld::FakeWorld();
    world.locked = pickworld::kOwn;
    Book().CastSpell(CastingSpell(3, 1), false, false);
    world.Click();
    EXPECT_EQ(world.sent,
              std::vector<std::vector<uint8_t>>{Cast(3, pickworld::kOwnX, pickworld::kOwnY, pickworld::kOwn)});
}

TEST_F(SpellCastingTest, ASecondCastKeepsTheFirstPick) {
    world.units[0x42] = {0, 1};
    world.hover = 0x42;
    Book().CastSpell(CastingSpell(1, 0), false, false);
    ASSERT_TRUE(Book().IsAwaitingTarget());
    EXPECT_EQ(world.cursor, Book().GetTargetingCursor());
    EXPECT_TRUE(Book().IsDragSource());
    Book().Show(false, false);
    Book().CastSpell(CastingSpell(2, 0), false, false);
    EXPECT_EQ(world.notices, std::vector<std::string>{"busy!"});
    EXPECT_FALSE(Book().IsVisible()) << "the book hides even so";
    EXPECT_TRUE(Book().IsAwaitingTarget());
    world.Click();
    EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{Cast(1, pickworld::kOwnX, pickworld::kOwnY + 1, 0x42)});
    EXPECT_FALSE(Book().IsDragSource());
    EXPECT_EQ(Book().LastSpellId(), 2u);
}

TEST_F(SpellCastingTest, CtrlReCastWaits200MsAndNeedsTheOptionAndAKnownSpell) {
    world.hover = pickworld::kOwn;
    Book().SetSpells({CastingSpell(12, 0), CastingSpell(13, 5)});
    Book().CastSpell(CastingSpell(12, 0), false, true);
    world.sent.clear();
    ASSERT_TRUE(Book().IsSelectedSpellKnown());

    Book().CastSelectedSpell();
    EXPECT_EQ(world.sent.size(), 1u) << "the first re-cast";
    EXPECT_FALSE(world.armed) << "resolved at once from the click";
    clock_.Advance(150);
    Book().CastSelectedSpell();
    EXPECT_EQ(world.sent.size(), 1u) << "150 ms later: ignored";
    clock_.Advance(100);
    Book().CastSelectedSpell();
    EXPECT_EQ(world.sent.size(), 2u) << "250 ms after the first";
    clock_.Advance(250);
    CharacterOptions::Instance().SetCtrlReCast(0);
    Book().CastSelectedSpell();
    EXPECT_EQ(world.sent.size(), 2u) << "option off";
    CharacterOptions::Instance().SetCtrlReCast(1);

    Book().SetSpells({CastingSpell(13, 5)});
    EXPECT_FALSE(Book().IsSelectedSpellKnown());
    Book().CastSelectedSpell();
    EXPECT_EQ(world.sent.size(), 2u) << "the spell is no longer known";
}

TEST_F(SpellCastingTest, EffectIconsCastKnownSpellsOnSelfExceptThoseThatRefuseIt) {
    Book().SetSpells({CastingSpell(30, 0), CastingSpell(31, 16)});
    EXPECT_TRUE(Book().FindSpell(30, true));
    EXPECT_EQ(world.sent,
              std::vector<std::vector<uint8_t>>{Cast(30, pickworld::kOwnX, pickworld::kOwnY, pickworld::kOwn)});
    EXPECT_FALSE(world.armed);
    world.sent.clear();
    EXPECT_TRUE(Book().FindSpell(31, true));
    EXPECT_TRUE(world.sent.empty());
    EXPECT_TRUE(world.armed) << "kind 16 picks instead";
    world.Click();
    EXPECT_EQ(world.sent, std::vector<std::vector<uint8_t>>{Cast(31, 5, 7, 0)});
    EXPECT_FALSE(Book().FindSpell(99, true));
    EXPECT_EQ(Book().LastSpellId(), 31u) << "an unknown id changes nothing";
}
