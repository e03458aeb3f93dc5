// Sprite3D: its life cycle, the exact frame names and palette lookups of each loader in load
// order, and the box each loader measures.
#include <gtest/gtest.h>

#include <functional>

#include "AnimatedSpriteTestSupport.h"
#include "sprites/Spell.h"

namespace {
const char* const kDirs[5] = {"000", "045", "090", "135", "180"};

// Names of a directional family in frame-major order.
std::vector<std::string> Directed(const std::string& base, const std::string& infix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        for (const char* d : kDirs) out.push_back(base + infix + d + "-" + char('a' + i));
    return out;
}
std::vector<std::string> Corpse(const std::string& base, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(base + "C-" + char('a' + i));
    return out;
}
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class ClockScope {
public:
    ClockScope() { BasicSprite::SetClock(&clock); }
    ~ClockScope() { BasicSprite::SetClock(nullptr); }
    ManualClock clock{1000};
};
}  // namespace

TEST(Sprite3DLife, FreshUnloadAndIdleTest) {
    ClockScope time;
    Sprite3D s;
    EXPECT_EQ(s.m_standAttackPose, -1);
    EXPECT_EQ(s.m_standMovePose, -1);
    EXPECT_EQ(s.m_loaded, 0);
    EXPECT_EQ(s.m_lastUsed, 1000u);
    for (int d = 0; d < kSlotCount; ++d) EXPECT_EQ(s.m_walkFrames[d], nullptr);
    EXPECT_EQ(s.m_corpseFrames, nullptr);
    s.Unload();
    s.Unload();
    EXPECT_EQ(s.m_loaded, 0);
    EXPECT_EQ(s.GetFrameHeight(), 0);  // nothing loaded: no frame to measure

    // Idle for exactly the threshold counts as used; one more millisecond does not.
    time.clock.Set(1000 + 3600000);
    EXPECT_FALSE(s.IsUnusedFor(3600000));
    EXPECT_EQ(s.m_lastUsed, 1000u);
    time.clock.Advance(1);
    EXPECT_TRUE(s.IsUnusedFor(3600000));
    EXPECT_EQ(s.m_lastUsed, 0xFFFFFFFFu);
    // From 0xFFFFFFFF the test measures now + 1.
    time.clock.Set(5);
    EXPECT_FALSE(s.IsUnusedFor(6));
    EXPECT_TRUE(s.IsUnusedFor(5));

    // Across the wrap of the millisecond counter the true elapsed time counts.
    time.clock.Set(0xFFFFFF00u);
    s.GetFrameHeight();  // a query stamps the last use
    time.clock.Set(0x1'0000'0100ull);
    EXPECT_FALSE(s.IsUnusedFor(0x200));
    EXPECT_TRUE(s.IsUnusedFor(0x1FF));
}

TEST(Sprite3DLife, UnsupportedOperationsDoNothingAndDoNotEndTheClient) {
    LogCapture log;
    Sprite3D s;
    Spell spell;
    const uint64_t before = BasicSprite::UnsupportedCalls();
    s.LoadFrames(3, "X", 1);
    s.LoadFramesWithMask(3, "X", "Y", 1);
    s.LoadAppearance(nullptr);
    spell.LoadWalkSet(3, "X", 1);
    spell.DrawAttack(2, 0, 0, 0, nullptr, 0, 0, nullptr, 0, nullptr, nullptr);
    spell.DrawCorpse(0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr);
    EXPECT_EQ(BasicSprite::UnsupportedCalls() - before, 6u);
    EXPECT_EQ(s.m_loaded, 0);
    EXPECT_EQ(spell.m_loaded, 0);
    EXPECT_EQ(s.m_walkFrames[0], nullptr);
    BasicSprite base;
    EXPECT_EQ(base.GetFrameHeight(), 0);
    EXPECT_FALSE(base.IsUnusedFor(0));
#ifndef NDEBUG
    EXPECT_TRUE(log.Contains("LoadFrames called on a sprite that does not support it"));
#endif
}

// ---- frame names -------------------------------------------------------------------------------

class Sprite3DLoad : public ::testing::Test {
protected:
    SpriteDatabaseFixture db{{}};
    LogCapture log;  // every frame here stands in by "Black Tile" and logs
};

TEST_F(Sprite3DLoad, WalkSetLoadsFrameMajor) {
    FrameRecorder rec;
    Sprite3D s;
    s.LoadWalkSet(11, "Lightning", 1);
    EXPECT_EQ(rec.names, Directed("Lightning", "", 11));
    ASSERT_EQ(rec.names.size(), 55u);
    EXPECT_EQ(rec.names[4], "Lightning180-a");
    EXPECT_EQ(rec.names[5], "Lightning000-b");
    EXPECT_EQ(rec.names.back(), "Lightning180-k");
    EXPECT_TRUE(rec.keys.empty());
    EXPECT_EQ(s.m_kind, 2);
    EXPECT_EQ(s.m_walkFrameCount, 11);
    EXPECT_EQ(s.m_standAttackPose, 0);
    EXPECT_EQ(s.m_standMovePose, 0);
    EXPECT_EQ(s.m_walkFrames[Slot135][10].GetName(), "Black Tile");
    EXPECT_TRUE(log.Contains("SPRITE ERROR1 [ Lightning135-k ]"));
}

TEST_F(Sprite3DLoad, UndirectedSetNumbersItsFrames) {
    FrameRecorder rec;
    Sprite3D s;
    s.LoadUndirectedSet(23, 35, 26, "Slime", 3);
    std::vector<std::string> expected = Corpse("Slime", 26);
    char buf[16];
    for (int n = 1; n <= 23; ++n) snprintf(buf, sizeof buf, "Slime%03d", n), expected.push_back(buf);
    for (int n = 1; n <= 35; ++n) snprintf(buf, sizeof buf, "Slimea%02d", n), expected.push_back(buf);
    EXPECT_EQ(rec.names, expected);
    EXPECT_EQ(rec.names[25], "SlimeC-z");
    EXPECT_EQ(rec.names[26 + 9], "Slime010");
    EXPECT_EQ(rec.names[26 + 23 + 9], "Slimea10");
    EXPECT_EQ(s.m_walkFrames[Slot045], nullptr);
    EXPECT_NE(s.m_attackFrames[Slot000], nullptr);
    EXPECT_EQ(s.m_attackFrameCount, 35);

    FrameRecorder big;
    Sprite3D t;
    t.LoadUndirectedSet(105, 0, 0, "Slime", 1);
    EXPECT_EQ(big.names[99], "Slime100");
    EXPECT_EQ(big.names[104], "Slime105");
}

TEST_F(Sprite3DLoad, WalkCorpseSetWithStandingMoves) {
    FrameRecorder rec;
    Sprite3D s;
    s.LoadWalkCorpseSet(1, 15, 1, "Dragon", 3, -1, 1);
    EXPECT_EQ(rec.names, Join({Corpse("Dragon", 1), Directed("Dragon", "", 1), Directed("Dragon", "StMov", 15)}));
    EXPECT_EQ(s.m_kind, 0);  // 3 never outlasts a load
    EXPECT_EQ(s.m_standMoveFrameCount, 15);
    EXPECT_NE(s.m_standMoveFrames[Slot180], nullptr);

    Sprite3D plain;
    FrameRecorder rec2;
    plain.LoadWalkCorpseSet(2, 15, 0, "Horse", 1, 0, 1);
    EXPECT_EQ(rec2.names, Directed("Horse", "", 2));  // pose 0: no standing-move family
    EXPECT_EQ(plain.m_kind, 1);
    EXPECT_NE(plain.m_corpseFrames, nullptr);  // an empty corpse array
    for (auto* a : plain.m_standMoveFrames) EXPECT_EQ(a, nullptr);

    Sprite3D pose255;
    pose255.LoadWalkCorpseSet(1, 2, 0, "Cleric", 0, 255, 1);
    EXPECT_EQ(pose255.m_standMovePose, -1);
    EXPECT_NE(pose255.m_standMoveFrames[Slot000], nullptr);
}

TEST_F(Sprite3DLoad, AttackSetLoadsFamiliesWithTheirPalettes) {
    FrameRecorder rec;
    Sprite3D s;
    s.LoadAttackSet(12, 9, 0, 0, 15, "Goblin", 0, 0, 0, 1);
    EXPECT_EQ(rec.names, Join({Corpse("Goblin", 15), Directed("Goblin", "", 12), Directed("Goblin", "A", 9)}));
    EXPECT_EQ(rec.keys, (std::vector<std::string>{"GoblinC", "Goblin", "GoblinA", "GoblinStAtt", "GoblinStMov"}));
    for (const uint8_t* p : rec.palettes) EXPECT_NE(p, nullptr);
    EXPECT_EQ(s.m_attack2FrameCount, 0);
    for (auto* a : s.m_attack2Frames) EXPECT_EQ(a, nullptr);
    for (auto* a : s.m_standAttackFrames) EXPECT_EQ(a, nullptr);
    EXPECT_EQ(s.m_walkFrames[Slot090][11].GetName(), "Black Tile");

    // Kind 3: the attack frames come under the walking names, with the attack family's palette.
    FrameRecorder spider;
    Sprite3D sp;
    sp.LoadAttackSet(6, 6, 0, 0, 13, "Spider", 3, 0, 0, 1);
    EXPECT_EQ(spider.names, Join({Corpse("Spider", 13), Directed("Spider", "", 6), Directed("Spider", "", 6)}));
    EXPECT_EQ(spider.names[13 + 30 + 12], "Spider090-c");
    EXPECT_EQ(sp.m_kind, 0);

    // No attack frames: empty arrays, the "A" palette still looked up. Standing attack -1 with 0.
    FrameRecorder none;
    Sprite3D n;
    n.LoadAttackSet(1, 0, 0, 4, 0, "Imp", 2, -1, -1, 5);
    EXPECT_EQ(none.names, Join({Directed("Imp", "", 1), Directed("Imp", "StMov", 4)}));
    EXPECT_EQ(none.keys.size(), 5u);
    for (int v : none.variants) EXPECT_EQ(v, 5);
    EXPECT_NE(n.m_attackFrames[Slot000], nullptr);
    EXPECT_NE(n.m_standAttackFrames[Slot180], nullptr);
    EXPECT_EQ(n.m_corpseFrames, nullptr);
    EXPECT_EQ(n.m_kind, 2);
}

TEST_F(Sprite3DLoad, TwoAttackSetAndFramePaletteSet) {
    FrameRecorder rec;
    Sprite3D s;
    s.LoadTwoAttackSet(13, 9, 0, 0, 0, 9, "PupPlateGloveL", 0, 0, 0, 2);
    EXPECT_EQ(rec.names, Join({Directed("PupPlateGloveL", "", 13), Directed("PupPlateGloveL", "A", 9),
                               Directed("PupPlateGloveL", "B", 9)}));
    EXPECT_EQ(rec.names.size(), 155u);
    EXPECT_EQ(rec.keys, (std::vector<std::string>{"PupPlateGloveLC", "PupPlateGloveL", "PupPlateGloveLA",
                                                  "PupPlateGloveLB", "PupPlateGloveLStAtt", "PupPlateGloveLStMov"}));
    EXPECT_EQ(s.m_corpseFrames, nullptr);
    EXPECT_EQ(s.m_attack2FrameCount, 9);

    FrameRecorder bow;
    Sprite3D b;
    b.LoadTwoAttackSet(13, 0, 0, 0, 0, 9, "PupBow", 3, 0, 0, 1);
    EXPECT_EQ(bow.names, Join({Directed("PupBow", "", 13), Directed("PupBow", "", 9)}));
    EXPECT_EQ(b.m_attackFrames[Slot000], nullptr);  // this set makes no array for a count of 0

    FrameRecorder own;
    Sprite3D d;
    d.LoadAttackSetFramePalettes(12, 9, 0, 0, 11, "DG", 0, 0, 0, 1);
    EXPECT_EQ(own.names, Join({Corpse("DG", 11), Directed("DG", "", 12), Directed("DG", "A", 9)}));
    EXPECT_TRUE(own.keys.empty());
    for (const uint8_t* p : own.palettes) EXPECT_EQ(p, nullptr);

    FrameRecorder cupid;
    Sprite3D c;
    c.LoadAttackSetFramePalettes(27, 0, 0, 0, 0, "KWS_Cupidon", 0, 0, 0, 1);
    EXPECT_EQ(cupid.names[125], "KWS_Cupidon000-z");
    EXPECT_EQ(cupid.names[130], "KWS_Cupidon000-{");
}

TEST_F(Sprite3DLoad, OneLoadPerLoadedStateAndReloadAfterUnload) {
    ClockScope time;
    FrameRecorder rec;
    Sprite3D s;
    s.LoadAttackSet(2, 1, 0, 0, 1, "Goblin", 0, 0, 0, 1);
    const size_t loads = rec.names.size();
    const uint32_t stamp = s.m_lastUsed;
    const int left = s.m_boxLeft;
    time.clock.Advance(50);
    s.LoadWalkSet(5, "Other", 1);
    s.LoadAttackSet(9, 9, 0, 0, 9, "Other", 0, 0, 0, 1);
    EXPECT_EQ(rec.names.size(), loads);
    EXPECT_EQ(s.m_lastUsed, stamp);
    EXPECT_EQ(s.m_walkFrameCount, 2);

    s.Unload();
    for (auto* a : s.m_walkFrames) EXPECT_EQ(a, nullptr);
    EXPECT_EQ(s.m_walkFrameCount, 2);  // counts are kept
    s.LoadWalkSet(3, "Bolt", 1);
    EXPECT_EQ(rec.names.size(), loads + 15);
    EXPECT_EQ(s.m_lastUsed, stamp + 50);
    EXPECT_EQ(s.m_walkFrames[Slot000][2].GetName(), "Black Tile");
    (void)left;
}

// ---- boxes ---------------------------------------------------------------------------------------

struct BoxCase {
    const char* what;
    std::vector<spritewriter::SpriteSpec> sprites;
    spritewriter::SpriteSpec blackTile;
    std::function<void(BasicSprite&)> load;
    int left, top, width, height;
};

class Boxes : public ::testing::TestWithParam<int> {};

std::vector<BoxCase> BoxCases() {
    using spritewriter::SpriteSpec;
    auto walk1 = [](BasicSprite& s) { s.LoadWalkSet(1, "T", 1); };
    auto attack = [](BasicSprite& s) { s.LoadAttackSet(1, 1, 0, 0, 0, "T", 0, 0, 0, 1); };
    auto two = [](BasicSprite& s) { s.LoadTwoAttackSet(1, 1, 0, 0, 0, 1, "T", 0, 0, 0, 1); };
    auto own = [](BasicSprite& s) { s.LoadAttackSetFramePalettes(1, 1, 0, 0, 0, "T", 0, 0, 0, 1); };
    return {
        // Form A: the odd sum -81 lowers the left edge; all frames lie left of 0.
        {"walk, odd sum",
         {BoxSpec("T000-a", -20, -61, 4, 20)},
         BoxSpec("Black Tile", -15, -61, 4, 20),
         walk1,
         -21,
         -61,
         21,
         61},
        {"walk, even sum", {}, BoxSpec("Black Tile", 4, 6, 10, 10), walk1, 4, 6, 10, 10},
        {"walk, negative odd sum", {}, BoxSpec("Black Tile", -3, 0, 10, 5), walk1, -4, 0, 11, 5},
        // Form B: left ends even, top odd; the box reaches (0, 0).
        {"two-attack, offsets -20 -40", {}, BoxSpec("Black Tile", -20, -40, 41, 60), two, -20, -41, 41, 61},
        {"two-attack, offsets 5 3", {}, BoxSpec("Black Tile", 5, 3, 10, 10), two, 0, -1, 15, 14},
        {"two-attack, left -21", {}, BoxSpec("Black Tile", -21, -5, 30, 30), two, -22, -5, 31, 30},
        {"attack, offsets -33 -70", {}, BoxSpec("Black Tile", -33, -70, 66, 80), attack, -34, -71, 67, 81},
        {"attack, offsets 4 6", {}, BoxSpec("Black Tile", 4, 6, 20, 10), attack, 0, -1, 24, 17},
        {"attack, top -9 stays", {}, BoxSpec("Black Tile", 0, -9, 2, 20), attack, 0, -9, 2, 20},
        {"frame palettes, offsets -31 -80", {}, BoxSpec("Black Tile", -31, -80, 64, 90), own, -32, -81, 65, 91},
        // Corpse frames never enter the box.
        {"walk-corpse, large corpse",
         {BoxSpec("TC-a", -500, -500, 900, 900)},
         BoxSpec("Black Tile", -10, -20, 20, 40),
         [](BasicSprite& s) { s.LoadWalkCorpseSet(1, 0, 1, "T", 0, 0, 1); },
         -10,
         -20,
         20,
         40},
        {"attack, large corpse",
         {BoxSpec("TC-a", -500, -500, 900, 900)},
         BoxSpec("Black Tile", -10, -20, 20, 40),
         [](BasicSprite& s) { s.LoadAttackSet(1, 1, 0, 0, 1, "T", 0, 0, 0, 1); },
         -10,
         -21,
         20,
         41},
        // Standing-move frames widen the same box.
        {"walk-corpse, standing moves",
         {BoxSpec("TStMov090-b", -40, -70, 100, 100)},
         BoxSpec("Black Tile", -10, -20, 20, 40),
         [](BasicSprite& s) { s.LoadWalkCorpseSet(1, 2, 0, "T", 0, -1, 1); },
         -40,
         -70,
         100,
         100},
        // Spell: from (0, 0), no parity.
        {"spell, offsets 5 7",
         {},
         BoxSpec("Black Tile", 5, 7, 20, 30),
         [](BasicSprite& s) { s.LoadFrames(1, "S-", 1); },
         0,
         0,
         25,
         37},
        {"spell, offsets -10 -4",
         {},
         BoxSpec("Black Tile", -10, -4, 20, 30),
         [](BasicSprite& s) { s.LoadFrames(1, "S-", 1); },
         -10,
         -4,
         20,
         30},
        {"spell with larger masks",
         {BoxSpec("S-a", -10, -4, 20, 30), BoxSpec("M-a", -90, -90, 300, 300)},
         BoxSpec("Black Tile", 0, 0, 1, 1),
         [](BasicSprite& s) { s.LoadFramesWithMask(1, "S-", "M-", 1); },
         -10,
         -4,
         20,
         30},
    };
}

TEST_P(Boxes, LoaderMeasuresItsBox) {
    const BoxCase c = BoxCases()[size_t(GetParam())];
    SCOPED_TRACE(c.what);
    SpriteDatabaseFixture db(c.sprites, c.blackTile);
    LogCapture log;
    std::unique_ptr<BasicSprite> s;
    if (std::string(c.what).rfind("spell", 0) == 0)
        s = std::make_unique<Spell>();
    else
        s = std::make_unique<Sprite3D>();
    c.load(*s);
    EXPECT_EQ(s->m_boxLeft, c.left);
    EXPECT_EQ(s->m_boxTop, c.top);
    EXPECT_EQ(s->m_boxWidth, c.width);
    EXPECT_EQ(s->m_boxHeight, c.height);
    EXPECT_EQ(s->m_hasType, 1);
    EXPECT_EQ(s->m_transparentIndex, 7);
    // After an unload the same load gives the same box.
    s->Unload();
    c.load(*s);
    EXPECT_EQ(s->m_boxLeft, c.left);
    EXPECT_EQ(s->m_boxTop, c.top);
    EXPECT_EQ(s->m_boxWidth, c.width);
    EXPECT_EQ(s->m_boxHeight, c.height);
}

INSTANTIATE_TEST_SUITE_P(AllForms, Boxes, ::testing::Range(0, int(BoxCases().size())));
