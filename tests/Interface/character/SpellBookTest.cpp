#include "Interface/character/SpellBook.h"

#include <gtest/gtest.h>

#include "core/LocalizedTextTable.h"

namespace {

struct SpellBookEntry {
    uint16_t id;
    uint8_t kind = 0;
    uint16_t order = 0;
    uint16_t elementCode = 1;
    uint16_t flagCode = 1;
    std::string name = "n";
    std::string description = "";
};

// Message 62 after its id.
VRKPacket KnownSpellsMessage(uint16_t mana, uint16_t maxMana, const std::vector<SpellBookEntry>& entries,
                             int countDelta = 0) {
    VRKPacket p;
    p.Put16(62).Put8(9).Put16(mana).Put16(maxMana).Put16(uint32_t(int(entries.size()) + countDelta));
    for (const SpellBookEntry& e : entries) {
        p.Put16(e.id);
        if (e.id == 0) continue;
        p.Put8(e.kind).Put8(0xEE).Put16(77).Put32(1234).Put16(e.order).Put16(e.elementCode).Put16(e.flagCode);
        p.Put32(500 + e.id).Put16(uint32_t(e.description.size())).PutBytes(e.description);
        p.Put16(uint32_t(e.name.size())).PutBytes(e.name);
    }
    p.Get16();
    return p;
}

spellbook::SpellInfo Spell(uint16_t id, int32_t element, uint16_t order) {
    spellbook::SpellInfo s;
    s.id = id;
    s.element = element;
    s.orderValue = order;
    s.name = "s" + std::to_string(id);
    return s;
}

std::vector<uint8_t> SpellBookBytes(VRKPacket p) {
    std::vector<uint8_t> out;
    while (p.GetRemaining()) out.push_back(p.Get8());
    return out;
}

}  // namespace

TEST(KnownSpellsMessage, IdZeroEntriesTakeTwoBytesAndDoNotShiftTheOthers) {
    VRKPacket p =
        KnownSpellsMessage(40, 90, {{0}, {7, 6, 3, 4, 1, "Frost", "Cold"}, {0}, {0}, {9, 16, 1, 0, 2, "Night"}});
    const spellbook::KnownSpells k = spellbook::DecodeKnownSpells(p);
    EXPECT_EQ(p.GetRemaining(), 0u);
    EXPECT_EQ(k.mana, 40);
    EXPECT_EQ(k.maxMana, 90);
    ASSERT_EQ(k.spells.size(), 2u);
    const spellbook::SpellInfo& a = k.spells[0];
    EXPECT_EQ(a.id, 7);
    EXPECT_EQ(a.targetKind, 6);
    EXPECT_EQ(a.extra, 0xEE);
    EXPECT_EQ(a.displayValue, 77);
    EXPECT_EQ(a.timeMs, 1234u);
    EXPECT_EQ(a.orderValue, 3);
    EXPECT_EQ(a.element, spellbook::kWater);
    EXPECT_EQ(a.flag, 1u);
    EXPECT_EQ(a.iconId, 507u);
    EXPECT_EQ(a.name, "Frost");
    EXPECT_EQ(a.description, "Cold");
    EXPECT_EQ(k.spells[1].id, 9);
    EXPECT_EQ(k.spells[1].element, spellbook::kDark);
    EXPECT_EQ(k.spells[1].flag, 0u);
}

TEST(KnownSpellsMessage, CodesMapToElementsAndUnknownCodesGiveNoElement) {
    const struct {
        uint16_t code;
        int32_t element;
    } cases[] = {{0, spellbook::kDark},    {1, spellbook::kFire},      {2, spellbook::kEarth},
                 {3, spellbook::kAir},     {4, spellbook::kWater},     {5, spellbook::kLight},
                 {6, spellbook::kNeutral}, {7, spellbook::kNoElement}, {0xFFFF, spellbook::kNoElement}};
    for (const auto& c : cases) EXPECT_EQ(spellbook::ElementFromCode(c.code), c.element) << c.code;
    for (uint16_t code : {0, 2, 3, 0xFFFF}) EXPECT_EQ(spellbook::FlagFromCode(code), 0u) << code;
    EXPECT_EQ(spellbook::FlagFromCode(1), 1u);
}

TEST(KnownSpellsMessage, EveryCutShortMessageThrows) {
    VRKPacket whole = KnownSpellsMessage(1, 2, {{3, 0, 0, 1, 1, "abc", "de"}, {0}});
    const std::vector<uint8_t> bytes = SpellBookBytes(whole);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        VRKPacket p(bytes.data(), cut);
        EXPECT_THROW(spellbook::DecodeKnownSpells(p), VRKPacketException) << cut;
    }
    VRKPacket overCount = KnownSpellsMessage(1, 2, {{3}}, 60000);
    EXPECT_THROW(spellbook::DecodeKnownSpells(overCount), VRKPacketException);
}

TEST(SpellOrder, ElementThenOrderValueKeepingMessageOrderOfEquals) {
    std::vector<spellbook::SpellInfo> spells{Spell(1, spellbook::kWater, 5),     Spell(2, spellbook::kFire, 9),
                                             Spell(3, spellbook::kFire, 2),      Spell(4, spellbook::kDark, 1),
                                             Spell(5, spellbook::kNoElement, 0), Spell(6, spellbook::kWater, 5),
                                             Spell(7, spellbook::kWater, 5)};
    spellbook::SortSpells(spells);
    std::vector<uint16_t> ids;
    for (const spellbook::SpellInfo& s : spells) ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{3, 2, 1, 6, 7, 4, 5}));
}

namespace {
std::vector<spellbook::SpellInfo> Numbered(int count, int32_t element = spellbook::kFire) {
    std::vector<spellbook::SpellInfo> out;
    for (int i = 0; i < count; ++i) out.push_back(Spell(uint16_t(i + 1), element, uint16_t(i)));
    return out;
}
}  // namespace

TEST(SpellPaging, TwentyThreeSpellsPageAtZeroTenAndTwenty) {
    spellbook::SpellPages pages;
    pages.SetSpells(Numbered(23));
    EXPECT_FALSE(pages.HasPreviousPage());
    EXPECT_FALSE(pages.PreviousPage());
    EXPECT_EQ(pages.PageStart(), 0);
    EXPECT_TRUE(pages.NextPage());
    EXPECT_EQ(pages.PageStart(), 10);
    EXPECT_TRUE(pages.NextPage());
    EXPECT_EQ(pages.PageStart(), 20);
    EXPECT_FALSE(pages.HasNextPage());
    EXPECT_FALSE(pages.NextPage());
    EXPECT_EQ(pages.PageStart(), 20);
    EXPECT_EQ(pages.Line(2)->id, 23);
    EXPECT_EQ(pages.Line(3), nullptr);
}

TEST(SpellPaging, SignetJumpsToTheElementAndTheArrowStepsBackByTen) {
    std::vector<spellbook::SpellInfo> spells = Numbered(13, spellbook::kFire);
    for (spellbook::SpellInfo& s : Numbered(10, spellbook::kWater)) {
        s.id = uint16_t(s.id + 100);
        spells.push_back(s);
    }
    spellbook::SpellPages pages;
    pages.SetSpells(spells);
    EXPECT_FALSE(pages.ShowElement(spellbook::kDark));
    EXPECT_EQ(pages.PageStart(), 0);
    ASSERT_TRUE(pages.ShowElement(spellbook::kWater));
    EXPECT_EQ(pages.PageStart(), 13);
    EXPECT_EQ(pages.Line(0)->id, 101);
    EXPECT_EQ(pages.Line(9)->id, 110);
    EXPECT_EQ(pages.OpenElement(), spellbook::kWater);
    EXPECT_TRUE(pages.PreviousPage());
    EXPECT_EQ(pages.PageStart(), 3);
    EXPECT_FALSE(pages.PreviousPage());
    EXPECT_EQ(pages.PageStart(), 0);
}

TEST(SpellPaging, AShorterListKeepsTheStartAndShowsEmptyPages) {
    spellbook::SpellPages pages;
    pages.SetSpells(Numbered(23));
    pages.NextPage();
    pages.NextPage();
    pages.SetSpells(Numbered(4));
    EXPECT_EQ(pages.PageStart(), 20);
    for (int line = 0; line < spellbook::kLines; ++line) EXPECT_EQ(pages.Line(line), nullptr);
    EXPECT_TRUE(pages.HasPreviousPage());
    EXPECT_FALSE(pages.HasNextPage());
    EXPECT_EQ(pages.OpenElement(), spellbook::kFire);
}

TEST(SpellPaging, SelectionMarksALinePositionThroughPageTurns) {
    spellbook::SpellPages pages;
    pages.SetSpells(Numbered(13));
    pages.Select(3);
    EXPECT_EQ(pages.SelectedLine(), 3);
    pages.NextPage();
    EXPECT_EQ(pages.SelectedLine(), 3);
    pages.Select(5);  // empty line on the second page: clears only
    EXPECT_EQ(pages.SelectedLine(), -1);
}

TEST(SignetPlacement, ElementsBeforeTheOpenOneStandOnTheLeftPage) {
    // Air open: fire and water left, air hidden by the book, the rest right.
    const struct {
        int32_t element;
        int32_t open;
        int32_t x;
    } cases[] = {{spellbook::kFire, spellbook::kAir, 250},        {spellbook::kWater, spellbook::kAir, 210},
                 {spellbook::kEarth, spellbook::kAir, 407},       {spellbook::kLight, spellbook::kAir, 447},
                 {spellbook::kNeutral, spellbook::kAir, 487},     {spellbook::kDark, spellbook::kAir, 527},
                 {spellbook::kAir, spellbook::kAir, 367},         {spellbook::kFire, spellbook::kFire, 250},
                 {spellbook::kWater, spellbook::kFire, 327},      {spellbook::kNeutral, spellbook::kFire, 487},
                 {spellbook::kDark, spellbook::kDark, 527},       {spellbook::kNeutral, spellbook::kDark, 50},
                 {spellbook::kWater, spellbook::kNoElement, 210}, {spellbook::kNoElement, spellbook::kFire, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(spellbook::SignetX(c.element, c.open), c.x) << c.element << " open " << c.open;
}

TEST(SpellTimeText, MinutesSecondsAndMilliseconds) {
    ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
        R"({"en": {"364": "%u min ", "365": "%u s", "366": "instant", "367": "%u ms"}})", 0));
    const struct {
        uint32_t ms;
        const char* text;
    } cases[] = {{90000, "1 min 30 s"}, {120000, "2 min "}, {60000, "60 s"}, {60999, "1 min "},
                 {1001, "1 s"},         {1000, "1000 ms"},  {1, "1 ms"},     {0, "instant"}};
    for (const auto& c : cases) EXPECT_EQ(spellbook::TimeText(c.ms), c.text) << c.ms;
    // A translated text that is no number format is never used as one.
    ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(R"({"en": {"365": "%s %n"}})", 0));
    EXPECT_EQ(spellbook::TimeText(5000), "5");
}

TEST(CastRules, KindsAndTheOnSelfRule) {
    const struct {
        uint8_t kind;
        bool onSelf;
        spellbook::CastPlan plan;
        int32_t mode;
    } cases[] = {
        {5, false, spellbook::CastPlan::kWithoutTarget, 0},
        {15, false, spellbook::CastPlan::kWithoutTarget, 0},
        {18, false, spellbook::CastPlan::kWithoutTarget, 0},
        {0, false, spellbook::CastPlan::kPickUnit, 1},
        {9, false, spellbook::CastPlan::kPickUnit, 1},
        {3, false, spellbook::CastPlan::kPickUnit, 2},
        {14, false, spellbook::CastPlan::kPickUnit, 2},
        {1, false, spellbook::CastPlan::kPickUnit, 0},
        {17, false, spellbook::CastPlan::kPickUnit, 0},
        {6, false, spellbook::CastPlan::kPickUnitOrGround, 0},
        {16, false, spellbook::CastPlan::kPickUnitOrGround, 0},
        {19, false, spellbook::CastPlan::kPickUnitOrGround, 0},
        {20, false, spellbook::CastPlan::kNothing, 0},
        {255, false, spellbook::CastPlan::kNothing, 0},
        {0, true, spellbook::CastPlan::kOnSelf, 0},
        {18, true, spellbook::CastPlan::kOnSelf, 0},
        {200, true, spellbook::CastPlan::kOnSelf, 0},
        {5, true, spellbook::CastPlan::kWithoutTarget, 0},
        {15, true, spellbook::CastPlan::kWithoutTarget, 0},
        {16, true, spellbook::CastPlan::kPickUnitOrGround, 0},
    };
    for (const auto& c : cases) {
        const spellbook::CastRule r = spellbook::RuleFor(c.kind, c.onSelf);
        EXPECT_EQ(r.plan, c.plan) << int(c.kind) << " self " << c.onSelf;
        EXPECT_EQ(r.relationMode, c.mode) << int(c.kind) << " self " << c.onSelf;
    }
}

TEST(CastRequests, FieldsAndSigned16BitSums) {
    EXPECT_EQ(SpellBookBytes(spellbook::SpellsRequest()), (std::vector<uint8_t>{0, 62, 1}));
    EXPECT_EQ(SpellBookBytes(spellbook::CastRequest(0x0102, 3, 4, 0x05060708)),
              (std::vector<uint8_t>{0, 32, 1, 2, 0, 3, 0, 4, 5, 6, 7, 8}));
    const struct {
        int16_t px, py, dx, dy;
        uint16_t x, y;
    } cases[] = {{100, 200, -3, 4, 97, 204}, {0, 0, -1, -2, 0xFFFF, 0xFFFE}, {32767, 1, 1, -1, 0x8000, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(SpellBookBytes(spellbook::CastOnUnitRequest(9, c.px, c.py, c.dx, c.dy, 77)),
                  SpellBookBytes(spellbook::CastRequest(9, c.x, c.y, 77)))
            << c.px << "," << c.dx;
    }
}

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/SpellBookMessages.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "world/VRKPlayer.h"

namespace {
class KnownSpellsHandlerTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        V3_SpellDlg::GetInstance().SetSpells({});
        VRKPlayer::Instance().m_mana = 0, VRKPlayer::Instance().m_manaMax = 0;
    }
    void TearDown() override {
        V3_SpellDlg::GetInstance().SetSpells({});
        CharacterWindowTest::TearDown();
    }
};
}  // namespace

TEST_F(KnownSpellsHandlerTest, AWholeMessageFillsTheBookAndTheManaACutOneChangesNothing) {
    const std::vector<SpellBookEntry> entries{{5, 0, 5, 4}, {0}, {9, 0, 9, 1}, {2, 0, 2, 1}, {1, 0, 1, 0}};
    VRKPacket whole = KnownSpellsMessage(33, 80, entries);
    HandleKnownSpellsMessage(whole);
    std::vector<uint16_t> ids;
    const spellbook::SpellPages pages = V3_SpellDlg::GetInstance().Pages();  // a copy: keep it alive
    for (const spellbook::SpellInfo& s : pages.Spells()) ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{2, 9, 5, 1}));
    EXPECT_EQ(VRKPlayer::Instance().m_mana, 33u);
    EXPECT_EQ(VRKPlayer::Instance().m_manaMax, 80u);

    const std::vector<uint8_t> bytes = SpellBookBytes(KnownSpellsMessage(1, 2, {{7, 0, 0, 3}}));
    VRKPacket cut(bytes.data(), bytes.size() - 1);
    EXPECT_THROW(HandleKnownSpellsMessage(cut), VRKPacketException);
    EXPECT_EQ(V3_SpellDlg::GetInstance().Pages().Spells().size(), 4u);
    EXPECT_EQ(VRKPlayer::Instance().m_mana, 33u);
}

TEST_F(KnownSpellsHandlerTest, TheRequestAsksForTheListInMode1) {
    V3_SpellDlg::GetInstance().RequestSpells();
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent().back(), (nettest::Sent{62, {1}}));
}
