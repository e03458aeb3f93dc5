// Setting up a new world object by its type: sound slots, pick box, label offset, walking speed,
// the values copied from its skin, the overlap test with the map and the relation colour.
#include <gtest/gtest.h>

#include "SkinFakes.h"
#include "sprites/Puppet.h"

using namespace skintest;

namespace {

// Slot ids in slot order (-1: empty).
std::vector<int> Slots(VRKObject& o) {
    std::vector<int> ids;
    for (const WorldSound& s : o.m_attackSounds) ids.push_back(CountingSounds::IdOf(s));
    for (const WorldSound& s : o.m_hitSounds) ids.push_back(CountingSounds::IdOf(s));
    ids.push_back(CountingSounds::IdOf(o.m_stateSound));
    for (const WorldSound& s : o.m_dyingSounds) ids.push_back(CountingSounds::IdOf(s));
    ids.push_back(CountingSounds::IdOf(o.m_attackCry));
    return ids;
}

// What the object list leaves before the set-up.
void Defaults(VRKObject& o, int32_t skin) {
    o.m_skinIndex = skin;
    o.m_moveDivisor = 2;
    o.m_extentUp = 0;
    o.m_extentDown = 0;
    o.m_extentLeft = 1;
    o.m_extentRight = 1;
    o.m_labelOffsetY = -20;
    o.m_dyingFrame = 255;
}

struct SetupCase {
    int type;
    int skin;
    std::vector<int> slots;  // slots 0..11
    std::vector<int> pick;   // above, below, left, right
    int label;
    int divisor;
};

class SetupRows : public ::testing::TestWithParam<SetupCase> {};

TEST_P(SetupRows, WritesTheRowOfTheType) {
    const SetupCase& c = GetParam();
    SkinFixture f;
    VRKObject o;
    Defaults(o, c.skin);
    f.list->SetupCreature(c.type, o);
    EXPECT_EQ(Slots(o), c.slots);
    EXPECT_EQ((std::vector<int>{o.m_extentUp, o.m_extentDown, o.m_extentLeft, o.m_extentRight}), c.pick);
    EXPECT_EQ(o.m_labelOffsetY, c.label);
    EXPECT_EQ(o.m_moveDivisor, c.divisor);
    EXPECT_EQ(f.list->SkinLoaded(c.skin), 1);
}

const std::vector<int> kNone(12, -1);

INSTANTIATE_TEST_SUITE_P(
    Types, SetupRows,
    ::testing::Values(
        // Atrocity's attack sound in the dying slots too.
        SetupCase{20035, 66, {49, 49, 49, -1, -1, 50, 50, 50, -1, 49, 49, -1}, {7, 2, 3, 1}, -75, 2},
        // Centaur: dying sound in the hit slots and hit sound in the dying slots; label left alone.
        SetupCase{20021, 30, {19, 19, 104, -1, -1, 94, 94, 94, -1, 95, 95, -1}, {8, 2, 3, 3}, -20, 2},
        // Pig: its hit sound also attacks.
        SetupCase{20031, 68, {62, 62, 62, -1, -1, 62, 62, 62, -1, 61, 61, -1}, {5, 2, 2, 1}, -75, 2},
        // One row, three columns; label left alone.
        SetupCase{20027, 37, {101, 101, 101, -1, -1, 102, 102, 102, -1, 100, 100, -1}, {0, 1, 1, 1}, -20, 2},
        SetupCase{20064, 116, kNone, {10, 2, 4, 3}, -75, 2}, SetupCase{20900, 231, kNone, {7, 2, 1, 0}, -75, 1},
        SetupCase{10011, 71, {4, 11, 12, 20, 126, 98, 99, 99, -1, 96, 97, -1}, {7, 2, 1, 0}, -75, 1},
        SetupCase{10012, 71, {4, 11, 12, 20, 126, 53, 54, 54, -1, 51, 52, -1}, {7, 2, 1, 0}, -75, 1},
        SetupCase{20012, 10, {4, 18, 12, -1, -1, 39, 39, 39, -1, 38, 38, 7}, {6, 2, 2, 1}, -75, 2},
        SetupCase{10005, 13, {-1, -1, -1, -1, -1, 98, 99, 99, -1, 96, 97, -1}, {7, 2, 1, 1}, -75, 2},
        // The range default (the Demon set) for a listed type of its own range.
        SetupCase{20131, 221, {28, 28, 28, -1, -1, 29, 29, 29, -1, 27, 27, -1}, {10, 2, 4, 3}, -95, 2},
        // Dying forms: empty pick box, nothing else from a row.
        SetupCase{15000, 2, kNone, {0, 0, 0, 0}, -20, 2}, SetupCase{25000, 2, kNone, {0, 0, 0, 0}, -20, 2},
        // No row: nothing in this step.
        SetupCase{20000, 0, kNone, {0, 0, 1, 1}, -20, 2}, SetupCase{30000, 0, kNone, {0, 0, 1, 1}, -20, 2},
        SetupCase{30409, 0, kNone, {0, 0, 1, 1}, -20, 2},
        // Spell effects: slot 0 and a cleared pick box, or nothing at all, or only the box.
        SetupCase{30001, 39, {112, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {0, 0, 0, 0}, -20, 2},
        SetupCase{30040, 83, {82, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {0, 0, 0, 0}, -20, 2},
        SetupCase{30033, 39, kNone, {0, 0, 1, 1}, -20, 2}, SetupCase{30125, 39, kNone, {0, 0, 1, 1}, -20, 2},
        SetupCase{30350, 39, kNone, {0, 0, 0, 0}, -20, 2}));

TEST(CreatureSetup, DyingFormShowsItsLastDyingFrame) {
    SkinFixture f;
    VRKObject o;
    Defaults(o, 2);  // "Goblin": 15 corpse frames
    f.list->SetupCreature(15001, o);
    EXPECT_EQ(o.m_dyingFrame, 14);

    VRKObject bare;
    Defaults(bare, 116);  // "PupSanta": no corpse frames
    f.list->SetupCreature(25001, bare);
    EXPECT_EQ(bare.m_dyingFrame, 255);
}

TEST(CreatureSetup, CopiesTheSkinValuesForEveryType) {
    SkinFixture f;
    f.list->LoadSkin(241);  // "KWS_Skeleton01" 6/6/9 standing move 4
    RecordingSprite* s = f.Sprite(241);
    s->m_boxWidth = 70;
    s->m_boxHeight = 90;
    s->m_boxLeft = -36;
    s->m_boxTop = -81;
    s->m_hasType = 5;
    s->m_transparentIndex = 9;
    for (int type : {20140, 0, 30000}) {
        VRKObject o;
        Defaults(o, 241);
        o.m_kind = 4;
        f.list->SetupCreature(type, o);
        EXPECT_EQ(o.m_surfaceWidth, 102u);
        EXPECT_EQ(o.m_surfaceHeight, 106u);
        EXPECT_EQ(int32_t(o.m_surfaceOffsetX), -36);
        EXPECT_EQ(int32_t(o.m_surfaceOffsetY), -81);
        EXPECT_EQ(o.m_hasType, 1);
        EXPECT_EQ(o.m_transparentIndex, 9u);
        EXPECT_EQ(o.m_surface.GetWidth(), 102);
        EXPECT_EQ(o.m_surface.GetHeight(), 106);
        EXPECT_EQ(o.m_surface.offsetX, -36);
        EXPECT_EQ(o.m_surface.offsetY, -81);
        EXPECT_EQ(o.m_animMode, 0);
        EXPECT_EQ(o.m_animTick, 6u);
        EXPECT_EQ(o.m_attackFrameCount, 6);
        EXPECT_EQ(o.m_corpseFrameCount, 9);
        EXPECT_EQ(o.m_standAttackFrameCount, 0);
        EXPECT_EQ(o.m_standMoveFrameCount, 4);
        EXPECT_EQ(o.m_relation, 2);
    }
}

TEST(CreatureSetup, RelationColourFromRelation) {
    SkinFixture f;
    const std::pair<int8_t, uint8_t> cases[] = {{1, 0}, {2, 3}, {4, 2}, {3, 77}, {5, 77}, {0, 77}};
    for (auto [relation, colour] : cases) {
        VRKObject o;
        Defaults(o, 0);
        o.m_relation = 77;
        o.m_kind = relation;
        f.list->SetupCreature(20001, o);
        EXPECT_EQ(o.m_relation, colour) << int(relation);
    }
}

struct ScrollCase {
    bool scrolling;
    int16_t columnStep, rowStep;
    int32_t x, y;
};

TEST(CreatureSetup, OverlapTestAtTheObjectsMapPosition) {
    SkinFixture f;
    f.list->SetViewRange(40, 30);  // half range 21 x 16
    f.list->LoadSkin(20);
    RecordingSprite* s = f.Sprite(20);
    s->m_boxLeft = -30;
    s->m_boxTop = -71;
    s->bounds = {10, 20, -5, -6, 0};
    // column = 3 + 21 = 24, row = -2 + 16 = 14; x = 24 * 32 - 30 - 48 = 690, y = 14 * 16 - 71 + 13 = 166
    const ScrollCase cases[] = {{false, 1, 1, 690, 166}, {true, -1, 0, 722, 166}, {true, 1, 0, 658, 166},
                                {true, 0, -1, 690, 182}, {true, 0, 1, 690, 150},  {true, -1, 1, 722, 150}};
    for (const ScrollCase& c : cases) {
        f.map.calls.clear();
        f.map.scrolling = c.scrolling;
        f.map.columnStep = c.columnStep;
        f.map.rowStep = c.rowStep;
        f.map.answer = c.scrolling ? 1 : 0;
        VRKObject o;
        Defaults(o, 20);
        o.m_viewX = 3;
        o.m_viewY = -2;
        o.m_direction = 6;
        o.m_action = 4;
        o.m_id = 4242;
        f.list->SetupCreature(20008, o);
        ASSERT_EQ(f.map.calls.size(), 1u);
        const OverlapCall& call = f.map.calls[0];
        EXPECT_EQ(call.column, 24);
        EXPECT_EQ(call.row, 14);
        EXPECT_EQ(call.x, c.x) << c.columnStep << "," << c.rowStep;
        EXPECT_EQ(call.y, c.y) << c.columnStep << "," << c.rowStep;
        EXPECT_EQ(call.mode, 18);
        EXPECT_EQ(call.objectId, 4242);
        EXPECT_EQ(call.surface, &o.m_surface);
        EXPECT_EQ(o.m_overlapped, c.scrolling ? 1 : 0);
        EXPECT_EQ(s->boundsAsked, (std::vector<int>{6, 0, 4}));
    }
}

// A character object that can hand the layered skin its appearance.
struct DressedObject : VRKObject {
    AppearanceRecord record;
    AppearanceRecord& GetAppearanceRecord() override { return record; }
    const AppearanceRecord& GetAppearanceRecord() const override { return record; }
    uint8_t GetVariantMarker() const override { return 0; }
};

TEST(CreatureSetup, PlayerTypesBuildTheLayeredAppearanceFirst) {
    SkinFixture f;
    DressedObject o;
    Defaults(o, 71);
    f.list->SetupCreature(10012, o);
    ASSERT_NE(f.Sprite(71), nullptr);
    EXPECT_EQ(f.Sprite(71)->calls, (std::vector<std::string>{"LoadAppearance"}));

    DressedObject monster;
    Defaults(monster, 2);
    f.list->SetupCreature(20001, monster);
    EXPECT_EQ(f.Sprite(71)->calls.size(), 1u);
}

}  // namespace
