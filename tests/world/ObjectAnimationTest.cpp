// The world objects' frame steps and cycles, their queued actions and the per-tick timings of
// dying forms, corpses and delayed hit sounds.
#include <gtest/gtest.h>

#include <vector>

#include "core/Clock.h"
#include "sprites/BasicSprite.h"
#include "world/ObjectAnimation.h"
#include "world/ObjectServices.h"
#include "world/ObjectTypeTables.h"
#include "world/VisualObjectList.h"
#include "world/WorldSound.h"

namespace {

// The main-pass update of an object of the list, the list starting its queued actions as the
// draw pass has it.
void UpdateThroughList(VisualObjectList& list, VRKObject& o, bool animate) {
    UpdateListedObject(o, animate,
                       [&list](VRKObject& object, ObjectAction& action) { list.StartNextAction(object, action); });
}

// A still object: arrived (no offsets, no steps), nothing queued.
void Stand(VRKObject& o) {
    o.m_frame = 1;
    o.m_frameStep = 1;
    o.m_frameDelay = 1;
    o.m_attackDelay = 1;
    o.m_animMode = 0;
}

TEST(ObjectAnimation, IdleCycleShowsItsFramesForAThirdOfTheTime) {
    VisualObjectList list;
    VRKObject o;
    Stand(o);
    o.m_action = 1;
    o.m_standMoveFrameCount = 4;
    std::vector<int> shown;
    for (int i = 0; i < 23; ++i) {
        UpdateThroughList(list, o, true);
        shown.push_back(o.m_frame);
    }
    const std::vector<int> expected = {2, 3, 4, 1, 1, 1, 1, 1, 1, 1, 1,      // the first cycle: 11 frames
                                       2, 3, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // then twelve
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(o.m_action, 1);
}

TEST(ObjectAnimation, CombatIdleUsesTheCombatCountAndADivisorOfZeroCountsAsOne) {
    VisualObjectList list;
    VRKObject o;
    Stand(o);
    o.m_frameDelay = 0;
    o.m_action = 3;
    o.m_standAttackFrameCount = 2;
    o.m_standMoveFrameCount = 9;
    UpdateThroughList(list, o, true);
    EXPECT_EQ(o.m_action, 4);
    EXPECT_EQ(o.m_frame, 2);
    UpdateThroughList(list, o, true);
    EXPECT_EQ(o.m_frame, 1);
}

TEST(ObjectAnimation, WithoutAnimationFramesOnlyTheAttackTickCountsAndMovementGoesOn) {
    VisualObjectList list;
    VRKObject o;
    Stand(o);
    o.m_offsetX = 32;
    o.m_moveX = 32;
    o.m_stepX = -4;
    o.m_animTick = 4;
    o.m_attacking = 1;
    o.m_attackFrameCount = 3;
    for (int i = 0; i < 3; ++i) UpdateThroughList(list, o, false);
    EXPECT_EQ(o.m_offsetX, 20);
    EXPECT_EQ(o.m_frameTick, 0);
    EXPECT_EQ(o.m_attackFrame, 0);
    EXPECT_EQ(o.m_attackTick, 3);
    EXPECT_EQ(o.m_frame, 1);
}

TEST(ObjectAnimation, AnArrivedAttackerAdvancesOnlyItsAttackAndEndsOnFrameOne) {
    VisualObjectList list;
    VRKObject o;
    Stand(o);
    o.m_frame = 3;
    o.m_attacking = 1;
    o.m_attackFrameCount = 3;
    o.m_standMoveFrameCount = 4;
    UpdateThroughList(list, o, true);
    UpdateThroughList(list, o, true);
    EXPECT_EQ(o.m_attackFrame, 2);
    EXPECT_EQ(o.m_frame, 3);
    UpdateThroughList(list, o, true);
    EXPECT_EQ(o.m_attacking, 0);
    EXPECT_EQ(o.m_attackFrame, 0);
    EXPECT_EQ(o.m_frame, 1);
}

TEST(ObjectAnimation, PlayOnceMarksForRemovalOnItsLastButOneFrame) {
    VisualObjectList list;
    VRKObject o;
    Stand(o);
    o.m_animMode = 3;
    o.m_animTick = 5;
    std::vector<int> frames;
    while (!o.m_removePending && frames.size() < 10) {
        frames.push_back(o.m_frame);
        UpdateThroughList(list, o, true);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4}));
}

TEST(ObjectAnimation, DyingFormStopsOnItsCorpseFrame) {
    VRKObject o;
    o.m_type = 25010;
    o.m_corpseFrameCount = 6;
    o.m_attacking = 1;
    for (int i = 0; i < 10; ++i) AdvanceDyingFrame(o, true);
    EXPECT_EQ(o.m_dyingFrame, 5);
    EXPECT_EQ(o.m_attacking, 0);
    VRKObject unit;
    unit.m_type = 10007;
    unit.m_corpseFrameCount = 6;
    AdvanceDyingFrame(unit, true);
    EXPECT_EQ(unit.m_dyingFrame, 0);
}

class SkinValues : public BasicSprite {};

TEST(ObjectAnimation, OwnWalkRunsForthAndBackAndIdleFollowsTheAttack) {
    SkinValues skin;
    skin.m_kind = 1;
    skin.m_walkFrameCount = 4;
    skin.m_attackFrameCount = 2;
    skin.m_standMoveFrameCount = 4;
    VRKObject own;
    Stand(own);
    uint8_t idle = 0;
    std::vector<int> frames = {own.m_frame};
    for (int i = 0; i < 7; ++i) {
        const OwnDrawing d = AnimateOwn(own, skin, idle, true, true, true);
        EXPECT_EQ(d.kind, OwnDrawing::Walk);
        frames.push_back(d.frame + 1);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 2}));
    EXPECT_EQ(own.m_action, 2);

    own.m_attacking = 1;
    own.m_attackFrame = 0;
    EXPECT_EQ(AnimateOwn(own, skin, idle, false, true, true).kind, OwnDrawing::Attack);
    const OwnDrawing after = AnimateOwn(own, skin, idle, false, true, true);
    EXPECT_EQ(own.m_attacking, 0);
    EXPECT_EQ(after.kind, OwnDrawing::Walk);
    EXPECT_EQ(after.frame, 0);  // its next drawing shows frame 1
    AnimateOwn(own, skin, idle, false, true, true);
    EXPECT_EQ(own.m_action, 4);  // the combat idle (no frames in this skin: frame 1 stays)
    EXPECT_EQ(own.m_frame, 1);
}

// ---- Actions ----

int g_animationPlays = 0;
struct SoundHooks {
    WorldSoundHooks before = GetWorldSoundHooks();
    SoundHooks() {
        g_animationPlays = 0;
        WorldSoundHooks h;
        h.play = [](void*, int) { ++g_animationPlays; };
        h.release = [](void* p) { delete static_cast<int*>(p); };
        h.byId = [](uint16_t id) -> void* { return new int(id); };
        h.copy = [](void* p) -> void* { return new int(*static_cast<int*>(p)); };
        SetWorldSoundHooks(h);
    }
    ~SoundHooks() { SetWorldSoundHooks(before); }
};

struct ActionList {
    DetachedObjectServices services;  // no sound engine, map view or sending here
    VisualObjectList list;
    ManualClock clock{1000};
    ActionList() {
        list.SetServices(&services);
        list.GetGraphic(objtables::ItemGraphicId(120));  // items enter the list only with a graphic
        list.SetViewRange(31, 47);
        list.SetObjectRange(31, 47);
        list.SetCentre(100, 100);
        list.SetClock(&clock);
        list.SetOwnId(1);
    }
    VRKObject& Add(uint32_t id, uint16_t type, int x, int y) {
        ObjectSpawn s;
        s.id = id;
        s.type = type;
        s.x = x;
        s.y = y;
        list.AddObject(s);
        return *list.Find(id);
    }
};

TEST(ObjectActions, MoveStepsFaceTheirWay) {
    struct Case {
        int dx, dy;
        uint8_t facing;
    } cases[] = {{1, 0, 6}, {-1, 0, 4}, {0, 1, 2}, {0, -1, 8}, {1, 1, 3}, {-1, 1, 1}, {1, -1, 9}, {-1, -1, 7}};
    for (const Case& c : cases) {
        ActionList f;
        VRKObject& o = f.Add(7, 10007, 100, 100);
        ObjectAction move;
        move.kind = ObjectAction::Move;
        move.x = uint16_t(100 + c.dx);
        move.y = uint16_t(100 + c.dy);
        f.list.StartNextAction(o, move);
        EXPECT_EQ(o.m_direction, c.facing) << c.dx << "," << c.dy;
        EXPECT_EQ(o.m_offsetX, -32 * c.dx);
        EXPECT_EQ(o.m_offsetY, -16 * c.dy);
        EXPECT_EQ(o.m_viewX, c.dx);
        EXPECT_EQ(o.m_action, 2);
    }
}

TEST(ObjectActions, ABacklogSpeedsTheStepUp) {
    // The unit step at 16 frames a second is 8 x 4 pixels, halved by the divisor 2.
    struct Case {
        int queued;
        float speed;
    } cases[] = {{0, 4.0f}, {4, 4.0f}, {5, 8.0f}, {6, 8.0f}, {7, 16.0f}};
    for (const Case& c : cases) {
        ActionList f;
        VRKObject& o = f.Add(7, 10007, 100, 100);
        o.m_kind = 2;
        for (int i = 0; i < c.queued; ++i) {
            auto* a = new ObjectAction;
            a->x = 105;
            a->y = 100;
            o.m_actions.Push(a);
        }
        ObjectAction move;
        move.x = 101;
        move.y = 100;
        f.list.StartNextAction(o, move);
        EXPECT_FLOAT_EQ(o.m_stepX, c.speed) << c.queued;
    }
}

TEST(ObjectActions, ANonMoveBehindABacklogIsDroppedWhenTheStepIsDone) {
    ActionList f;
    VRKObject& o = f.Add(7, 10007, 100, 100);
    for (int i = 0; i < 5; ++i) o.m_actions.Push(new ObjectAction);
    ObjectAction turn;
    turn.kind = ObjectAction::Turn;
    turn.direction = 4;
    const uint8_t before = o.m_direction;
    f.list.StartNextAction(o, turn);
    EXPECT_EQ(o.m_direction, before);
}

TEST(ObjectActions, AMoveToTheSameCellRefreshesInsteadOfQueueing) {
    ActionList f;
    VRKObject& o = f.Add(7, 10007, 100, 100);
    VisualObjectList::MoveArgs m;
    m.id = 7;
    m.x = 100;
    m.y = 100;
    m.type = 10007;
    m.health = 40;
    f.list.MoveObject(m);
    EXPECT_TRUE(o.m_actions.IsEmpty());
    EXPECT_EQ(o.m_healthPercent, 40);
    m.x = 101;
    m.health = -1;  // 255: unchanged
    f.list.MoveObject(m);
    EXPECT_EQ(o.m_actions.GetCount(), 1);
    EXPECT_EQ(o.m_healthPercent, 40);
    m.id = 8;
    m.type = 120;
    f.list.MoveObject(m);
    ASSERT_NE(f.list.Find(8), nullptr);
}

TEST(ObjectActions, FaceOwnTurnsBothTowardEachOther) {
    ActionList f;
    VRKObject& o = f.Add(7, 10007, 103, 100);  // three cells east of the own character
    ObjectAction face;
    face.kind = ObjectAction::FaceOwn;
    f.list.StartNextAction(o, face);
    EXPECT_EQ(o.m_direction, 4);
    EXPECT_EQ(f.list.GetOwnObject()->m_direction, 6);
    EXPECT_EQ(o.m_action, 1);
}

TEST(ObjectActions, HitSoundPlaysAfter150msAndGoesAt2501) {
    SoundHooks sounds;
    ActionList f;
    VRKObject& target = f.Add(9, 10007, 101, 100);
    target.m_hitSounds[0].SetFromId(200);
    target.m_hitSounds[1].SetFromId(201);
    target.m_hitSounds[2].SetFromId(202);
    f.list.PlayAttackSounds(9, 55);
    EXPECT_EQ(g_animationPlays, 1);  // the own swing at once
    EXPECT_EQ(target.m_healthPercent, 55);
    ASSERT_EQ(f.list.PendingHitSounds(), 1u);
    f.clock.Advance(150);
    f.list.UpdateObjectTimers();
    EXPECT_EQ(g_animationPlays, 1);
    f.clock.Advance(1);
    f.list.UpdateObjectTimers();
    EXPECT_EQ(g_animationPlays, 2);
    f.clock.Advance(2349);  // 2500 ms old
    f.list.UpdateObjectTimers();
    EXPECT_EQ(f.list.PendingHitSounds(), 1u);
    f.clock.Advance(1);
    f.list.UpdateObjectTimers();
    EXPECT_EQ(f.list.PendingHitSounds(), 0u);
    EXPECT_EQ(g_animationPlays, 2);
}

TEST(ObjectActions, AnAttackSchedulesItsHitSoundWhenItStarts) {
    SoundHooks sounds;
    ActionList f;
    VRKObject& attacker = f.Add(7, 10007, 100, 101);
    f.list.GetOwnObject()->m_type = objtype::kMan;
    f.list.QueueAttack(7, 1, 0, true, 30, 0);
    ASSERT_EQ(attacker.m_actions.GetCount(), 1);
    EXPECT_EQ(attacker.m_kind, 4);  // it attacks the own character: hostile
    ObjectAction* a = attacker.m_actions.Pop();
    EXPECT_FALSE(a->hitSound.IsEmpty());
    f.list.StartNextAction(attacker, *a);
    delete a;
    EXPECT_EQ(attacker.m_attacking, 1);
    EXPECT_EQ(attacker.m_action, 3);
    EXPECT_EQ(f.list.PendingHitSounds(), 1u);
    // Without the hit flag only the second sound may come (none here).
    f.list.QueueAttack(7, 1, 0, false, 30, 0);
    a = attacker.m_actions.Pop();
    f.list.StartNextAction(attacker, *a);
    delete a;
    EXPECT_EQ(f.list.PendingHitSounds(), 1u);
    // No attacker: nothing is queued.
    f.list.QueueAttack(55, 1, 0, true, 30, 0);
    EXPECT_EQ(f.list.Find(55), nullptr);
}

TEST(ObjectActions, DyingBecomesACorpseAfter500msAndGoesAfter5000) {
    ActionList f;
    VRKObject& o = f.Add(7, 25010, 100, 101);
    o.m_dying = 1;
    o.m_dyingType = 15010;
    o.m_dyingTime = f.clock.NowMs();
    o.m_offsetX = 8;
    o.m_moveX = 8;
    o.m_stepX = -4;
    f.clock.Advance(500);
    f.list.UpdateObjectTimers();
    EXPECT_EQ(o.m_type, 25010);
    f.clock.Advance(1);
    f.list.UpdateObjectTimers();
    EXPECT_EQ(o.m_type, 15010);
    EXPECT_EQ(o.m_dying, 0);
    EXPECT_TRUE(Arrived(o));
    EXPECT_EQ(o.m_removePending, 0);
    f.clock.Advance(4500);
    f.list.UpdateObjectTimers();
    EXPECT_EQ(o.m_removePending, 1);
}

}  // namespace
