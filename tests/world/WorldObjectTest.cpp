// World objects and the own character's data: speech lines, talk text in both styles, label
// styles and colours, the listed item types, map animations and overlap records, the pick grids,
// draw parameters, distances and nearby sounds, the screen-to-tile conversion and the crafting
// data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "sprites/TextLabel.h"
#include "world/PickGrids.h"
#include "core/ConversationPartner.h"
#include "world/VRKObject.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

// ---- Speech lines ----

TEST(Speech, LinesStand14PixelsApartAndANinthDropsTheOldest) {
    VRKObject o;
    o.AddSpeech("", 100, 0xFFFFFF);
    EXPECT_FALSE(o.HasSpeech()) << "an empty text adds nothing";
    o.AddSpeech("one", 100, 0xFFFFFF);
    o.AddSpeech("two", 100, 0xFFFFFF);
    EXPECT_EQ(o.SpeechRises(), (std::vector<int32_t>{14, 0}));
    for (int i = 0; i < 20; ++i) o.DrawSpeech(200, 200);  // each frame raises every line by one
    o.AddSpeech("three", 100, 0xFFFFFF);
    EXPECT_EQ(o.SpeechRises(), (std::vector<int32_t>{34, 20, 0})) << "the newest had risen 20: nothing moves";
    o.DrawSpeech(200, 200);
    o.AddSpeech("four", 100, 0xFFFFFF);
    EXPECT_EQ(o.SpeechRises(), (std::vector<int32_t>{48, 34, 14, 0})) << "13 more lift every line";
    for (int i = 0; i < 5; ++i) o.AddSpeech("more", 100, 0xFFFFFF);
    EXPECT_EQ(o.SpeechLineCount(), 8u) << "a ninth line removes the oldest at once";
    o.ClearSpeech();
    EXPECT_FALSE(o.HasSpeech());
}

TEST(Speech, OneExpiryPerCallAndAgesSurviveTheClockWrap) {
    VRKObject o;
    const uint32_t start = 0xFFFFF800u;  // 2048 ms before the clock wraps
    for (int i = 0; i < 3; ++i) o.AddSpeech("old", start + uint32_t(i), 0);
    o.AddSpeech("new", start + 2000, 0);
    EXPECT_FALSE(o.ExpireSpeech(start + 2500)) << "2500 ms is not more than 2500";
    const uint32_t later = start + 2600;  // after the wrap
    ASSERT_LT(later, start);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(o.ExpireSpeech(later)) << i;
        EXPECT_EQ(o.SpeechLineCount(), size_t(3 - i));
    }
    EXPECT_FALSE(o.ExpireSpeech(later)) << "the new line is 600 ms old";
    EXPECT_TRUE(o.ExpireSpeech(start + 4501));
    EXPECT_FALSE(o.HasSpeech());
}

// ---- Talk text ----

class TalkStyle : public ::testing::Test {
protected:
    void TearDown() override {
        CharacterOptions::Instance().SetOldText(0);
        ConversationPartner::Clear();
    }
};

TEST_F(TalkStyle, TheTalkBoxKeepsTheTextUntilCleared) {
    CharacterOptions::Instance().SetOldText(0);
    VRKObject o;
    o.m_emoteTicks = 40;
    EXPECT_FALSE(o.HasNameLabel());
    std::string shown = "x";
    o.ShowTalkText("Hello @sword@ friend", 0xFFFFFF, 0, 0, shown);
    EXPECT_EQ(o.m_emoteTicks, 0) << "talking ends the emote";
    EXPECT_TRUE(o.HasNameLabel());
    EXPECT_EQ(o.GetTalkText(), "Hello @sword@ friend");
    std::string keyword;
    int32_t id = 0;
    EXPECT_FALSE(o.NameHitTest(false, 0, 0, keyword, id));
    o.ClearTalk();
    EXPECT_FALSE(o.HasNameLabel());
    EXPECT_EQ(o.GetTalkText(), "");
    EXPECT_NE(o.DialogBox(), nullptr) << "the box stays, emptied";
}

TEST_F(TalkStyle, TheOldBubbleListsKeywordsAndKeepsItsFirstColour) {
    CharacterOptions::Instance().SetOldText(1);
    VRKObject o;
    o.m_id = 77;
    ConversationPartner::Set({77, 10, 20, 0, 0});
    std::string shown;
    o.ShowTalkText("Buy a @sword@ or @shield@ today", 0x00FF00, 0, 0, shown);
    EXPECT_EQ(shown, "Buy a  <>> sword <>> shield");
    EXPECT_EQ(o.GetTalkText(), shown);
    EXPECT_EQ(ConversationPartner::Get().lineCount, o.BubbleLabel()->GetLineCount()) << "the talk partner's line count";
    EXPECT_EQ(ConversationPartner::Get().x, 10) << "the rest of the record is kept";
    std::string keyword;
    int32_t id = 0;
    EXPECT_TRUE(o.NameHitTest(false, -5000, -5000, keyword, id)) << "any point hits the bubble";
    o.Say("Another", 0x0000FF);
    EXPECT_EQ(o.BubbleLabel()->GetColors().Top(), 0x00FF00u) << "the colour given when the bubble was made";
    o.ClearTalk();
    EXPECT_EQ(o.BubbleLabel(), nullptr);
    EXPECT_FALSE(o.NameHitTest(false, 0, 0, keyword, id));
}

TEST(BubbleText, PairsOfAtSigns) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"   ", "   "},
        {"no pairs", "no pairs"},
        {"one @ only", "one @ only"},
        {"@a@", " <>> a"},
        {"Go @north@ then @east@ quickly", "Go  <>> north <>> east"},
        {"x @a@ y @unclosed", "x  <>> a"},
        {"@@", " <>> "},
    };
    for (const Case& c : cases) EXPECT_EQ(VRKObject::BuildBubbleText(c.in), c.out) << c.in;
}

// ---- Labels ----

TEST(Labels, StyleTable) {
    struct Case {
        uint16_t type;
        uint8_t status;
        int8_t kind;
        uint8_t relation;
        uint8_t expected;
    } cases[] = {
        {0, 1, 1, 3, LabelStyle::None},        {3000, 0, 0, 0, LabelStyle::Item},
        {3000, 3, 0, 0, LabelStyle::Item},     {3001, 0, 0, 0, LabelStyle::None},
        {10001, 1, 0, 0, LabelStyle::Player},  {10000, 1, 0, 0, LabelStyle::Npc},
        {20001, 0, 1, 0, LabelStyle::Player},  {20001, 0, 4, 0, LabelStyle::Monster},
        {20001, 4, 0, 0, LabelStyle::Monster}, {30001, 4, 4, 0, LabelStyle::Npc},
        {20001, 2, 0, 0, LabelStyle::Npc},     {20001, 0, 0, 3, LabelStyle::Npc},
        {20001, 0, 0, 0, LabelStyle::None},    {5, 2, 0, 0, LabelStyle::Npc},
    };
    for (const Case& c : cases) {
        VRKObject o;
        o.m_type = c.type;
        o.m_status = c.status;
        o.m_kind = c.kind;
        o.m_relation = c.relation;
        o.m_nameColor = 0x123456;
        const LabelStyle s = o.GetLabelStyle(false, false);
        EXPECT_EQ(s.m_kind, c.expected) << c.type << "/" << int(c.status) << "/" << int(c.kind);
        EXPECT_EQ(s.m_visible, c.expected != LabelStyle::None);
    }
    VRKObject monster;
    monster.m_type = 20001;
    monster.m_kind = 4;
    monster.m_nameColor = 0x111111;
    EXPECT_EQ(monster.GetLabelStyle(false, true).m_color, VRKObject::kRadarMonsterColour);
    EXPECT_EQ(monster.GetLabelStyle(false, false).m_color, 0x111111u);
    CharacterOptions::Instance().SetRadarMonsters(1);
    EXPECT_FALSE(monster.GetLabelStyle(false, false).m_visible) << "filtered out by the radar option";
    EXPECT_TRUE(monster.GetLabelStyle(true, false).m_visible) << "unless forced";
    CharacterOptions::Instance().SetRadarMonsters(0);
}

TEST(Labels, AMonsterInTheNpcColourShowsAndKeepsItsOwn) {
    VRKObject o;
    o.m_type = 20001;
    o.m_kind = 4;
    o.m_nameColor = VRKObject::kNpcLabelColour;
    o.m_name = "Wolf";
    EXPECT_FALSE(o.HasLabels());
    o.RefreshLabels(false);
    EXPECT_EQ(o.m_nameColor, VRKObject::kMonsterLabelColour);
    ASSERT_TRUE(o.HasLabels());
    EXPECT_EQ(o.NameLabel()->GetColors().Top(), VRKObject::kMonsterLabelColour);
    EXPECT_EQ(o.NameLabel()->GetText(), "Wolf");
    o.DrawLabels(100, 100);
    o.ReleaseLabels();
    EXPECT_FALSE(o.HasLabels());
    VRKObject nothing;
    nothing.RefreshLabels(true);
    EXPECT_EQ(nothing.NameLabel(), nullptr) << "type 0 has no label";
}

// ---- The object list ----

TEST(ObjectList, ListedItemTypes) {
    VisualObjectList list;
    struct Case {
        uint16_t type;
        bool listed;
    } cases[] = {{14, true},    {15, false},   {16, false},  {17, false},   {18, true},    {1624, true},
                 {1625, false}, {3000, false}, {3001, true}, {10001, true}, {1390, false}, {1, true}};
    for (const Case& c : cases) EXPECT_EQ(list.IsListedType(c.type), c.listed) << c.type;
    EXPECT_EQ(list.GetOwnObject(), list.GetOwnObject());
    list.Reset();
    EXPECT_EQ(list.PendingOwnType(), 10011);
    EXPECT_FALSE(list.PendingOwnTypeSet());
}

TEST(ObjectList, MapAnimationsAndOverlapRecords) {
    VisualObjectList list;
    list.AddMapAnimation(10, 20, 1, 100, 2000, 0);
    EXPECT_EQ(list.MapAnimationAt(0)->id, VisualObjectList::kFirstMapAnimationId);
    list.AddMapAnimation(10, 20, 1, 7, 2000, 3);
    EXPECT_EQ(list.MapAnimationCount(), 1) << "the same place and type again";
    for (int i = 1; i < 1100; ++i) list.AddMapAnimation(int16_t(i), 20, 1, 100, 2000, 0);
    EXPECT_EQ(list.MapAnimationCount(), 1000);
    EXPECT_EQ(list.MapAnimationAt(999)->id, -9999);
    EXPECT_EQ(list.MapAnimationAt(1000), nullptr);
    list.ClearMapAnimations();
    list.AddMapAnimation(1, 1, 0, 100, 2025, 0);
    EXPECT_EQ(list.MapAnimationAt(0)->id, VisualObjectList::kFirstMapAnimationId);

    const uint8_t a[16] = {1}, b[16] = {2};
    list.RecordOverlapAnimation(5, 2000, 3, 4, a);
    list.RecordOverlapAnimation(5, 2040, 6, 7, b);
    ASSERT_NE(list.FindOverlap(5), nullptr);
    EXPECT_EQ(list.FindOverlap(5)->baseId, 2040) << "one record per object: the second";
    EXPECT_EQ(list.FindOverlap(5)->drawBlock[0], 2);
    list.RecordOverlapAnimation(VisualObjectList::kOwnOverlapId, 2000, 0, 0, a);
    list.ForgetOverlap(12345);
    EXPECT_NE(list.FindOverlap(5), nullptr);
    list.ForgetOverlap(5);
    EXPECT_EQ(list.FindOverlap(5), nullptr);
    EXPECT_NE(list.FindOverlap(VisualObjectList::kOwnOverlapId), nullptr);
    list.ForgetOverlap(-1);
    EXPECT_EQ(list.FindOverlap(VisualObjectList::kOwnOverlapId), nullptr);
}

TEST(ObjectList, LightImagesAndSkinSlots) {
    int w = 0, h = 0;
    VisualObjectList::LightSize(0, w, h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 384);
    EXPECT_STREQ(VisualObjectList::LightFile(10), "lightlanternewood02.raw");
    VisualObjectList::LightSize(11, w, h);
    EXPECT_EQ(w, 0);
    VisualObjectList list;
    list.SkinLoaded(349) = 1;
    list.SkinSoundIds(349)[11] = 7;
    list.Reset();
    EXPECT_EQ(list.SkinLoaded(349), 0);
    EXPECT_EQ(list.SkinSoundIds(349)[11], 0);
}

// ---- Pick grids, draw parameters, distances and sounds ----

TEST(PickGrids, ClearingGivesTheEmptyValues) {
    g_pickClassGrid.Resize(5, 4);
    g_pickIdGrid.Resize(5, 4);
    g_pickDepthGrid.Resize(5, 4);
    g_pickUnitGrid.Resize(5, 4);
    g_pickClassGrid.At(1, 1) = 3;
    g_pickIdGrid.At(4, 3) = 99;
    g_pickDepthGrid.At(0, 0) = 12;
    g_pickUnitGrid.At(2, 2) = 1;
    ClearPickGrids();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(g_pickClassGrid.At(x, y), 0u);
            EXPECT_EQ(g_pickIdGrid.At(x, y), 0u);
            EXPECT_EQ(g_pickDepthGrid.At(x, y), kEmptyPickDepth);
            EXPECT_EQ(g_pickUnitGrid.At(x, y), 0u);
        }
    g_pickIdGrid.At(7, 0) = 5;  // outside: lost
    EXPECT_EQ(g_pickIdGrid.At(7, 0), 0u);
    for (CellGrid* g : {&g_pickClassGrid, &g_pickIdGrid, &g_pickDepthGrid, &g_pickUnitGrid}) g->Resize(0, 0);
}

TEST(ObjectList, DrawParametersLiveForOneFrame) {
    VisualObjectList list;
    EXPECT_EQ(list.DrawParams(), nullptr);
    list.CreateDrawParams();
    ASSERT_NE(list.DrawParams(), nullptr);
    ASSERT_NE(list.DrawClip(), nullptr);
    EXPECT_EQ(list.DrawParams()->flags, 0u);
    EXPECT_EQ(list.DrawClip()->right, 0);
    list.DeleteDrawParams();
    EXPECT_EQ(list.DrawParams(), nullptr);
    EXPECT_EQ(list.DrawClip(), nullptr);
    list.CreateDrawParams();
    list.Reset();
    EXPECT_EQ(list.DrawParams(), nullptr) << "the reset forgets them";
}

int g_nearbyPlays = 0;
TEST(Sounds, NearbySoundsAreHeardBelow25Cells) {
    SetWorldSoundHooks({[](void*, int) { ++g_nearbyPlays; }, [](void*) {}});
    int handle = 0;
    WorldSound sound;
    sound.Set(&handle);
    VRKObject o;
    struct Case {
        int16_t dx, dy;
        bool heard;
    } cases[] = {{24, 0, true},   {0, -24, true},  {17, 18, true},   {25, 0, false},
                 {18, 18, false}, {-25, 0, false}, {100, 100, false}};
    // (17, 18) is 24.76 cells away and counts as 24; (18, 18) is 25.46.
    for (const Case& c : cases) {
        g_nearbyPlays = 0;
        o.m_viewX = c.dx;
        o.m_viewY = c.dy;
        VisualObjectList::PlaySoundNear(&sound, &o);
        EXPECT_EQ(g_nearbyPlays, c.heard ? 1 : 0) << c.dx << "," << c.dy;
    }
    g_nearbyPlays = 0;
    VisualObjectList::PlaySoundNear(&sound, nullptr);
    EXPECT_EQ(g_nearbyPlays, 1) << "no object: heard whatever the distance";
    VisualObjectList::PlaySoundNear(nullptr, &o);
    WorldSound silent;
    VisualObjectList::PlaySoundNear(&silent, nullptr);
    EXPECT_EQ(g_nearbyPlays, 1);
    EXPECT_EQ(VisualObjectList::TileDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(VisualObjectList::TileDistance(0, 0, 1, 1), 1);
    EXPECT_EQ(VisualObjectList::GetDistance(-3, -4), 5);
    sound.Set(nullptr);
    SetWorldSoundHooks({});
}

// ---- The own character's data ----

TEST(OwnCharacter, ScreenToTileRoundsDown) {
    Global::GetInstance().SetViewSize(1024, 768);
    VRKPlayer player;
    EXPECT_EQ(player.m_level.load(), 10000u);
    VRKPlayer::Set(player.m_x, 100);
    VRKPlayer::Set(player.m_y, 200);
    const int32_t cx = 512 - 16, cy = 384 + 24;
    struct Case {
        int32_t px, py, tx, ty;
    } cases[] = {{cx, cy, 100, 200},          {cx - 1, cy, 99, 200},        {cx - 32, cy, 99, 200},
                 {cx - 33, cy, 98, 200},      {cx, cy + 15, 100, 200},      {cx, cy + 16, 100, 201},
                 {cx + 31, cy - 1, 100, 199}, {cx + 32, cy - 16, 101, 199}, {cx, cy - 17, 100, 198}};
    for (const Case& c : cases) {
        int32_t x = 0, y = 0;
        player.ScreenToTile(c.px, c.py, x, y);
        EXPECT_EQ(x, c.tx) << c.px - cx;
        EXPECT_EQ(y, c.ty) << c.py - cy;
    }
    Global::GetInstance().SetViewSize(0, 0);
}

// The crafting list holds one entry: a new one replaces the old with everything it owns (the
// sanitizer build sees a leak), and a clear empties it.
TEST(OwnCharacter, ReplacingAndClearingCraftingFreeEverythingItOwns) {
    VRKPlayer player;
    player.ClearCrafting();  // empty: nothing happens
    EXPECT_EQ(player.CraftingCount(), 0u);
    for (int e = 0; e < 2; ++e) {
        auto entry = std::make_unique<CraftingEntry>();
        for (int i = 0; i < 3; ++i)
            entry->professions.push_back(std::make_unique<CraftingProfession>(CraftingProfession{"Smith"}));
        for (int i = 0; i < 4; ++i) {
            auto f = std::make_unique<CraftingFormula>();
            f->name = "Formula with a name long enough to live on the heap";
            for (int k = 0; k < 5; ++k)
                f->ingredients.push_back(std::make_unique<CraftingIngredient>(CraftingIngredient{"Iron ore, refined"}));
            entry->formulas.push_back(std::move(f));
        }
        player.ReplaceCrafting(std::move(entry));
        EXPECT_EQ(player.CraftingCount(), 1u);
    }
    player.ReplaceCrafting(nullptr);
    EXPECT_EQ(player.CraftingCount(), 0u);
    player.ReplaceCrafting(std::make_unique<CraftingEntry>());
    player.Lock();  // the dispatcher clears under the Player lock (re-entrant)
    player.ClearCrafting();
    player.Unlock();
    EXPECT_EQ(player.CraftingCount(), 0u);
    player.ClearCrafting();
    player.ReplaceCrafting(std::make_unique<CraftingEntry>());  // left for the destructor
}

}  // namespace
