// The world actions: the bytes of their requests, the facing code, the talk repeat and farewell,
// Shift attacks, target locking, stopping, walking and marking.
#include <gtest/gtest.h>

#include "core/Global.h"
#include "input/WorldActions.h"
#include "world/ObjectServices.h"
#include "world/VisualObjectList.h"
#include "tests/input/WorldActionsFixture.h"

namespace actiontest {
namespace {

TEST(FacingCode, KeypadNumberingInScreenTerms) {
    struct Case {
        int32_t dx, dy;
        uint8_t facing;
    };
    const Case cases[] = {{0, -5, 8}, {2, -4, 9}, {5, 0, 6},   {3, 3, 3}, {0, 5, 2},
                          {-3, 3, 1}, {-5, 0, 4}, {-3, -3, 7}, {0, 0, 3}, {3, -3, 6}};
    for (const Case& c : cases) EXPECT_EQ(worldaction::FacingCode(c.dx, c.dy), c.facing) << c.dx << "," << c.dy;
}

TEST_F(WorldActionsTest, TalkSendsRequest30WithTheTileFacingColourAndLoginValue) {
    world.Place(500, 10, 12, {0, -5, 3});
    Hover(10, 12);
    TalkToNpc(kClick, 0, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, worldaction::kTalk);
    EXPECT_EQ(sent[0].payload,
              Cat({Be16(100), Be16(195), Be32(500), {8}, Be32(0x0000DCFF), Be32(0xABCDEF01), Be16(0)}));
    EXPECT_EQ(world.ownDirection, 8) << "the own character faces the one it talks to";
    EXPECT_EQ(TalkNpcId(), 500u);
    EXPECT_EQ(ActionTargetId.load(), 500);
    const ConversationPartnerRecord r = ConversationPartner::Get();
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 195);
    EXPECT_EQ(r.world, 3);
}

// Talking to a character frees its name labels in the world-object list (they are built anew with
// the next name shown): the environment's own label reset, which the program does not override.
TEST_F(WorldActionsTest, TalkingToACharacterResetsItsLabelsInTheObjectList) {
    DetachedObjectServices services;
    VisualObjectList& objects = VisualObjectList::Instance();
    objects.Lock();
    objects.SetServices(&services);
    objects.Reset();
    objects.SetCentre(100, 200);
    ObjectSpawn guide;
    guide.id = 500;
    guide.type = 20001;
    guide.x = 100;
    guide.y = 195;
    ASSERT_TRUE(objects.AddObject(guide));
    ObjectSpawn bystander = guide;
    bystander.id = 501;
    bystander.x = 102;
    ASSERT_TRUE(objects.AddObject(bystander));
    objects.SetObjectName(500, "Guide", 1, 0xFFFFFF, 0);
    objects.SetObjectName(501, "Brom", 1, 0xFFFFFF, 0);
    ASSERT_TRUE(objects.Find(500)->HasLabels());
    objects.Unlock();

    world.Place(500, 10, 12, {0, -5, 3});
    Hover(10, 12);
    TalkToNpc(kClick, 0, 0, 0);

    objects.Lock();
    EXPECT_FALSE(objects.Find(500)->HasLabels()) << "the character talked to";
    EXPECT_TRUE(objects.Find(501)->HasLabels()) << "another character keeps its labels";
    objects.Reset();
    objects.SetServices(nullptr);
    objects.Unlock();
}

TEST_F(WorldActionsTest, ACharacterIsGreetedOnceIn5SecondsAndTheFormerOneGetsAFarewellFirst) {
    world.Place(500, 10, 12, {1, 1, 3});
    world.Place(600, 14, 12, {4, 1, 3});
    Hover(10, 12);
    TalkToNpc(kClick, 0, 0, 0);
    world.clock.Advance(4999);
    TalkToNpc(kClick, 0, 0, 0);
    EXPECT_EQ(TakeIds(), (std::vector<uint16_t>{30})) << "no second greeting within 5 s";
    world.clock.Advance(2);
    TalkToNpc(kClick, 0, 0, 0);
    EXPECT_EQ(TakeIds(), (std::vector<uint16_t>{30})) << "after 5 s the character is greeted again";

    Hover(14, 12);
    TalkToNpc(kClick, 0, 0, 0);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, worldaction::kSay);
    const std::vector<uint8_t>& say = sent[0].payload;
    EXPECT_EQ(std::vector<uint8_t>(say.begin() + 4, say.begin() + 8), Be32(500)) << "to the former partner";
    EXPECT_EQ(std::string(say.end() - 9, say.end()), "Bye Adieu");
    EXPECT_EQ(sent[1].id, worldaction::kTalk);
    EXPECT_EQ(TalkNpcId(), 600u);
}

TEST_F(WorldActionsTest, ADyingCharacterIsNotGreetedButBecomesThePartner) {
    world.Place(500, 10, 12, {1, 1, 3, false});
    Hover(10, 12);
    TalkToNpc(kClick, 0, 0, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(TalkNpcId(), 500u);
}

TEST_F(WorldActionsTest, SayCarriesTheTextAndCutsItAt65535Bytes) {
    world.Place(500, 10, 12, {-3, 3, 3});
    SayToNpc("Hi", 500);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, worldaction::kSay);
    EXPECT_EQ(sent[0].payload,
              Cat({Be16(97), Be16(203), Be32(500), {1}, Be32(0x0000DCFF), Be32(0xABCDEF01), Be16(2), {'H', 'i'}}));
    sent.clear();
    SayToNpc(std::string(70000, 'x'), 500);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& p = sent[0].payload;
    ASSERT_EQ(p.size(), 19u + 65535u);
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 17, p.begin() + 19), Be16(65535));
}

TEST_F(WorldActionsTest, UseAtOnceSends23AndStartsAWalk) {
    world.Place(700, 20, 20, {2, -1, 6});
    Hover(20, 20);
    UseObjectNow(kClick, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, worldaction::kUse);
    EXPECT_EQ(sent[0].payload, Cat({Be16(102), Be16(199), Be32(700)}));
    ASSERT_EQ(world.walks.size(), 1u);
    EXPECT_EQ(world.walks[0], (std::pair<int32_t, int32_t>{102, 199}));
}

TEST_F(WorldActionsTest, PickingUpNextToTheItemSends11AndAFarItemGetsAStep) {
    world.Place(800, 20, 20, {1, 0, 5});
    Hover(20, 20);
    world.reached = true;
    PickUpOrInspectItem(kClick, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, worldaction::kPickUp);
    EXPECT_EQ(sent[0].payload, Cat({Be16(101), Be16(200), Be32(800)}));
    EXPECT_EQ(world.walk.pendingPickUp->load(), 0);
    sent.clear();

    world.reached = false;
    world.nextDirection = 3;
    PickUpOrInspectItem(kClick, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 3) << "the step request is the direction";
    EXPECT_TRUE(sent[0].payload.empty()) << "a step has no fields";
    EXPECT_EQ(world.walk.pendingPickUp->load(), 1);
    PickUpOrInspectItem(kClick, 0, 0);
    EXPECT_EQ(sent.size(), 1u) << "one step per step-allowed period";
}

TEST_F(WorldActionsTest, ARightClickOnAnItemAsksForItsInformationOrItsName) {
    world.Place(800, 20, 20, {1, 0, 5});
    Hover(20, 20);
    PickUpOrInspectItem(kRightClick, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, worldaction::kItemInfo);
    EXPECT_EQ(sent[0].payload, Be32(800));
    EXPECT_TRUE(world.nameRequests.empty()) << "no name request with ITEM_INFO on";
    Global::GetInstance().Lock();
    EXPECT_EQ(Global::GetInstance().GetItemInfo().objectId, 800u);
    Global::GetInstance().Unlock();
    sent.clear();
    CharacterOptions::Instance().SetItemInfo(0);
    PickUpOrInspectItem(kRightClick, 0, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(world.nameRequests, (std::vector<uint32_t>{800}));
}

TEST_F(WorldActionsTest, ARangedAttackerSends24AtOnceAMeleeOneWalksToAttack) {
    world.Place(900, 30, 30, {3, 2, 2});
    Hover(30, 30);
    world.ranged = true;
    AttackOrTarget(kClick, 0, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, worldaction::kAttack);
    EXPECT_EQ(sent[0].payload, Cat({Be16(103), Be16(202), Be32(900)}));
    EXPECT_EQ(ActionTargetId.load(), 900);
    sent.clear();

    world.ranged = false;
    AttackOrTarget(kClick, 0, 0, 0);
    EXPECT_TRUE(sent.empty()) << "the game flow sends the attack on arrival";
    EXPECT_EQ(world.walk.attackFollow->load(), 1);
    EXPECT_EQ(world.walk.pendingAttack->load(), 1);
    EXPECT_EQ(world.walk.targetId->load(), 900u);
    EXPECT_EQ(world.walk.attackX->load(), 103);
    ASSERT_EQ(world.walks.size(), 1u);
    EXPECT_EQ(world.walks[0], (std::pair<int32_t, int32_t>{103, 202}));
}

TEST_F(WorldActionsTest, ShiftAttacksGoOutAtMostOnceIn500MsAndOnlyAtHostileUnits) {
    world.Place(910, 30, 30, {3, 2, 3});  // something to talk to, not to attack
    Hover(30, 30);
    world.shift = true;
    world.ranged = true;
    AttackOrTarget(kClick, 0, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, Cat({Be16(100), Be16(200), Be32(0)})) << "the own tile and no object";
    world.clock.Advance(500);
    AttackOrTarget(kClick, 0, 0, 0);
    EXPECT_EQ(sent.size(), 1u) << "500 ms after the last one: not yet";
    world.clock.Advance(1);
    world.objects[910].colour = 2;
    AttackOrTarget(kClick, 0, 0, 0);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].payload, Cat({Be16(103), Be16(202), Be32(910)}));
    EXPECT_EQ(ActionTargetId.load(), 910);
}

TEST_F(WorldActionsTest, ADoubleClickLocksTheTargetWithin24CellsAndComplainsFrom25) {
    CharacterOptions::Instance().SetLockTarget(1);
    const Global& g = Global::GetInstance();
    const int32_t cx = g.GetHalfViewCellsX(), cy = g.GetHalfViewCellsY();
    world.Place(920, cx + 24, cy, {24, 0, 2});
    world.Place(921, cx, cy + 25, {0, 25, 2});
    world.ranged = true;

    Hover(cx + 24, cy);
    AttackOrTarget(kDouble, 0, 0, 0);
    EXPECT_EQ(CurrentTargetId.load(), 920);
    EXPECT_EQ(LockedTargetId.load(), 920);
    EXPECT_TRUE(world.chatLines.empty());

    CurrentTargetId = 0;
    Hover(cx, cy + 25);
    AttackOrTarget(kDouble, 0, 0, 0);
    EXPECT_EQ(CurrentTargetId.load(), 0);
    EXPECT_EQ(LockedTargetId.load(), 920) << "the lock stays where it was";
    EXPECT_EQ(world.chatLines, (std::vector<std::string>{"text 1293/" + std::to_string(0x0000E38D)}));
    EXPECT_EQ(ActionTargetId.load(), 921) << "the action target is set either way";

    CharacterOptions::Instance().SetLockTarget(0);
    CurrentTargetId = 920;
    AttackOrTarget(kDouble, 0, 0, 0);
    EXPECT_EQ(CurrentTargetId.load(), 0) << "without LOCK_TARGET a double click unlocks";
    EXPECT_EQ(LockedTargetId.load(), 0) << "without LOCK_TARGET a double click unlocks";
}

// A click on the ground lets go of a locked unit that can no longer be targeted (it is dying or
// gone); a double click there lets go of it in any case.
TEST_F(WorldActionsTest, AGroundClickLetsGoOfALockedUnitThatCannotBeTargeted) {
    world.Place(930, 5, 5, {1, 1, 2});
    const struct {
        bool targetable;
        ClickStates click;
        int32_t lockedAfter;
    } cases[] = {{true, kClick, 930}, {false, kClick, 0}, {true, kDouble, 0}};
    for (const auto& c : cases) {
        world.objects[930].targetable = c.targetable;
        LockedTargetId = 930;
        Hover(0, 0);
        WalkOrStop(c.click, 0, 0);
        EXPECT_EQ(LockedTargetId.load(), c.lockedAfter) << c.targetable << " " << c.click[0];
    }
    LockedTargetId = 0;
}

TEST_F(WorldActionsTest, AGroundClickWithATargetSends269AndTheNextClickWalks) {
    world.Place(930, 30, 30, {3, 2, 2});
    ActionTargetId = 930;
    WalkOrStop(kClick, 64, 32);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, worldaction::kStop);
    EXPECT_TRUE(sent[0].payload.empty());
    EXPECT_EQ(world.stops, 1);
    EXPECT_EQ(ActionTargetId.load(), 0);
    EXPECT_TRUE(world.walks.empty());

    WalkOrStop(kClick, 64, 32);
    EXPECT_EQ(sent.size(), 1u);
    ASSERT_EQ(world.walks.size(), 1u);
    EXPECT_EQ(world.walks[0], (std::pair<int32_t, int32_t>{102, 202}));
    EXPECT_FALSE(world.walkForced[0]);
}

TEST_F(WorldActionsTest, HoldingTheButtonOnTheGroundTurnsWalkModeOn) {
    WalkOrStop(kHeld, 64, 32);
    EXPECT_EQ(WalkModeCursor.load(), 1);
    ASSERT_EQ(world.walkForced.size(), 1u);
    EXPECT_TRUE(world.walkForced[0]) << "the walk follows the pointer";
}

TEST_F(WorldActionsTest, MarkingLooksAtTheCellThenRightThenLeft) {
    world.Place(940, 41, 40, {30, 24, 1});
    Hover(40, 40);
    ToggleObjectMark(kClick, 0, 0);
    EXPECT_EQ(world.marksToggled, (std::vector<std::pair<int16_t, int16_t>>{{30, 24}}));
    Hover(60, 60);
    ToggleObjectMark(kClick, 0, 0);
    EXPECT_EQ(world.marksToggled.size(), 1u) << "nothing there";
}

}  // namespace
}  // namespace actiontest
