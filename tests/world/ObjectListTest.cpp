// Objects entering and changing in the world-object list: AddObject by type class, the near light,
// the "Ice Cloud" voices, type changes, the spell-effect filters, directions and the pick grids.
#include <gtest/gtest.h>

#include <vector>

#include "core/ProcessState.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/world/ObjectServicesFake.h"
#include "world/NTime.h"
#include "world/PickGrids.h"
#include "world/VisualObjectList.h"
#include "world/VRKPlayer.h"
#include "world/WorldSound.h"

namespace {

constexpr uint32_t kOwnId = 1;
constexpr int32_t kCentre = 100;

class ObjectEntry : public ::testing::Test {
protected:
    void SetUp() override {
        list.SetServices(&svc);
        list.SetSkinCatalogue(nullptr);
        list.SetViewRange(20, 20);  // half range 11
        list.SetOwnId(kOwnId);
        list.SetCentre(kCentre, kCentre);
        NTime::Instance().m_nearLightHigh = 0;
        NTime::Instance().m_nearLightLow = 0;
        for (CellGrid* g : Grids()) g->Resize(24, 24);
        ClearPickGrids();
        g_plays = 0;
        SetWorldSoundHooks({[](void*, int) { ++g_plays; }, [](void*) {}});
    }
    void TearDown() override {
        SetWorldSoundHooks({});
        for (CellGrid* g : Grids()) g->Resize(0, 0);
    }
    static std::vector<CellGrid*> Grids() {
        return {&g_pickClassGrid, &g_pickIdGrid, &g_pickDepthGrid, &g_pickUnitGrid};
    }

    ObjectSpawn Spawn(uint32_t id, uint16_t type, int32_t dx = 0, int32_t dy = 0) {
        ObjectSpawn s;
        s.id = id;
        s.type = type;
        s.x = kCentre + dx;
        s.y = kCentre + dy;
        return s;
    }

    FakeObjectServices svc;
    VisualObjectList list;
    static inline int g_plays = 0;
};

// ---- AddObject by type class ----

TEST_F(ObjectEntry, ItemBorrowsTheGraphicAndClassButKeepsItsTypeAndRow) {
    list.GetGraphic(15);  // the catalogue holds graphic 15 (a closed door), not 130
    list.SetItemClass(15, 4);
    ASSERT_TRUE(list.AddObject(Spawn(50, 130, 2, 1)));
    const VRKObject* o = list.Find(50);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->m_type, 130);
    EXPECT_EQ(o->m_relation, 4) << "the item class of graphic 15";
    EXPECT_EQ(o->m_extentLeft, 7);
    EXPECT_EQ(o->m_extentRight, 0);
    EXPECT_EQ(o->m_extentUp, 2) << "130's own row, not 15's";
    EXPECT_EQ(o->m_extentDown, 1);
    EXPECT_EQ(o->m_labelOffsetY, -96);
    ASSERT_EQ(svc.duplicates, std::vector<uint16_t>{1}) << "the closed door's state sound";
    EXPECT_FALSE(o->m_stateSound.IsEmpty());
    EXPECT_EQ(o->m_surface.translucent, 0) << "a door with a state sound is drawn opaque";
    ASSERT_EQ(svc.overlaps.size(), 1u);
    EXPECT_EQ(svc.overlaps[0].column, 2 + 11);
    EXPECT_EQ(svc.overlaps[0].row, 1 + 11);
    EXPECT_EQ(o->m_overlapped, 1) << "the overlap's drawn flag";
    EXPECT_TRUE(svc.sent.empty());
}

TEST_F(ObjectEntry, ItemWithoutGraphicOrOfAHiddenTypeIsNotAdded) {
    EXPECT_FALSE(list.AddObject(Spawn(51, 15)));
    EXPECT_EQ(list.Find(51), nullptr);
    for (uint16_t t : {3001, 5000, 10000}) {
        EXPECT_FALSE(list.AddObject(Spawn(52, t))) << t;
        EXPECT_EQ(list.Find(52), nullptr) << t;
    }
    ASSERT_TRUE(list.AddObject(Spawn(53, 20001)));
    ObjectSpawn again = Spawn(53, 10000);
    again.status = 7;
    EXPECT_FALSE(list.AddObject(again));
    EXPECT_EQ(list.Find(53)->m_status, 0) << "a hidden type refreshes nothing";
}

TEST_F(ObjectEntry, VariantFormIsStoredLowerAndAsksForTheAppearance) {
    ObjectSpawn s = Spawn(0x01020304, 11011, -3, 4);
    s.status = 1;
    ASSERT_TRUE(list.AddObject(s));
    const VRKObject* o = list.Find(0x01020304);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->m_type, 10011);
    EXPECT_EQ(o->m_variantForm, 1);
    EXPECT_EQ(o->m_skinIndex, 71);
    ASSERT_EQ(svc.sent.size(), 1u);
    const std::vector<uint8_t> request68 = {0x00, 0x44, 0x01, 0x02, 0x03, 0x04, 0x00, 97, 0x00, 104};
    EXPECT_EQ(svc.sent[0], request68);
}

// A position message for a listed character whose appearance has not arrived asks for it once,
// whether it moves the character or finds it already there.
TEST_F(ObjectEntry, APositionMessageAsksForAMissingAppearanceOnce) {
    RecordingComm comm;  // the connection itself too: no request may go around the list's services
    ASSERT_TRUE(comm.connected);
    const auto appearanceRequests = [&] {
        size_t n = comm.Count(68);
        for (const std::vector<uint8_t>& r : svc.sent) n += r.size() >= 2 && r[0] == 0 && r[1] == 68;
        return n;
    };
    for (const int32_t step : {0, 1, 3}) {
        SCOPED_TRACE(step);
        const uint32_t id = 200 + static_cast<uint32_t>(step);
        ASSERT_TRUE(list.AddObject(Spawn(id, 10012)));
        svc.sent.clear();
        const size_t before = comm.Count(68);
        list.MoveObject(Spawn(id, 10012, step, 0), true);
        EXPECT_EQ(appearanceRequests() - before, 1u);
    }
    ASSERT_TRUE(list.AddObject(Spawn(210, 20001)));
    svc.sent.clear();
    const size_t before = comm.Count(68);
    list.MoveObject(Spawn(210, 20001, 2, 0), true);
    EXPECT_EQ(appearanceRequests() - before, 0u) << "a unit has no appearance to ask for";
}

TEST_F(ObjectEntry, DyingFormsAndSkinsFollowTheTables) {
    struct Case {
        uint16_t type;
        int32_t skin;
        uint8_t dying;
    } cases[] = {{16005, -1, 1}, {15005, 13, 1},  {15012, 71, 1}, {20015, 0, 0},  {21015, 0, 0},  {25063, 114, 1},
                 {25064, -1, 1}, {25065, 117, 1}, {30032, 84, 0}, {30033, -1, 0}, {30125, -1, 0}, {20161, -1, 0}};
    uint32_t id = 100;
    for (const Case& c : cases) {
        ASSERT_TRUE(list.AddObject(Spawn(++id, c.type))) << c.type;
        const VRKObject* o = list.Find(id);
        EXPECT_EQ(o->m_skinIndex, c.skin) << c.type;
        EXPECT_EQ(o->m_dyingType, c.dying) << c.type;
        EXPECT_EQ(o->m_dyingTime, c.dying ? svc.now : 0u) << c.type;
    }
}

TEST_F(ObjectEntry, UnitDisplayRowsNeedNoSkin) {
    ASSERT_TRUE(list.AddObject(Spawn(7, 20213)));
    const VRKObject* o = list.Find(7);
    EXPECT_EQ(o->m_skinIndex, -1);
    EXPECT_EQ(o->m_extentLeft, 8);
    EXPECT_EQ(o->m_labelOffsetY, -150);
    EXPECT_EQ(o->m_frameCount, 30);
    EXPECT_EQ(o->m_animTick, 9u) << "a random start below 10";
}

TEST_F(ObjectEntry, KnownIdOnlyTakesStatusAndVisibility) {
    ObjectSpawn first = Spawn(9, 20001, 1, 1);
    first.light = 5;
    ASSERT_TRUE(list.AddObject(first));
    ObjectSpawn again = Spawn(9, 20002, 6, 6);
    again.light = 40;
    again.status = 4;
    again.visibility = 3;
    again.healthPercent = 10;
    EXPECT_TRUE(list.AddObject(again));
    const VRKObject* o = list.Find(9);
    EXPECT_EQ(o->m_type, 20001);
    EXPECT_EQ(o->m_mapX, kCentre + 1);
    EXPECT_EQ(o->m_light, 5);
    EXPECT_EQ(o->m_healthPercent, 100);
    EXPECT_EQ(o->m_status, 4);
    EXPECT_EQ(o->m_visibility, 3);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(ObjectEntry, DecorationsTakeNewIdsUnlessTheCharacterIsListed) {
    ObjectSpawn character = Spawn(20, 10011);
    character.status = 1;
    ASSERT_TRUE(list.AddObject(character));
    list.AddObject(Spawn(20, 30126));
    EXPECT_EQ(list.Find(20)->m_status, 0) << "the character is refreshed";
    EXPECT_EQ(list.Count(), 1);
    const int32_t next = list.PeekLocalObjectId();
    list.AddObject(Spawn(21, 30126));
    list.AddObject(Spawn(21, 30126));
    EXPECT_EQ(list.Count(), 3) << "two decorations for one unknown id";
    const VRKObject* d = list.Find(static_cast<uint32_t>(next));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_serverId, 21u);
    EXPECT_EQ(d->m_effectValue, 10011u);
    EXPECT_EQ(d->m_light, 100);
    EXPECT_EQ(d->m_standHeight, 1);
    EXPECT_NE(list.Find(static_cast<uint32_t>(next - 1)), nullptr);
}

// The sound "Seraph" of the arrivals goes with the skins: a reset of the list (entering the world,
// a character switch) and the forced release both let go of it.
TEST_F(ObjectEntry, ReleasingTheSkinsReleasesTheSeraphSound) {
    list.ReleaseSkins(false);
    EXPECT_EQ(svc.seraphReleases, 1);
    list.ReleaseSkins(true);
    EXPECT_EQ(svc.seraphReleases, 2);
    list.Reset();
    EXPECT_EQ(svc.seraphReleases, 3);
}

// During a step that waits for its commit the list still measures from the cell it last
// committed (the centre), while the terrain is already one cell on: the overlap's pixel position
// takes the step back.
TEST_F(ObjectEntry, MidStepMeasuresFromTheCommittedCellAndTheOverlapFromTheStep) {
    list.GetGraphic(1);
    svc.midStep = true;
    svc.stepX = 1;
    svc.stepY = -1;
    ASSERT_TRUE(list.AddObject(Spawn(30, 1, 3, 2)));
    const VRKObject* o = list.Find(30);
    EXPECT_EQ(o->m_viewX, 3);
    EXPECT_EQ(o->m_viewY, 2);
    ASSERT_EQ(svc.overlaps.size(), 1u);
    // Cell (3 + 11, 2 + 11); the pixel position takes back the step: -32 on x, +16 on y.
    EXPECT_EQ(svc.overlaps[0].column, 14);
    EXPECT_EQ(svc.overlaps[0].x, 14 * 32 - 32 - 48);
    EXPECT_EQ(svc.overlaps[0].y, 13 * 16 + 16 + 13);
    // The shift commits the step: the object keeps its cell.
    list.ShiftObjects(1, -1);
    EXPECT_EQ(o->m_viewX, 2);
    EXPECT_EQ(o->m_viewY, 3);
}

TEST_F(ObjectEntry, LiftedItemGetsNoOverlap) {
    list.GetGraphic(1);
    svc.standHeight = 2;
    svc.standOffsetY = -3;
    svc.overlapDrawn = 0;
    ASSERT_TRUE(list.AddObject(Spawn(31, 1, 0, 5)));
    EXPECT_TRUE(svc.overlaps.empty());
    EXPECT_EQ(list.Find(31)->m_overlapped, 1);
    EXPECT_EQ(list.Find(31)->m_viewY, 2);
    EXPECT_EQ(list.Find(31)->m_standHeight, 2);
}

TEST_F(ObjectEntry, NearLightCountsByDistance) {
    struct Case {
        int32_t dx, dy;
        int8_t light;
        int16_t high, low;
    } cases[] = {{4, 0, 32, 32, 0}, {0, 3, 32, 32, 0}, {12, 0, 32, 16, 0},
                 {20, 0, 32, 0, 0}, {0, 19, 32, 2, 0}, {12, 0, -32, 0, -16}};
    uint32_t id = 40;
    for (const Case& c : cases) {
        NTime::Instance().m_nearLightHigh = 0;
        NTime::Instance().m_nearLightLow = 0;
        ObjectSpawn s = Spawn(++id, 20001, c.dx, c.dy);
        s.light = c.light;
        list.AddObject(s);
        EXPECT_EQ(NTime::Instance().m_nearLightHigh.load(), c.high) << c.dx << "," << c.dy;
        EXPECT_EQ(NTime::Instance().m_nearLightLow.load(), c.low) << c.dx << "," << c.dy;
    }
}

TEST_F(ObjectEntry, IceCloudPlaysEvenWhenRefreshedAndElevenReuseTheFirstSlot) {
    for (int i = 0; i < 11; ++i) list.AddObject(Spawn(60, 40001));
    EXPECT_EQ(list.Count(), 1) << "one object, ten refreshes";
    EXPECT_EQ(g_plays, 11);
    EXPECT_EQ(svc.soundReferences.size(), 11u);
    EXPECT_EQ(list.SoundRingNext(), 11u);
    EXPECT_EQ(list.SoundRingSlot(0).Handle(), reinterpret_cast<void*>(uintptr_t{11})) << "the eleventh voice";
    EXPECT_EQ(list.SoundRingSlot(1).Handle(), reinterpret_cast<void*>(uintptr_t{2}));
}

TEST_F(ObjectEntry, KindCodesAndRelationColours) {
    struct Case {
        uint16_t type;
        uint8_t code;
        int8_t kind;
        uint8_t colour;
    } cases[] = {{20001, 3, 5, 0}, {20001, 2, 1, 0}, {20001, 1, 2, 3},
                 {20001, 0, 4, 2}, {20001, 9, 3, 0}, {20031, 1, 4, 2}};
    uint32_t id = 70;
    for (const Case& c : cases) {
        ObjectSpawn s = Spawn(++id, c.type);
        s.kindCode = c.code;
        list.AddObject(s);
        EXPECT_EQ(list.Find(id)->m_kind, c.kind) << int(c.code);
        EXPECT_EQ(list.Find(id)->m_relation, c.colour) << int(c.code);
    }
    svc.allHostile = true;
    ObjectSpawn s = Spawn(90, 20001);
    s.kindCode = 2;
    list.AddObject(s);
    EXPECT_EQ(list.Find(90)->m_relation, 2) << "all hostile";
}

// ---- Directions ----

TEST_F(ObjectEntry, DirectionToFaceAnotherObject) {
    struct Case {
        int32_t dx, dy;
        uint8_t direction;
    } cases[] = {{1, 0, 4}, {-1, 0, 6},  {0, -1, 2}, {0, 1, 8}, {1, -1, 1},
                 {1, 1, 7}, {-1, -1, 3}, {-1, 1, 9}, {0, 0, 1}};
    uint32_t id = 200;
    for (const Case& c : cases) {
        list.AddObject(Spawn(++id, 20001, c.dx, c.dy));
        EXPECT_EQ(list.GetDirection(id, kOwnId, true), c.direction) << c.dx << "," << c.dy;
        EXPECT_EQ(list.Find(id)->m_direction, c.direction);
    }
    list.AddObject(Spawn(300, 20001, 5, 5));
    EXPECT_EQ(list.GetDirection(300, 201, false), 7) << "from another object at (1, 0)";
    EXPECT_EQ(list.GetDirection(300, 999, false), 7) << "an absent from id counts as the centre";
    EXPECT_EQ(list.GetDirection(999, kOwnId, true), 2) << "absent object";
}

// ---- Type changes ----

TEST_F(ObjectEntry, TypeChanges) {
    list.AddObject(Spawn(1000, 20001));
    EXPECT_EQ(list.SetObjectType(1000, 16500, 0), 0);
    EXPECT_EQ(list.Find(1000)->m_dyingType, 15500);
    EXPECT_EQ(list.Find(1000)->m_dying, 1);
    EXPECT_EQ(list.Find(1000)->m_type, 20001) << "the type stays until the dying ends";
    list.SetObjectType(1000, 15500, 0);
    EXPECT_EQ(list.Find(1000)->m_dyingType, 15500);

    list.AddObject(Spawn(1001, 20001));
    list.SetObjectType(1001, 20002, 1);
    EXPECT_EQ(list.Find(1001), nullptr) << "the remove flag removes";

    for (uint16_t t : {21000, 21001, 21002}) {
        list.AddObject(Spawn(1002, 20001));
        list.SetObjectType(1002, t, 1);
        ASSERT_NE(list.Find(1002), nullptr) << t;
        EXPECT_EQ(list.Find(1002)->m_type, t);
        list.RemoveObject(1002);
    }

    list.AddObject(Spawn(1003, 20001, 2, 2));
    const int32_t effectId = list.PeekLocalObjectId();
    list.SetObjectType(1003, 15011, 0);
    EXPECT_EQ(list.Find(1003), nullptr);
    ASSERT_NE(list.Find(static_cast<uint32_t>(effectId)), nullptr);
    EXPECT_EQ(list.Find(static_cast<uint32_t>(effectId))->m_type, 30012);
    EXPECT_EQ(list.Find(static_cast<uint32_t>(effectId))->m_mapX, kCentre + 2);

    list.AddObject(Spawn(1004, 20001));
    list.SetObjectType(1004, 0, 0);
    EXPECT_EQ(list.Find(1004), nullptr);
    EXPECT_EQ(list.SetObjectType(4242, 20001, 0), 1) << "absent id";
}

TEST_F(ObjectEntry, DoorsPlayTheirSoundWhenNear) {
    list.GetGraphic(16);
    list.GetGraphic(15);
    list.AddObject(Spawn(1100, 16, 3, 0));
    svc.duplicates.clear();
    g_plays = 0;
    list.SetObjectType(1100, 15, 0);
    EXPECT_EQ(svc.duplicates, std::vector<uint16_t>{1}) << "Close Wooden Door";
    EXPECT_EQ(g_plays, 1);
    EXPECT_EQ(list.Find(1100)->m_animTick, 8u);
    list.SetObjectType(1100, 131, 0);
    EXPECT_EQ(svc.duplicates.back(), 0) << "Open Wooden Door";

    list.AddObject(Spawn(1101, 16, 30, 0));
    g_plays = 0;
    list.SetObjectType(1101, 15, 0);
    EXPECT_EQ(g_plays, 0) << "30 cells away: not heard";
}

TEST_F(ObjectEntry, RemovingAHostWithAttachmentsOnlyMarksIt) {
    list.AddObject(Spawn(1200, 20001));
    list.Find(1200)->m_attachedCount = 1;
    list.RemoveObject(1200);
    ASSERT_NE(list.Find(1200), nullptr);
    EXPECT_EQ(list.Find(1200)->m_removePending, 1);
    EXPECT_TRUE(list.IsRemovePending(1200));
    list.AddObject(Spawn(1201, 20001));
    list.Find(1201)->m_hostId = 1200;
    list.RemoveObject(1201);
    EXPECT_EQ(list.Find(1201), nullptr);
    EXPECT_EQ(list.Find(1200)->m_attachedCount, 0);
}

TEST_F(ObjectEntry, SecondConfirmedHitRemovesWithAnEffect) {
    list.AddObject(Spawn(1300, 1 + 20000));
    EXPECT_FALSE(list.CountHit(1300, true));
    EXPECT_TRUE(list.CountHit(1300, true));
    const int32_t effectId = list.PeekLocalObjectId();
    EXPECT_FALSE(list.CountHit(1300, false));
    EXPECT_EQ(list.Find(1300), nullptr);
    ASSERT_NE(list.Find(static_cast<uint32_t>(effectId)), nullptr);
    EXPECT_EQ(list.Find(static_cast<uint32_t>(effectId))->m_type, 30022);
    EXPECT_FALSE(list.CountHit(4242, false));
}

TEST_F(ObjectEntry, AnEmoteOnTheOwnCharacterClearsItsChatLine) {
    list.GetOwnObject()->Say("hello", 0xFFFFFF);
    list.SetObjectValue(kOwnId, 12, 16);
    EXPECT_EQ(list.GetOwnObject()->m_emoteIndex, 12);
    EXPECT_EQ(list.GetOwnObject()->m_emoteTicks, 16 * 8);
    EXPECT_EQ(list.GetOwnObject()->GetTalkText(), "");
}

TEST_F(ObjectEntry, PendingOwnTypeKeepsTheFirst) {
    list.SetPendingOwnType(10012);
    list.SetPendingOwnType(10011);
    EXPECT_EQ(list.PendingOwnType(), 10012);
}

// ---- Spell-effect filters ----

TEST_F(ObjectEntry, SelfAndPlayerFiltersFollowTheirOptions) {
    ObjectSpawn player = Spawn(500, 10011);
    player.status = 1;
    list.AddObject(player);
    list.AddObject(Spawn(501, 20001));
    struct Case {
        bool self, players;
        uint32_t source, target;
        bool dropped;
    } cases[] = {
        {false, false, 501, 502, false},  // both off: everything shows
        {true, false, 501, 502, true},    // self only: others' effects go
        {true, false, kOwnId, 502, false}, {true, false, 501, kOwnId, false},
        {false, true, 501, 502, true},                                    // players: effects among non-players go
        {false, true, 500, 501, false},                                   // a player casts
        {false, true, 501, 500, false},                                   // on a player
        {false, true, kOwnId, 501, false}, {true, true, 501, 502, true},  // both on: the players filter only
        {true, true, 501, 500, false},
    };
    for (const Case& c : cases) {
        svc.selfEffects = c.self;
        svc.playersEffects = c.players;
        const bool dropped =
            list.FilterSelfEffects(30001, c.source, c.target) || list.FilterPlayerEffects(30001, c.source, c.target);
        EXPECT_EQ(dropped, c.dropped) << c.self << c.players << " " << c.source << "->" << c.target;
        EXPECT_FALSE(list.FilterSelfEffects(20001, c.source, c.target)) << "not a spell effect";
    }
    svc.selfEffects = true;
    const int32_t before = list.Count();
    ObjectSpawn effect = Spawn(600, 30001);
    effect.attackerId = 501;
    effect.targetId = 502;
    EXPECT_FALSE(list.AddObject(effect));
    EXPECT_EQ(list.Count(), before);
}

TEST_F(ObjectEntry, LoadFilterCapsBySlowFrames) {
    svc.rate = 16;  // period 62 ms
    uint32_t id = 700;
    for (int i = 0; i < 4; ++i) {
        list.AddObject(Spawn(++id, 30042));
        list.Find(id)->m_animTick = 40;
    }
    EXPECT_FALSE(list.FilterEffectsByLoad(30042)) << "no limit and fast frames";
    svc.averageDraw = 3 * 62 + 1;
    EXPECT_TRUE(list.FilterEffectsByLoad(30042)) << "160 ticks reach the cap of 120";
    EXPECT_FALSE(list.FilterEffectsByLoad(20001));
    svc.averageDraw = 2 * 62 + 1;
    EXPECT_FALSE(list.FilterEffectsByLoad(30042)) << "cap 200";
    svc.limitedEffects = true;
    svc.averageDraw = 0;
    EXPECT_FALSE(list.FilterEffectsByLoad(30042)) << "limit 500";
    list.Find(701)->m_sourceId = kOwnId;
    svc.averageDraw = 3 * 62 + 1;
    EXPECT_TRUE(list.FilterEffectsByLoad(30042)) << "120 ticks of others reach the cap";
    list.Find(702)->m_targetId = kOwnId;
    list.Find(702)->m_status = 1;
    EXPECT_FALSE(list.FilterEffectsByLoad(30042)) << "effects of the own character and on it do not count";
}

// ---- Pick grids ----

TEST_F(ObjectEntry, PickPriorities) {
    // Two units on one cell: the later writer wins on equal priority.
    list.AddObject(Spawn(800, 20001, 2, 2));
    list.AddObject(Spawn(801, 20001, 2, 2));
    list.RebuildPickGrids();
    const int cx = 2 + 11, cy = 2 + 11 + 1;
    EXPECT_EQ(g_pickIdGrid.At(cx, cy), 801u);
    EXPECT_EQ(g_pickDepthGrid.At(cx, cy), 0u);
    EXPECT_EQ(g_pickUnitGrid.At(2 + 11 - 1, 2 + 11 - 1), 1u);

    // A colour-5 item yields to a claim below 10 and takes priority 10 elsewhere.
    list.GetGraphic(1);
    list.SetItemClass(1, 5);
    list.AddObject(Spawn(802, 1, 2, 2));
    list.AddObject(Spawn(803, 1, -4, 3));
    list.RebuildPickGrids();
    // Item 1 covers columns -2..1 of the row above its cell.
    EXPECT_EQ(g_pickIdGrid.At(cx, cy - 1), 801u) << "the item yields to the unit";
    const int ix = -4 + 11, iy = 3 + 11;
    EXPECT_EQ(g_pickIdGrid.At(ix, iy), 803u);
    EXPECT_EQ(g_pickDepthGrid.At(ix, iy), 10u);
    EXPECT_EQ(g_pickClassGrid.At(ix, iy), 5u);
    EXPECT_EQ(g_pickIdGrid.At(ix - 2, iy), 803u);
    EXPECT_EQ(g_pickIdGrid.At(ix + 2, iy), 0u);

    // A later unit does not take a cell of priority exactly 10.
    list.AddObject(Spawn(804, 20001, -4, 3));
    list.FillPickGrid(list.Find(804));
    EXPECT_EQ(g_pickIdGrid.At(ix, iy), 803u);
    EXPECT_EQ(g_pickIdGrid.At(ix, iy + 1), 804u) << "its other row";

    // With Ctrl or Alt held an item claims like any object.
    svc.ctrlOrAlt = true;
    list.RebuildPickGrids();
    EXPECT_EQ(g_pickDepthGrid.At(ix, iy), 0u);
}

TEST_F(ObjectEntry, OwnPatternAndPartyMembers) {
    list.GetOwnObject()->m_relation = 3;
    list.RebuildPickGrids();
    for (int j = -7; j <= 1; ++j)
        for (int i = -1; i <= 0; ++i) {
            EXPECT_EQ(g_pickIdGrid.At(i + 11, j + 12), kOwnId) << i << "," << j;
            EXPECT_EQ(g_pickDepthGrid.At(i + 11, j + 12), uint32_t(std::abs(i) + std::abs((j + 3) / 5)));
        }
    EXPECT_EQ(g_pickIdGrid.At(1 + 11, 12), 0u);

    // In all-hostile mode a party member does not claim its cells.
    svc.allHostile = true;
    svc.party = {900};
    list.AddObject(Spawn(900, 20001, 5, -5));
    list.RebuildPickGrids();
    EXPECT_EQ(g_pickIdGrid.At(5 + 11, -5 + 12), 0u);
    svc.castGroupMember = true;
    list.RebuildPickGrids();
    EXPECT_EQ(g_pickIdGrid.At(5 + 11, -5 + 12), 900u);
}

TEST_F(ObjectEntry, HostileClaimsAreKeptAgainstNeutralOnes) {
    ObjectSpawn hostile = Spawn(950, 20001, 3, 3);
    hostile.kindCode = 0;  // colour 2
    list.AddObject(hostile);
    ObjectSpawn talker = Spawn(951, 20001, 3, 3);
    talker.kindCode = 1;  // colour 3
    list.AddObject(talker);
    list.RebuildPickGrids();
    EXPECT_EQ(g_pickIdGrid.At(3 + 11, 3 + 12), 950u) << "a neutral claim leaves a hostile one";
}

TEST_F(ObjectEntry, AnAttackerOfTheOwnCharacterClaimsItsPickCellsAsHostileAtOnce) {
    ObjectSpawn talker = Spawn(960, 20001, 4, 2);
    talker.kindCode = 1;  // colour 3
    list.AddObject(talker);
    ClearPickGrids();  // as a frame leaves them, before the next fill
    const int cx = 4 + 11, cy = 2 + 12;
    list.QueueAttack(960, kOwnId, 0, true, 50, 0);
    const VRKObject* attacker = list.Find(960);
    ASSERT_NE(attacker, nullptr);
    EXPECT_EQ(attacker->m_kind, 4);
    EXPECT_EQ(attacker->m_relation, 2);
    EXPECT_EQ(g_pickIdGrid.At(cx, cy), 960u) << "the attacker's cells are filled again";
    EXPECT_EQ(g_pickClassGrid.At(cx, cy), 2u) << "with the hostile colour";
    // An attack on another object changes nothing of the attacker.
    ObjectSpawn other = Spawn(961, 20001, -4, 2);
    other.kindCode = 1;
    list.AddObject(other);
    ClearPickGrids();
    list.QueueAttack(961, 960, 0, true, 50, 0);
    EXPECT_EQ(list.Find(961)->m_relation, 3);
    EXPECT_EQ(g_pickIdGrid.At(-4 + 11, cy), 0u);
}

TEST_F(ObjectEntry, LookupsOfAbsentAndDyingObjects) {
    int16_t x = 77, y = 77;
    EXPECT_FALSE(list.GetObjectPos(x, y, 4242));
    EXPECT_EQ(x, 77);
    EXPECT_FALSE(list.IsTargetable(4242, false));
    EXPECT_TRUE(list.IsAlive(4242));
    EXPECT_TRUE(list.IsRemovePending(4242));
    list.AddObject(Spawn(960, 15005 + 0));
    EXPECT_FALSE(list.IsTargetable(960, false));
    EXPECT_TRUE(list.IsTargetable(960, true));
    EXPECT_FALSE(list.IsAlive(960));
    list.GetGraphic(1);
    list.AddObject(Spawn(961, 1));
    EXPECT_FALSE(list.GetUnitPos(x, y, 961, false));
    EXPECT_TRUE(list.GetUnitPos(x, y, 961, true));
    // The player's any-object switch (message 97, kind 2) makes the unit query accept the item.
    EXPECT_FALSE(list.GetUnitPos(x, y, 961));
    VRKPlayer::Set(VRKPlayer::Instance().m_targetAnyObject, 1);
    EXPECT_TRUE(list.GetUnitPos(x, y, 961));
    VRKPlayer::Set(VRKPlayer::Instance().m_targetAnyObject, 0);
}

TEST_F(ObjectEntry, HostilityToggleRequest) {
    list.RequestHostilityToggle();
    svc.allHostile = true;
    list.RequestHostilityToggle();
    ASSERT_EQ(svc.sent.size(), 2u);
    EXPECT_EQ(svc.sent[0], (std::vector<uint8_t>{0, 198, 0, 0, 0, 1}));
    EXPECT_EQ(svc.sent[1], (std::vector<uint8_t>{0, 198, 0, 0, 0, 0}));
}

}  // namespace
