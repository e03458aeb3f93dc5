// Sprite3D drawing: which frame a draw shows (family, direction, number), its flags, marking
// colour and mask; corpse mirroring per cell; frame bounds; Spell names, draws and limits.
#include <gtest/gtest.h>

#include "AnimatedSpriteTestSupport.h"
#include "sprites/Spell.h"

namespace {
struct Subject : SpriteSubject {
    uint8_t marker = 0;
    bool alt = false;
    uint8_t GetVariantMarker() const override { return marker; }
    bool HasAltStance() const override { return alt; }
};

// Every family in all five directions: walking 4, attack 3, second attack 2, standing attack 2,
// standing move 3, corpse 2.
void Fill(Sprite3D& s, int walk, int attack, int attack2, int standAttack, int standMove, int corpse) {
    for (int d = 0; d < kSlotCount; ++d) {
        s.m_walkFrames[d] = new CV2Sprite[size_t(walk)];
        if (attack) s.m_attackFrames[d] = new CV2Sprite[size_t(attack)];
        if (attack2) s.m_attack2Frames[d] = new CV2Sprite[size_t(attack2)];
        if (standAttack) s.m_standAttackFrames[d] = new CV2Sprite[size_t(standAttack)];
        if (standMove) s.m_standMoveFrames[d] = new CV2Sprite[size_t(standMove)];
    }
    if (corpse) s.m_corpseFrames = new CV2Sprite[size_t(corpse)];
    s.m_walkFrameCount = uint8_t(walk);
    s.m_attackFrameCount = uint8_t(attack);
    s.m_attack2FrameCount = uint8_t(attack2);
    s.m_standAttackFrameCount = uint8_t(standAttack);
    s.m_standMoveFrameCount = uint8_t(standMove);
    s.m_corpseFrameCount = uint8_t(corpse);
    s.m_loaded = 1;
}

CV2Sprite* FrameOf(const Sprite3D& s, char family, int slot, int index) {
    switch (family) {
        case 'W': return &s.m_walkFrames[slot][index];
        case 'A': return &s.m_attackFrames[slot][index];
        case 'B': return &s.m_attack2Frames[slot][index];
        case 'S': return &s.m_standAttackFrames[slot][index];
        case 'M': return &s.m_standMoveFrames[slot][index];
    }
    return nullptr;
}

struct DrawRow {
    uint8_t action;
    int direction, frame, standAttackPose, standMovePose;
    bool alt;
    uint8_t marker, mark, markValue;
    char family;  // '-' nothing drawn
    int slot, index;
    uint32_t flags, colour;
    bool mask;
};
}  // namespace

TEST(Sprite3DDraw, SelectionTable) {
    HeadlessDisplay display;  // RGB565: red 0xF800, green 0x07E0
    Sprite3D s, companion;
    Fill(s, 4, 3, 2, 2, 3, 2);
    Fill(companion, 2, 0, 0, 0, 0, 0);
    const DrawRow rows[] = {
        // moving: direction table and mirroring, frame wrap, range checks
        {2, 2, 1, 0, 0, false, 0, 0, 0, 'W', Slot000, 1, 0, 0, true},
        {2, 1, 1, 0, 0, false, 0, 0, 0, 'W', Slot045, 1, 0, 0, true},
        {2, 3, 1, 0, 0, false, 0, 0, 0, 'W', Slot045, 1, DrawMirrored, 0, true},
        {2, 4, 1, 0, 0, false, 0, 0, 0, 'W', Slot090, 1, 0, 0, true},
        {2, 6, 1, 0, 0, false, 0, 0, 0, 'W', Slot090, 1, DrawMirrored, 0, true},
        {2, 7, 3, 0, 0, false, 0, 0, 0, 'W', Slot135, 3, 0, 0, false},
        {2, 8, 2, 0, 0, false, 0, 0, 0, 'W', Slot180, 2, 0, 0, false},
        {2, 9, 2, 0, 0, false, 0, 0, 0, 'W', Slot135, 2, DrawMirrored, 0, false},
        {2, 5, 1, 0, 0, false, 0, 0, 0, '-', 0, 0, 0, 0, false},
        {2, 0, 1, 0, 0, false, 0, 0, 0, '-', 0, 0, 0, 0, false},
        {2, 10, 1, 0, 0, false, 0, 0, 0, '-', 0, 0, 0, 0, false},
        {2, -3, 1, 0, 0, false, 0, 0, 0, '-', 0, 0, 0, 0, false},
        {2, 2, 4, 0, 0, false, 0, 0, 0, 'W', Slot000, 0, 0, 0, true},
        {2, 2, -1, 0, 0, false, 0, 0, 0, '-', 0, 0, 0, 0, false},
        // standing: the pose frame of the walking family, or the standing-move family
        {1, 2, 3, 0, 0, false, 0, 0, 0, 'W', Slot000, 0, 0, 0, true},
        {1, 4, 3, 0, 2, false, 0, 0, 0, 'W', Slot090, 2, 0, 0, false},
        {1, 6, 2, 0, -1, false, 0, 0, 0, 'M', Slot090, 2, DrawMirrored, 0, false},
        {1, 6, 3, 0, -1, false, 0, 0, 0, 'M', Slot090, 0, DrawMirrored, 0, false},
        {1, 2, 0, 0, 4, false, 0, 0, 0, '-', 0, 0, 0, 0, false},
        {1, 2, 0, 0, -2, false, 0, 0, 0, '-', 0, 0, 0, 0, false},
        // combat stance: the pose frame of the attack family (second attack with the alternate
        // stance), or the standing-attack family
        {3, 2, 3, 1, 0, false, 0, 0, 0, 'A', Slot000, 1, 0, 0, false},
        {4, 9, 0, 1, 0, false, 0, 0, 0, 'A', Slot135, 1, DrawMirrored, 0, false},
        {4, 9, 0, 1, 0, true, 0, 0, 0, 'B', Slot135, 1, DrawMirrored, 0, false},
        {3, 8, 1, -1, 0, false, 0, 0, 0, 'S', Slot180, 1, 0, 0, false},
        {3, 8, 2, -1, 0, false, 0, 0, 0, 'S', Slot180, 0, 0, 0, false},
        {3, 2, 0, 2, 0, true, 0, 0, 0, '-', 0, 0, 0, 0, false},
        {3, 2, 0, 3, 0, false, 0, 0, 0, '-', 0, 0, 0, 0, false},
        // marking
        {2, 2, 0, 0, 0, false, 0, 1, 0, 'W', Slot000, 0, DrawOutline, 0xF800, true},
        {2, 2, 0, 0, 0, false, 0, 1, 25, 'W', Slot000, 0, DrawOutline, 0xFBE0, true},
        {2, 2, 0, 0, 0, false, 0, 1, 200, 'W', Slot000, 0, DrawOutline, 0x07E0, true},
        {2, 2, 0, 0, 0, false, 0, 1, 150, 'W', Slot000, 0, DrawOutline, 0x00FF9696, true},
        {2, 3, 0, 0, 0, false, 1, 0, 77, 'W', Slot045, 0, DrawMirrored | DrawOutlineOnly, 0, true},
        {2, 2, 0, 0, 0, false, 1, 1, 50, 'W', Slot000, 0, DrawOutline | DrawOutlineOnly, 0xFFE0, true},
    };
    for (const DrawRow& r : rows) {
        SCOPED_TRACE(::testing::Message() << "action " << int(r.action) << " direction " << r.direction << " frame "
                                          << r.frame << " poses " << r.standAttackPose << "/" << r.standMovePose
                                          << " alt " << r.alt << " mark " << int(r.mark) << "/" << int(r.markValue));
        s.m_standAttackPose = int8_t(r.standAttackPose);
        s.m_standMovePose = int8_t(r.standMovePose);
        Subject object;
        object.alt = r.alt;
        object.marker = r.marker;
        const SpriteDrawChoice c =
            s.ChooseDraw(r.direction, r.frame, r.action, r.mark, r.markValue, &object, &companion);
        if (r.family == '-') {
            EXPECT_EQ(c.frame, nullptr);
            continue;
        }
        EXPECT_EQ(c.frame, FrameOf(s, r.family, r.slot, r.index));
        EXPECT_EQ(c.flags, r.flags);
        EXPECT_EQ(c.colour, r.colour);
        EXPECT_EQ(c.mask, r.mask ? FrameOf(companion, r.family, r.slot, r.index) : nullptr);
    }

    // Without attack frames the combat stance falls through to the walking rule.
    Sprite3D noAttack;
    Fill(noAttack, 4, 0, 0, 0, 0, 0);
    noAttack.m_standAttackPose = 1;
    EXPECT_EQ(noAttack.ChooseDraw(2, 3, 3, 0, 0, nullptr, nullptr).frame, &noAttack.m_walkFrames[Slot000][3]);
}

TEST(Sprite3DDraw, AttackDrawsAndSpritesWithoutDirections) {
    HeadlessDisplay display;
    Sprite3D s, companion;
    Fill(s, 4, 3, 2, 0, 0, 2);
    Fill(companion, 1, 3, 0, 0, 0, 1);
    SpriteDrawChoice c = s.ChooseAttack(false, 3, 2, 0, 0, nullptr, &companion);
    EXPECT_EQ(c.frame, &s.m_attackFrames[Slot045][2]);
    EXPECT_EQ(c.flags, uint32_t(DrawMirrored));
    EXPECT_EQ(c.mask, &companion.m_attackFrames[Slot045][2]);
    EXPECT_EQ(s.ChooseAttack(false, 3, 3, 0, 0, nullptr, nullptr).frame, nullptr);
    EXPECT_EQ(s.ChooseAttack(false, 5, 0, 0, 0, nullptr, nullptr).frame, nullptr);
    c = s.ChooseAttack(true, 8, 1, 1, 150, nullptr, &companion);
    EXPECT_EQ(c.frame, &s.m_attack2Frames[Slot180][1]);
    EXPECT_EQ(c.colour, 0x00FF9696u);
    EXPECT_EQ(c.mask, nullptr);  // the companion has no second attack family
    // The attack draws take the mark value unclamped.
    c = s.ChooseAttack(false, 2, 0, 1, 200, nullptr, nullptr);
    EXPECT_EQ(c.colour, Sprite3D::MarkColour(200, 0xF800, 0x07E0));
    EXPECT_NE(c.colour, 0x07E0u);
    // A direction without its second-attack array draws the attack array of that direction.
    delete[] s.m_attack2Frames[Slot090];
    s.m_attack2Frames[Slot090] = nullptr;
    EXPECT_EQ(s.ChooseAttack(true, 6, 1, 0, 0, nullptr, nullptr).frame, &s.m_attackFrames[Slot090][1]);
    s.m_attack2FrameCount = 0;
    EXPECT_EQ(s.ChooseAttack(true, 2, 0, 0, 0, nullptr, nullptr).frame, nullptr);

    // Without directions: the 000 sequences, never mirrored, no mask, frames range-checked.
    Sprite3D u;
    Fill(u, 3, 2, 0, 0, 0, 0);
    delete[] u.m_walkFrames[Slot045];
    u.m_walkFrames[Slot045] = nullptr;
    c = u.ChooseDraw(6, 2, 1, 0, 0, nullptr, &companion);
    EXPECT_EQ(c.frame, &u.m_walkFrames[Slot000][2]);
    EXPECT_EQ(c.flags, 0u);
    EXPECT_EQ(c.mask, nullptr);
    EXPECT_EQ(u.ChooseDraw(2, 3, 2, 0, 0, nullptr, nullptr).frame, nullptr);
    EXPECT_EQ(u.ChooseAttack(false, 9, 1, 0, 0, nullptr, nullptr).frame, &u.m_attackFrames[Slot000][1]);
    EXPECT_EQ(u.ChooseAttack(false, 9, 1, 0, 0, nullptr, nullptr).flags, 0u);
}

TEST(Sprite3DDraw, MarkingColours) {
    const std::pair<int, uint32_t> cases[] = {{0, 0xF800},  {25, 0xFBE0},  {50, 0xFFE0},     {51, 0xF7E0},
                                              {75, 0x7FE0}, {100, 0x07E0}, {150, 0x00FF9696}};
    for (auto [value, colour] : cases) EXPECT_EQ(Sprite3D::MarkColour(uint8_t(value), 0xF800, 0x07E0), colour) << value;
}

TEST(Sprite3DDraw, CorpseMirroringIsStablePerCell) {
    const std::tuple<int, int, bool> cells[] = {{0, 0, false},   {1, 0, false}, {10, 20, false},
                                                {20, 10, false}, {0, 2, true},  {1, 1, true}};
    for (auto [x, y, mirrored] : cells) {
        EXPECT_EQ(Sprite3D::CorpseMirrored(x, y), mirrored) << x << "," << y;
        EXPECT_EQ(Sprite3D::CorpseMirrored(x, y), mirrored) << x << "," << y;
    }
    Sprite3D s, companion;
    Fill(s, 1, 0, 0, 0, 0, 2);
    Fill(companion, 1, 0, 0, 0, 0, 1);
    SpriteDrawChoice c = s.ChooseCorpse(0, 1, 1, &companion);
    EXPECT_EQ(c.frame, &s.m_corpseFrames[0]);
    EXPECT_EQ(c.flags, uint32_t(DrawMirrored));
    EXPECT_EQ(c.mask, &companion.m_corpseFrames[0]);
    c = s.ChooseCorpse(1, 0, 0, &companion);
    EXPECT_EQ(c.frame, &s.m_corpseFrames[1]);
    EXPECT_EQ(c.flags, 0u);
    EXPECT_EQ(c.mask, nullptr);
    EXPECT_EQ(s.ChooseCorpse(2, 0, 0, nullptr).frame, nullptr);
    EXPECT_EQ(s.ChooseCorpse(-1, 0, 0, nullptr).frame, nullptr);
}

TEST(Sprite3DDraw, FrameBoundsAndDrawingFromTheDatabase) {
    SpriteDatabaseFixture db({BoxSpec("B000-a", -8, -30, 16, 32), BoxSpec("B045-a", -6, -28, 12, 30),
                              BoxSpec("B090-a", -4, -26, 10, 28), BoxSpec("B135-a", -2, -24, 8, 26),
                              BoxSpec("B180-a", 0, -22, 6, 24), BoxSpec("U001", 3, 4, 5, 6)});
    Sprite3D s;
    s.LoadWalkSet(1, "B", 1);
    EXPECT_EQ(s.GetFrameHeight(), 32);
    FrameBounds b = s.GetFrameBounds(3, 0, 2);
    EXPECT_EQ(b.width, 12);
    EXPECT_EQ(b.height, 30);
    EXPECT_EQ(b.offsetX, 6 - 12);  // the mirrored offsets of the 045 frame
    EXPECT_EQ(b.offsetY, -28);
    b = s.GetFrameBounds(1, 0, 2);
    EXPECT_EQ(b.offsetX, -6);
    b = s.GetFrameBounds(5, 7, 2);  // unknown direction: walking frame 0 of 000, mirrored offsets
    EXPECT_EQ(b.width, 16);
    EXPECT_EQ(b.offsetX, 8 - 16);

    Sprite3D u;
    u.LoadUndirectedSet(1, 0, 0, "U", 1);
    b = u.GetFrameBounds(2, 0, 1);
    EXPECT_EQ(b.width, 5);
    EXPECT_EQ(b.offsetX, -3 - 5);
    EXPECT_EQ(u.GetFrameBounds(2, 1, 1).width, 0);  // beyond the sequence

    // Drawing stamps the last use; the attack draws only when the sprite has attack frames.
    ManualClock clock(500);
    BasicSprite::SetClock(&clock);
    Subject object;
    RECT clip{0, 0, 64, 48};
    s.Draw(6, 0, 20, 20, 2, &clip, 1, 40, nullptr, 0, &object, nullptr);
    EXPECT_EQ(s.m_lastUsed, 500u);
    clock.Advance(10);
    s.DrawAttack(2, 0, 20, 20, &clip, 0, 0, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(s.m_lastUsed, 500u);
    s.DrawCorpse(0, 20, 20, &clip, nullptr, nullptr, nullptr, 0, 3, 4, nullptr, nullptr);
    EXPECT_EQ(s.m_lastUsed, 510u);
    BasicSprite::SetClock(nullptr);
}

TEST(SpellSprite, FrameNamesAndCounts) {
    const std::pair<int, const char*> names[] = {{0, "Freeze-a"},   {25, "Freeze-z"},   {26, "Freeze-2a"},
                                                 {52, "Freeze-3a"}, {155, "Freeze-6z"}, {156, "Freeze-"}};
    for (auto [i, n] : names) EXPECT_EQ(Spell::FrameName("Freeze-", i), n);

    SpriteDatabaseFixture db({BoxSpec("R-a", 0, 0, 4, 4), BoxSpec("M-a", 0, 0, 4, 4)});
    LogCapture log;
    FrameRecorder rec;
    Spell big;
    big.LoadFrames(300, "Freeze-", 1);
    EXPECT_EQ(big.m_walkFrameCount, 44);
    EXPECT_EQ(rec.names.size(), 44u);
    EXPECT_EQ(big.m_kind, 3);
    EXPECT_EQ(big.GetFrameHeight(), -20);
    const FrameBounds zero = big.GetFrameBounds(2, 0, 1);
    EXPECT_EQ(zero.width + zero.height + zero.offsetX + zero.offsetY, 0);

    Spell masked;
    rec.names.clear();
    masked.LoadFramesWithMask(2, "R-", "M-", 1);
    EXPECT_EQ(rec.names, (std::vector<std::string>{"R-a", "M-a", "R-b", "M-b"}));
    EXPECT_EQ(masked.FrameAt(1), &masked.m_frames[1]);
    EXPECT_EQ(masked.MaskAt(1), &masked.m_maskFrames[1]);
    EXPECT_EQ(masked.FrameAt(2), nullptr);
    EXPECT_EQ(big.MaskAt(0), nullptr);
    masked.LoadFrames(9, "Other-", 1);  // loaded: nothing changes
    EXPECT_EQ(masked.m_walkFrameCount, 2);
    masked.Unload();
    EXPECT_EQ(masked.m_frames, nullptr);
    EXPECT_EQ(masked.m_maskFrames, nullptr);
    EXPECT_EQ(masked.FrameAt(0), nullptr);

    ManualClock clock(77);
    BasicSprite::SetClock(&clock);
    Spell drawn;
    drawn.LoadFrames(1, "R-", 1);
    drawn.Draw(0, 0, 5, 5, 0, nullptr, 0, 0, nullptr, 0, nullptr, nullptr);
    drawn.Draw(0, 9, 5, 5, 0, nullptr, 0, 0, nullptr, 0, nullptr, nullptr);  // beyond the frames: nothing
    EXPECT_FALSE(drawn.IsUnusedFor(0));
    clock.Advance(1);
    EXPECT_TRUE(drawn.IsUnusedFor(0));
    BasicSprite::SetClock(nullptr);
}

TEST(SpellSprite, BoxOverTheLimitLeavesTheSpriteEmpty) {
    SpriteDatabaseFixture db({BoxSpec("Huge-a", -30000, 0, 60001, 2), BoxSpec("Tall-a", 0, 0, 2, 60001)});
    LogCapture log;
    for (const char* base : {"Huge-", "Tall-"}) {
        Spell s;
        s.LoadFrames(1, base, 1);
        EXPECT_EQ(s.m_loaded, 1);
        EXPECT_EQ(s.m_frames, nullptr);
        EXPECT_EQ(s.m_walkFrameCount, 0);
        EXPECT_EQ(s.m_boxWidth, 0);
        EXPECT_EQ(s.FrameAt(0), nullptr);
        s.Draw(0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, 0, nullptr, nullptr);
    }
    EXPECT_TRUE(log.Contains("SPELL BOX TOO LARGE [Huge-]"));
    EXPECT_TRUE(log.Contains("SPELL BOX TOO LARGE [Tall-]"));
    Spell fits;
    fits.LoadFrames(1, "Black Tile", 1);
    EXPECT_NE(fits.m_frames, nullptr);
}

TEST(Sprite3DDraw, DrawsTheChosenFrameOntoTheTarget) {
    HeadlessDisplay display(64, 48);
    spritewriter::SpriteSpec frame;
    frame.name = "Wolf090-a";
    frame.kind = 2;
    frame.width = 9;
    frame.height = 7;
    frame.offsetX = -4;
    frame.offsetY = -6;
    frame.mirroredOffsetX = -3;
    frame.mirroredOffsetY = -6;
    frame.type = 1;
    frame.image.resize(63);
    for (size_t i = 0; i < frame.image.size(); ++i) frame.image[i] = (i % 5 == 0) ? 0 : uint8_t(1 + i % 40);
    SpriteDatabaseFixture db({frame});
    LogCapture log;
    Sprite3D s;
    s.LoadWalkSet(1, "Wolf", 1);
    const RECT clip{0, 0, 64, 48};
    auto render = [&](auto draw) {
        OwnedSurface target(64, 48);
        WritePixels(target, Background(64, 48));
        draw(target.s);
        return ReadPixels(target);
    };
    // The sprite's draws give what the chosen frame gives when drawn with the chosen flags.
    for (int direction : {4, 6}) {
        for (uint8_t mark : {0, 1}) {
            const auto viaSprite = render(
                [&](DDrawSurface* t) { s.Draw(direction, 0, 20, 20, 2, &clip, mark, 30, t, 0, nullptr, nullptr); });
            const auto direct = render([&](DDrawSurface* t) {
                SpriteDrawParams p;
                p.clipRect = &clip;
                p.target = t;
                p.flags = (direction == 6 ? uint32_t{DrawMirrored} : 0u) | (mark ? uint32_t{DrawOutline} : 0u);
                p.outlineColor = mark ? Sprite3D::MarkColour(30, 0xF800, 0x07E0) : 0;
                s.m_walkFrames[Slot090][0].DrawEx(20, 20, &p, nullptr);
            });
            EXPECT_EQ(viaSprite, direct) << direction << " " << int(mark);
            EXPECT_NE(viaSprite, Background(64, 48));
        }
    }
    const auto plain = render([&](DDrawSurface* t) { s.Draw(4, 0, 20, 20, 2, &clip, 0, 0, t, 0, nullptr, nullptr); });
    const auto mirrored =
        render([&](DDrawSurface* t) { s.Draw(6, 0, 20, 20, 2, &clip, 0, 0, t, 0, nullptr, nullptr); });
    EXPECT_NE(plain, mirrored);
    const auto none = render([&](DDrawSurface* t) { s.Draw(5, 0, 20, 20, 2, &clip, 0, 0, t, 0, nullptr, nullptr); });
    EXPECT_EQ(none, Background(64, 48));
}
