// The world objects' actions: queued moves, turns and attacks, their start in the draw pass, the
// attack and hit sounds, and the per-tick timings of dying forms, corpses and delayed hit sounds.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/TickTimer.h"
#include "sprites/BasicSprite.h"
#include "sprites/RandomGenerator.h"
#include "world/ObjectAnimation.h"
#include "world/ObjectTypeTables.h"
#include "world/VisualObjectList.h"

namespace {

constexpr uint32_t kHitSoundDelayMs = 150;
constexpr uint32_t kHitSoundLifeMs = 2501;
constexpr uint32_t kDyingMs = 500;
constexpr uint32_t kCorpseMs = 5000;

// World sounds by id.
constexpr uint16_t kWhoosh[3] = {4, 11, 12};
constexpr uint16_t kBowAttack = 20;
constexpr uint16_t kLaserWeapons = 126;
constexpr uint16_t kMaleHit1 = 98, kMaleHit2 = 99, kFemaleHit1 = 53, kFemaleHit2 = 54;

int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
int Sign(float v) { return v > 0.0f ? 1 : v < 0.0f ? -1 : 0; }

bool SpecialWeapon(uint8_t weapon) { return weapon == 136 || weapon == 138; }

// Keypad facing of a step by its pixel offsets (the offset is what is still to go, so the object
// faces against it).
uint8_t FacingOfOffsets(int32_t F, int32_t G) {
    const bool horizontal = 2 * std::abs(G) < std::abs(F);
    const bool vertical = 2 * std::abs(F) < std::abs(G);
    uint8_t diagonal, vert, horiz;
    if (G <= 0 && F <= 0) {
        diagonal = 3, vert = 2, horiz = 6;
    } else if (G <= 0) {
        diagonal = 1, vert = 2, horiz = 4;
    } else if (F <= 0) {
        diagonal = 9, vert = 8, horiz = 6;
    } else {
        diagonal = 7, vert = 8, horiz = 4;
    }
    return horizontal ? horiz : vertical ? vert : diagonal;
}

}  // namespace

void VisualObjectList::AddPendingHitSound(WorldSound& sound) {
    auto pending = std::make_unique<WorldSound>();
    pending->TakeFrom(sound);
    std::lock_guard<std::mutex> hold(m_delayedSoundsMutex);
    m_delayedSounds.push_back(DelayedSound{Now(), std::move(pending), false});
}

size_t VisualObjectList::PendingHitSounds() {
    std::lock_guard<std::mutex> hold(m_delayedSoundsMutex);
    return m_delayedSounds.size();
}

void VisualObjectList::MoveObject(const MoveArgs& m) {
    auto action = std::make_unique<ObjectAction>();
    action->objectId = m.id;
    if (m.x == 0xFFFF) {
        action->kind = ObjectAction::FaceOwn;
    } else {
        action->kind = ObjectAction::Move;
        action->x = m.x;
        action->y = m.y;
    }
    bool queued = false;
    auto found = objects_.find(m.id);
    if (found != objects_.end()) {
        VRKObject& o = *found->second;
        o.m_status = m.flags;
        if (m.x != o.m_mapX || m.y != o.m_mapY) {
            o.m_actions.Push(action.release());
            o.m_idleTicks = 0;
            queued = true;
        }
        if (m.applyRelation) {
            o.m_kind = objtables::KindOfCode(m.relationCode);
        }
        o.m_removePending = m.removeWhenDone;
        o.m_effectValue = m.followUpType;
        if (m.health > 0) o.m_healthPercent = static_cast<uint8_t>(m.health);
        if (m.combatMode > 0) o.m_markerKind = static_cast<uint8_t>(m.combatMode);
        if (m.visibility > 0) o.m_visibility = m.visibility;
    }
    if (!queued && m.type >= 1 && m.type <= 30000 && m.type != objtype::kMissile) {
        ObjectSpawn s;
        s.id = m.id;
        s.type = m.type;
        s.x = m.x;
        s.y = m.y;
        s.facing = 2;
        s.healthPercent = m.health > 0 ? static_cast<uint8_t>(m.health) : 100;
        if (found == objects_.end()) AddObject(s);
    }
}

void VisualObjectList::QueueAttack(uint32_t attacker, uint32_t target, uint8_t value, bool hit, int8_t health,
                                   uint8_t direction) {
    auto action = std::make_unique<ObjectAction>();
    action->objectId = attacker;
    action->kind = target != 0 ? ObjectAction::Attack : ObjectAction::AttackNoTarget;
    action->target = target;
    action->value = value;
    action->direction = target != 0 ? GetDirection(attacker, target, false) : direction;
    action->noHitSound = hit ? 0 : 1;
    action->hitSound.SetFromId(kMaleHit2);
    RandomGenerator& random = RandomGenerator::Get();
    const uint32_t ownId = m_ownObject.m_id;
    if (target != 0 && target == ownId) {
        const uint16_t own = m_ownObject.m_type;
        if (own == objtype::kMan)
            action->hitSound.SetFromId(random.Below(3) == 0 ? kMaleHit1 : kMaleHit2);
        else if (own == objtype::kWoman)
            action->hitSound.SetFromId(random.Below(3) == 0 ? kFemaleHit1 : kFemaleHit2);
    } else if (target != 0) {
        if (auto it = objects_.find(target); it != objects_.end()) {
            VRKObject& t = *it->second;
            action->hitSound.CopyFrom(t.m_hitSounds[random.Below(3)]);
            // Hit slot 6, after the three hit sounds, the state sound and the two dying sounds.
            if (!t.m_attackCry.IsEmpty()) action->secondSound.CopyFrom(t.m_attackCry);
            if (health > 0) t.m_healthPercent = static_cast<uint8_t>(health);
            // A hit holds a target in its alternate attack stance at attack frame 2 at most (its own
            // frame counter, not the attacker's).
            if (HasAltStance(t) && t.m_attackFrame > 2) t.m_attackFrame = 2;
        }
    }
    auto it = objects_.find(attacker);
    if (it == objects_.end()) return;  // the action and its sounds go with it
    VRKObject& a = *it->second;
    // An attacker of the own character turns hostile, and its pick cells say so at once.
    if (target != 0 && target == ownId && a.m_kind != 4) MarkHostile(attacker);
    if (action->direction == 0) action->direction = a.m_direction;
    // Beyond the bound the oldest queued attack makes room (the moves stay in order).
    int32_t attacks = 0;
    std::vector<ObjectAction*> queued;
    while (ObjectAction* q = a.m_actions.Pop()) {
        attacks += q->kind == ObjectAction::Attack || q->kind == ObjectAction::AttackNoTarget;
        queued.push_back(q);
    }
    for (ObjectAction* q : queued) {
        const bool attack = q->kind == ObjectAction::Attack || q->kind == ObjectAction::AttackNoTarget;
        if (attack && attacks >= VisualObjectList::kMaxQueuedAttacks) {
            delete q;
            --attacks;
            continue;
        }
        a.m_actions.Push(q);
    }
    a.m_actions.Push(action.release());
}

void VisualObjectList::PlayAttackSounds(uint32_t target, uint8_t healthPercent) {
    m_ownCombat.lastAttack = Now();
    RandomGenerator& random = RandomGenerator::Get();
    // No object keeps the swing: it plays from the voice ring, which holds it until it has sounded.
    WorldSound& swing = NextRingSlot();
    if (HasAltStance(m_ownObject))
        swing.SetFromId(kBowAttack);
    else if (SpecialWeapon(m_ownObject.m_layerSprites[8]))
        swing.SetFromId(kLaserWeapons);
    else
        swing.SetFromId(kWhoosh[random.Below(3)]);
    PlaySoundNear(&swing, nullptr);
    attackSounds_.fetch_add(1);
    if (target == 0) return;
    auto it = objects_.find(target);
    if (it == objects_.end()) return;
    VRKObject& t = *it->second;
    WorldSound hit;
    hit.CopyFrom(t.m_hitSounds[random.Below(3)]);
    AddPendingHitSound(hit);
    if (int8_t(healthPercent) > 0) t.m_healthPercent = healthPercent;
}

void VisualObjectList::StartNextAction(VRKObject& o, ObjectAction& action) {
    const int32_t left = o.m_actions.GetCount();
    float f = left > 6 ? 4.0f : left > 4 ? 2.0f : 1.0f;
    if (f > 1.0f && action.kind != ObjectAction::Move && Arrived(o)) return;  // dropped
    if (o.m_kind == 5) f *= 2.0f;
    const TickTimer& timer = TickTimer::Instance();
    RandomGenerator& random = RandomGenerator::Get();
    const int32_t px = centreX_, py = centreY_;
    switch (action.kind) {
        case ObjectAction::Move: {
            if (action.x == o.m_mapX && action.y == o.m_mapY) break;
            o.m_action = 2;
            const int32_t oldX = o.m_viewX + px, oldY = o.m_viewY + py;
            o.m_mapX = action.x;
            o.m_mapY = action.y;
            const int32_t offX = (oldX - int32_t(action.x)) * 32, offY = (oldY - int32_t(action.y)) * 16;
            o.m_offsetX = PixelOffset(float(offX));
            o.m_offsetY = PixelOffset(float(offY));
            o.m_moveX = o.m_offsetX;
            o.m_moveY = o.m_offsetY;
            const float ax = std::fabs(float(offX)), ay = std::fabs(2.0f * float(offY));
            float rx = 0, ry = 0;
            if (ay < ax) {
                rx = 1;
                ry = ay / ax;
            } else if (ay > ax) {
                rx = ax / ay;
                ry = 1;
            } else if (ax != 0) {
                rx = ry = 1;
            }
            float stepX, stepY;
            switch (o.m_kind) {
                case 1:
                case 5: stepX = timer.GetTileStepX(), stepY = timer.GetTileStepY(); break;
                case 2:
                case 3: stepX = timer.GetUnitStepX(), stepY = timer.GetUnitStepY(); break;
                default: stepX = timer.GetFastStepX(), stepY = timer.GetFastStepY(); break;
            }
            if (o.m_type < 30001) {
                const float divisor = float(o.m_moveDivisor == 0 ? 1 : o.m_moveDivisor);
                const float sx = stepX / divisor * f, sy = stepY / divisor * f;
                if (oldX > int32_t(action.x))
                    o.m_stepX = -sx;
                else if (oldX < int32_t(action.x))
                    o.m_stepX = sx;
                if (oldY > int32_t(action.y))
                    o.m_stepY = -sy;
                else if (oldY < int32_t(action.y))
                    o.m_stepY = sy;
            } else {
                if (offX != 0) o.m_stepX = -float(Sign(offX)) * rx * 28.0f / timer.GetRateScaleX();
                if (offY != 0) o.m_stepY = -float(Sign(offY)) * ry * 14.0f / timer.GetRateScaleY();
            }
            o.m_viewX = static_cast<int16_t>(int32_t(action.x) - px);
            o.m_viewY = static_cast<int16_t>(int32_t(action.y) - py);
            o.m_direction = FacingOfOffsets(offX, offY);
            RedrawOverlapAtCell(o);
            break;
        }
        case ObjectAction::Attack:
        case ObjectAction::AttackNoTarget: {
            if (action.kind == ObjectAction::Attack) m_ownCombat.lastAttack = Now();
            o.m_action = 3;
            if (action.direction != 0 || action.kind == ObjectAction::AttackNoTarget) o.m_direction = action.direction;
            o.m_attacking = 1;
            o.m_attackFrame = 0;
            o.m_attackTick = 0;
            const WorldSound* swing;
            if (HasAltStance(o))
                swing = &o.m_attackSounds[3];
            else if (SpecialWeapon(o.m_layerSprites[8]))
                swing = &o.m_attackSounds[4];
            else
                swing = &o.m_attackSounds[random.Below(3)];
            PlaySoundNear(swing, &o);
            if (action.kind == ObjectAction::Attack) {
                if (action.noHitSound == 0 && !action.hitSound.IsEmpty())
                    AddPendingHitSound(action.hitSound);
                else if (!action.secondSound.IsEmpty() && random.Below(10) == 0)
                    AddPendingHitSound(action.secondSound);
            }
            break;
        }
        case ObjectAction::Turn:
            o.m_action = 1;
            o.m_direction = action.direction;
            break;
        case ObjectAction::FaceOwn: {
            o.m_action = 1;
            const int32_t dx = 3 * o.m_viewX + 3, dy = 2 * o.m_viewY + 2;
            const bool horizontal = 2 * std::abs(dy) < std::abs(dx);
            const bool vertical = 2 * std::abs(dx) < std::abs(dy);
            uint8_t mine, theirs;
            if (dy < 1 && dx < 1)
                mine = horizontal ? 6 : vertical ? 2 : 3, theirs = horizontal ? 4 : vertical ? 8 : 7;
            else if (dy < 1)
                mine = horizontal ? 4 : vertical ? 2 : 1, theirs = horizontal ? 6 : vertical ? 8 : 9;
            else if (dx < 1)
                mine = horizontal ? 6 : vertical ? 8 : 9, theirs = horizontal ? 4 : vertical ? 2 : 1;
            else
                mine = horizontal ? 4 : vertical ? 8 : 7, theirs = horizontal ? 6 : vertical ? 2 : 3;
            o.m_direction = mine;
            m_ownObject.m_direction = theirs;
            break;
        }
    }
}

void VisualObjectList::RedrawOverlapAtCell(VRKObject& o) {
    // The rectangle of the frame shown: the skin's for a creature (none while its skin is not
    // loaded: the cover stays as it was), the graphic's for an object without a skin.
    FrameBounds bounds{};
    if (o.m_skinIndex >= 0) {
        if (o.m_skinIndex >= kSkinSlots || !m_skinLoaded[size_t(o.m_skinIndex)]) return;
        if (BasicSprite* skin = SkinAt(o.m_skinIndex)) bounds = skin->GetFrameBounds(o.m_direction, 0, o.m_action);
    } else {
        const int32_t graphicId = o.m_type < 10000 ? objtables::ItemGraphicId(o.m_type) : int32_t(o.m_type);
        if (const CV2Sprite* graphic = FindGraphic(graphicId))
            bounds =
                FrameBounds{graphic->GetWidth(), graphic->GetHeight(), graphic->GetOffsetX(), graphic->GetOffsetY(), 0};
    }
    ForgetOverlap(int32_t(o.m_id));
    // While the view is part-way through a step the cell is drawn where the step leaves it.
    int32_t cx = 0, cy = 0;
    int16_t stepX = 0, stepY = 0;
    if (Services().StepInProgress(stepX, stepY)) {
        cx = stepX == -1 ? 32 : stepX == 1 ? -32 : 0;
        cy = stepY == -1 ? 16 : stepY == 1 ? -16 : 0;
    }
    const int32_t column = o.m_viewX + m_halfRangeX, row = o.m_viewY + m_halfRangeY;
    Services().DrawOverlap(column, row, column * 32 + cx + o.m_surface.offsetX - 48,
                           row * 16 + cy + o.m_surface.offsetY + 13, &o.m_surface, bounds, int32_t(o.m_id));
    o.m_overlapped = bounds.overlap ? 1 : 0;
}

void VisualObjectList::UpdateObjectTimers() {
    const uint32_t now = Now();
    RandomGenerator& random = RandomGenerator::Get();
    for (auto& [id, p] : objects_) {
        VRKObject& o = *p;
        if (o.m_dying && now - o.m_dyingTime > kDyingMs && o.m_actions.IsEmpty()) {
            PlaySoundNear(&o.m_dyingSounds[random.Below(2)], &o);
            o.m_extentLeft = o.m_extentRight = o.m_extentUp = o.m_extentDown = 0;
            o.m_type = o.m_dyingType;
            o.m_dying = 0;
            o.m_attacking = 0;
            // The step completes at once.
            for (int guard = 0; guard < 4096 && !Arrived(o); ++guard) {
                if (Sign(int(o.m_offsetX)) != Sign(o.m_stepX)) {
                    o.m_moveX += o.m_stepX;
                    o.m_offsetX = PixelOffset(o.m_moveX);
                }
                if (Sign(int(o.m_offsetY)) != Sign(o.m_stepY)) {
                    o.m_moveY += o.m_stepY;
                    o.m_offsetY = PixelOffset(o.m_moveY);
                }
            }
        }
        if (o.m_dyingType != 0 && now - o.m_dyingTime > kCorpseMs) o.m_removePending = 1;
    }
    std::lock_guard<std::mutex> hold(m_delayedSoundsMutex);
    for (auto it = m_delayedSounds.begin(); it != m_delayedSounds.end();) {
        const uint32_t age = now - it->created;
        if (!it->played && age > kHitSoundDelayMs) {
            PlaySoundNear(it->sound.get(), nullptr);
            it->played = true;
        }
        if (it->played && age >= kHitSoundLifeMs)
            it = m_delayedSounds.erase(it);
        else
            ++it;
    }
}
