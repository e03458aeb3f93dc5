// The skin store of the world-object list with the catalogue behind it: which object each index
// makes, which loader call it gets, which sounds it takes and how the store gives them back.
#include <gtest/gtest.h>

#include "SkinFakes.h"
#include "core/ProcessState.h"

using namespace skintest;
using skins::SkinKind;

namespace {

struct InGame {
    explicit InGame(uint8_t value) {
        GetClientState().inGame = value;
        GetClientState().diskAccessCounter = 0;
    }
    ~InGame() {
        GetClientState().inGame = 0;
        GetClientState().diskAccessCounter = 0;
    }
};

struct LoadCase {
    int index;
    SkinKind kind;
    const char* call;  // null: no loader call
    std::vector<uint16_t> row;
};

class SkinLoadTable : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SkinLoadTable, MakesTheObjectCallsItsLoaderAndTakesItsSounds) {
    const LoadCase& c = GetParam();
    SkinFixture f;
    f.list->LoadSkin(c.index);
    EXPECT_EQ(f.list->SkinLoaded(c.index), 1);
    RecordingSprite* s = f.Sprite(c.index);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, c.kind);
    if (c.call) {
        ASSERT_EQ(s->calls.size(), 1u);
        EXPECT_EQ(s->calls[0], c.call);
    } else {
        EXPECT_TRUE(s->calls.empty());
    }
    EXPECT_EQ(f.Row(c.index), c.row);
    for (uint16_t id : c.row) EXPECT_GE(f.sounds.refs[id], 1) << id;
    EXPECT_EQ(f.sounds.created, c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, SkinLoadTable,
    ::testing::Values(
        LoadCase{0, SkinKind::Sprite3D, "AttackSet(7,8,0,0,11,1,0,0,1,Beholder)", {45, 46, 47}},
        LoadCase{9, SkinKind::Sprite3D, "AttackSet(6,6,0,0,13,3,0,0,1,Spider)", {72, 73, 74}},
        LoadCase{19, SkinKind::Sprite3D, "UndirectedSet(23,35,26,1,Slime)", {30, 31, 32}},
        LoadCase{71, SkinKind::Puppet, nullptr, {4, 11, 12, 20, 98, 99, 96, 97, 53, 54, 51, 52, 126}},
        LoadCase{101, SkinKind::Sprite3D, "TwoAttackSet(9,9,0,0,14,9,0,0,0,1,64kCentaurWarrior)", {19, 79, 95}},
        LoadCase{311, SkinKind::Spell, "FramesWithMask(17,1,BubbleBack+Bubble-)", {112}},
        LoadCase{116,
                 SkinKind::Sprite3D,
                 "AttackSetFramePalettes(12,0,0,0,0,0,0,0,1,PupSanta)",
                 {4, 11, 12, 98, 99, 96, 97}},
        LoadCase{37, SkinKind::Sprite3D, "WalkCorpseSet(1,15,1,0,-1,1,Dragon)", {87, 88, 89}},
        LoadCase{40, SkinKind::Sprite3D, "WalkSet(6,1,FireBall1)", {117}},
        LoadCase{134, SkinKind::Sprite3D, "AttackSet(9,9,0,0,11,0,0,0,8,Demon)", {27, 28, 29}},
        LoadCase{94, SkinKind::Spell, "Frames(10,4,64kSpellEnergyBall-)", {112}},
        LoadCase{151, SkinKind::Sprite3D, "AttackSet(13,9,0,0,0,0,0,0,1,fgamemaster)", {}}));

TEST(SkinStore, BoulderAlsoLoadsItsShadow) {
    SkinFixture f;
    f.list->LoadSkin(82);
    EXPECT_EQ(f.list->SkinLoaded(82), 1);
    EXPECT_EQ(f.list->SkinLoaded(85), 1);
    ASSERT_NE(f.Sprite(85), nullptr);
    EXPECT_EQ(f.Sprite(85)->calls[0], "Frames(21,1,64kSpellBouldersShadow-)");
    EXPECT_EQ(f.sounds.refs[81], 2);  // the boulder and its shadow each hold "Boulders"
}

TEST(SkinStore, BreakingArrowEndsInPlayOnceMode) {
    SkinFixture f;
    f.list->LoadSkin(87);
    ASSERT_NE(f.Sprite(87), nullptr);
    EXPECT_EQ(f.Sprite(87)->calls[0], "AttackSet(8,0,0,0,0,0,0,0,0,64kArrowNormalBreak)");
    EXPECT_EQ(f.Sprite(87)->m_kind, 3);
}

TEST(SkinStore, GhostFillsItsMaskSlotWhicheverIsLoadedFirst) {
    {
        SkinFixture f;  // 277 first: flagged, empty; 276 then fills both and leaves 277's flag
        f.list->LoadSkin(277);
        EXPECT_EQ(f.list->SkinLoaded(277), 1);
        EXPECT_EQ(f.list->SkinAt(277), nullptr);
        f.list->LoadSkin(276);
        ASSERT_NE(f.Sprite(277), nullptr);
        EXPECT_EQ(f.Sprite(276)->calls[0], "AttackSet(13,9,0,0,13,0,0,0,1,KWS_Ghost01)");
        EXPECT_EQ(f.Sprite(277)->calls[0], "AttackSet(13,9,0,0,13,0,0,0,1,KWS_Ghost01Mask)");
        EXPECT_EQ(f.list->SkinLoaded(277), 1);
        EXPECT_TRUE(f.Row(277).empty());
        EXPECT_EQ(f.Row(276), (std::vector<uint16_t>{127, 128, 129}));
    }
    {
        SkinFixture f;  // 276 first: 277 filled but not flagged; loading 277 keeps the mask
        f.list->LoadSkin(276);
        EXPECT_EQ(f.list->SkinLoaded(277), 0);
        RecordingSprite* mask = f.Sprite(277);
        ASSERT_NE(mask, nullptr);
        f.list->LoadSkin(277);
        EXPECT_EQ(f.list->SkinLoaded(277), 1);
        EXPECT_EQ(f.Sprite(277), mask);
        EXPECT_EQ(f.factory.live, 2);
    }
}

TEST(SkinStore, IndexesWithoutAnEntryOnlySetTheirFlagAndOutsideTheStoreNothing) {
    SkinFixture f;
    InGame in(1);
    for (int index : {312, 349}) {
        f.list->LoadSkin(index);
        EXPECT_EQ(f.list->SkinLoaded(index), 1);
        EXPECT_EQ(f.list->SkinAt(index), nullptr);
    }
    GetClientState().diskAccessCounter = 0;
    for (int index : {-1, 350, 100000}) f.list->LoadSkin(index);
    EXPECT_EQ(GetClientState().diskAccessCounter.load(), 0);
    EXPECT_EQ(f.factory.live, 0);
    EXPECT_TRUE(f.sounds.created.empty());
}

TEST(SkinStore, SecondLoadChangesNothingAndShowsNoIndicator) {
    SkinFixture f;
    InGame in(1);
    f.list->LoadSkin(5);
    EXPECT_EQ(GetClientState().diskAccessCounter.load(), 1);
    RecordingSprite* first = f.Sprite(5);
    GetClientState().diskAccessCounter = 0;
    f.list->LoadSkin(5);
    EXPECT_EQ(f.Sprite(5), first);
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(f.sounds.refs[107], 1);
    EXPECT_EQ(GetClientState().diskAccessCounter.load(), 0);
}

TEST(SkinStore, IndicatorOnlyInGame) {
    SkinFixture f;
    {
        InGame out(0);
        f.list->LoadSkin(3);
        EXPECT_EQ(GetClientState().diskAccessCounter.load(), 0);
        EXPECT_NE(f.Sprite(3), nullptr);  // the character screens still build the skin
    }
    {
        InGame in(1);
        f.list->LoadSkin(4);
        EXPECT_EQ(GetClientState().diskAccessCounter.load(), 1);
    }
}

TEST(SkinStore, ExpiryReleasesAfterAnHourUndrawnAndKeepsSharedSounds) {
    SkinFixture f;
    f.list->LoadSkin(1);   // "Wizard": 19 13 M
    f.list->LoadSkin(15);  // "Mage": 19 13 M
    EXPECT_EQ(f.sounds.refs[13], 2);
    const uint32_t start = f.clock.now;

    f.clock.now = start + VisualObjectList::kSkinIdleMs;  // exactly an hour: kept
    f.list->ExpireSkins();
    EXPECT_NE(f.Sprite(1), nullptr);
    EXPECT_NE(f.Sprite(15), nullptr);

    f.Sprite(15)->Touch();  // skin 15 was drawn just now
    f.clock.now = start + VisualObjectList::kSkinIdleMs + 1;
    f.list->UpdateObjects(true);  // the game loop's update runs the expiry
    EXPECT_EQ(f.list->SkinAt(1), nullptr);
    EXPECT_EQ(f.list->SkinLoaded(1), 0);
    EXPECT_TRUE(f.Row(1).empty());
    EXPECT_NE(f.Sprite(15), nullptr);
    EXPECT_EQ(f.sounds.refs[13], 1);  // "Whooshm 1" stays for skin 15
    EXPECT_EQ(f.factory.live, 1);

    f.list->LoadSkin(1);  // built again from scratch with fresh references
    EXPECT_EQ(f.sounds.refs[13], 2);
    EXPECT_EQ(f.Row(1), (std::vector<uint16_t>{19, 13, 98, 99, 96, 97}));
}

TEST(SkinStore, ExpirySkipsTheOwnSkinAndTheLayeredCharacter) {
    SkinFixture f;
    f.list->GetOwnObject()->m_type = 20003;  // wears skin 7
    f.list->UpdateOwnSkin(true);
    EXPECT_EQ(f.list->OwnSkinIndex(), 7);
    f.list->LoadSkin(71);
    f.clock.now += 2 * VisualObjectList::kSkinIdleMs;
    f.list->ExpireSkins();
    EXPECT_NE(f.Sprite(7), nullptr);
    EXPECT_NE(f.Sprite(71), nullptr);
}

TEST(SkinStore, LayeredCharacterReleasesAllThirteenReferences) {
    SkinFixture f;
    f.list->LoadSkin(71);
    EXPECT_EQ(f.Row(71).size(), 13u);
    EXPECT_EQ(f.sounds.refs[20], 1);
    f.list->ReleaseSkinSlot(71, false);
    EXPECT_EQ(f.sounds.Total(), 0);
    EXPECT_EQ(f.factory.live, 0);
}

TEST(SkinStore, ResetAndExitGiveEveryReferenceBack) {
    SkinFixture f;
    f.list->GetOwnObject()->m_type = 10011;
    f.list->UpdateOwnSkin(true);  // own skin 71
    for (int index : {0, 1, 15, 82, 276, 277, 311, 151}) f.list->LoadSkin(index);
    EXPECT_GT(f.sounds.Total(), 0);
    f.list->Reset();
    EXPECT_EQ(f.sounds.Total(), 0);
    EXPECT_EQ(f.factory.live, 0);
    for (int index = 0; index < VisualObjectList::kSkinSlots; ++index) {
        EXPECT_EQ(f.list->SkinLoaded(index), 0);
        EXPECT_EQ(f.list->SkinAt(index), nullptr);
    }

    for (int index : {2, 71, 135, 276}) f.list->LoadSkin(index);
    f.sounds.refs[33] += 5;  // others hold the goblin's sound too: the exit frees it anyway
    f.list.reset();          // the exit releases with force
    EXPECT_EQ(f.sounds.Total(), 0);
    EXPECT_EQ(f.factory.live, 0);
}

TEST(SkinStore, ClearedFlagsRebuildWithoutLeakingTheOldSkin) {
    SkinFixture f;
    f.list->LoadSkin(2);
    f.list->ClearSkinSlots();  // the graphics set-up forgets the flags
    f.list->LoadSkin(2);
    EXPECT_EQ(f.factory.live, 1);
    EXPECT_EQ(f.sounds.refs[33], 1);
}

TEST(SkinStore, SoundsAreCreatedUnderTheirBankNames) {
    SkinFixture f;
    f.list->LoadSkin(276);
    EXPECT_EQ(f.sounds.names[127], "Ghost Death");
    EXPECT_EQ(f.sounds.names[129], "Ghost Attacked");
    f.list->LoadSkin(13);
    EXPECT_EQ(f.sounds.names[96], "Male Dying 1");
}

TEST(OwnSkin, FollowsTheOwnTypeAndRebuildsTheSurface) {
    SkinFixture f;
    VRKObject& own = *f.list->GetOwnObject();
    own.m_type = 20069;
    own.m_frame = 5;
    f.list->UpdateOwnSkin(true);
    EXPECT_EQ(f.list->OwnSkinIndex(), 124);
    EXPECT_EQ(own.m_skinIndex, 124);
    EXPECT_EQ(f.list->SkinLoaded(124), 1);
    EXPECT_EQ(own.m_frame, 1);
    EXPECT_EQ(own.m_frameStep, 1);
    EXPECT_EQ(own.m_surfaceWidth, 32u);  // the recording skin has an empty box
    EXPECT_EQ(own.m_surfaceHeight, 16u);
    // The own skin holder, which receives the foreground in front of the character, is made anew.
    EXPECT_EQ(f.list->OwnOverlap().GetWidth(), 32u);
    EXPECT_EQ(f.list->OwnOverlap().GetHeight(), 16u);

    own.m_type = 3000;  // no row: skin 0
    f.list->UpdateOwnSkin(true);
    EXPECT_EQ(f.list->OwnSkinIndex(), 0);
    EXPECT_NE(f.Sprite(0), nullptr);
}

}  // namespace
