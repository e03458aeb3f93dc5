#include "world/ObjectAnimation.h"

#include <cstdint>

#include "sprites/BasicSprite.h"
#include "world/VRKObject.h"

namespace {

uint8_t Divisor(uint8_t d) { return d == 0 ? 1 : d; }

int AnimationStepSign(float v) { return v > 0.0f ? 1 : v < 0.0f ? -1 : 0; }
int AnimationStepSign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

bool ArrivedOn(int16_t offset, float step) {
    if (step != step) return false;  // a step that is not a number never matches
    return AnimationStepSign(int(offset)) == AnimationStepSign(step);
}

}  // namespace

bool HasAltStance(const VRKObject& o) {
    const uint8_t w = o.m_layerSprites[8];
    return w == 16 || w == 17 || w == 29 || (w >= 93 && w <= 102) || w == 132;
}

void FrameStep(VRKObject& o, uint8_t& f, uint8_t divisor, uint8_t limit, bool animate, bool removeAtLast) {
    if (o.m_frameTick % Divisor(divisor) == 0) {
        if (removeAtLast && f == uint8_t(limit - 1)) o.m_removePending = 1;
        if (f == limit) f = 0;
        if (animate) f = uint8_t(f + o.m_frameStep);
        if (f == 0) f = 1;
    }
    if (animate) ++o.m_frameTick;
}

void ForthAndBackStep(VRKObject& o, uint8_t& f, uint8_t divisor, uint8_t last, bool animate) {
    if (o.m_frameTick % Divisor(divisor) == 0) {
        if (f == 1) o.m_frameStep = 1;
        if (f == last) o.m_frameStep = 255;
        if (animate) f = uint8_t(f + o.m_frameStep);
    }
    if (animate) ++o.m_frameTick;
}

void IdleCycle(VRKObject& o, uint8_t& idleStarted, uint8_t n, bool animate) {
    if (n == 0) return;
    if (!idleStarted) {
        o.m_frame = 1;
        idleStarted = 1;
    }
    FrameStep(o, o.m_frame, o.m_frameDelay, n, animate);
    if (o.m_frameTick % (3 * unsigned(n)) >= n) o.m_frame = 1;
}

int16_t PixelOffset(float position) {
    if (!(position == position)) return 0;
    if (position <= -32768.0f) return INT16_MIN;
    if (position >= 32767.0f) return INT16_MAX;
    return static_cast<int16_t>(position);
}

bool Arrived(const VRKObject& o) { return ArrivedOn(o.m_offsetX, o.m_stepX) && ArrivedOn(o.m_offsetY, o.m_stepY); }

void UpdateListedObject(VRKObject& o, bool animate, const StartObjectAction& startAction) {
    bool toAttack = o.m_attacking && Arrived(o);
    if (!toAttack) {
        ObjectAction* next = o.m_actions.Peek();
        const bool arrived = Arrived(o);
        bool take = !o.m_attacking && arrived;
        if (!take) take = !((next == nullptr || next->kind == ObjectAction::Move) && o.m_actions.GetCount() <= 3);
        if (take) {
            if (ObjectAction* action = o.m_actions.Pop()) {
                startAction(o, *action);
                delete action;
                if (o.m_idleStarted) {
                    o.m_frame = 1;
                    o.m_idleStarted = 0;
                }
            } else if (arrived) {
                uint8_t n;
                if (o.m_action == 3 || o.m_action == 4) {
                    o.m_action = 4;
                    n = o.m_standAttackFrameCount;
                } else {
                    o.m_action = 1;
                    n = o.m_standMoveFrameCount;
                }
                IdleCycle(o, o.m_idleStarted, n, animate);
            }
        }
        {
            const uint8_t limit = static_cast<uint8_t>(o.m_animTick);
            if (o.m_animMode == 3)
                FrameStep(o, o.m_frame, o.m_frameDelay, limit, animate, true);
            else if (o.m_animMode == 2)
                FrameStep(o, o.m_frame, o.m_frameDelay, limit, animate);
            if (!Arrived(o)) {
                if (!ArrivedOn(o.m_offsetX, o.m_stepX)) {
                    o.m_moveX += o.m_stepX;
                    o.m_offsetX = PixelOffset(o.m_moveX);
                }
                if (!ArrivedOn(o.m_offsetY, o.m_stepY)) {
                    o.m_moveY += o.m_stepY;
                    o.m_offsetY = PixelOffset(o.m_moveY);
                }
                if (o.m_animMode == 1)
                    ForthAndBackStep(o, o.m_frame, o.m_frameDelay, limit, animate);
                else if (o.m_animMode == 0)
                    FrameStep(o, o.m_frame, o.m_frameDelay, limit, animate);
            }
        }
    }
    if (o.m_attacking) {
        if (o.m_attackTick % Divisor(o.m_attackDelay) == 0 && animate) ++o.m_attackFrame;
        if (o.m_attackFrame == o.m_attackFrameCount) {
            o.m_attackFrame = 0;
            o.m_attacking = 0;
            o.m_frame = 1;
        }
        ++o.m_attackTick;
    }
}

void AdvanceDyingFrame(VRKObject& o, bool animate) {
    const uint16_t t = o.m_type;
    if (!((t >= 15000 && t <= 19999) || (t >= 25000 && t <= 29999))) return;
    if (int(int8_t(o.m_dyingFrame)) < int(o.m_corpseFrameCount) - 1 && animate) {
        ++o.m_dyingFrame;
        if (int8_t(o.m_dyingFrame) < 0) o.m_dyingFrame = 0;
    }
    o.m_attacking = 0;
}

OwnDrawing AnimateOwn(VRKObject& own, const BasicSprite& skin, uint8_t& ownIdleStarted, bool viewShifted, bool drawPass,
                      bool animate) {
    OwnDrawing out;
    if (own.m_attacking) {
        own.m_action = 3;
        if (own.m_attackTick % Divisor(own.m_attackDelay) == 0 && animate) ++own.m_attackFrame;
        if (own.m_attackFrame == skin.m_attackFrameCount) {
            own.m_attacking = 0;
            own.m_attackFrame = 0;
            own.m_frame = 1;
        }
        if (own.m_attacking && drawPass) {
            if (HasAltStance(own)) {
                if (own.m_attackFrame >= skin.m_attack2FrameCount) own.m_attackFrame = 0;
                out.kind = OwnDrawing::Attack2;
            } else {
                if (own.m_attackFrame >= skin.m_attackFrameCount) own.m_attackFrame = 0;
                out.kind = OwnDrawing::Attack;
            }
            out.frame = own.m_attackFrame;
        }
        ++own.m_attackTick;
        if (ownIdleStarted) {
            own.m_frame = 1;
            ownIdleStarted = 0;
        }
    } else {
        if (viewShifted) {
            if (skin.m_kind == 1)
                ForthAndBackStep(own, own.m_frame, own.m_frameDelay, skin.m_walkFrameCount, animate);
            else if (skin.m_kind == 0)
                FrameStep(own, own.m_frame, own.m_frameDelay, skin.m_walkFrameCount, animate);
            own.m_action = 2;
            if (ownIdleStarted) {
                own.m_frame = 1;
                ownIdleStarted = 0;
            }
        } else if (own.m_action == 3 || own.m_action == 4) {
            own.m_action = 4;
            IdleCycle(own, ownIdleStarted, skin.m_standAttackFrameCount, animate);
        } else {
            own.m_action = 1;
            IdleCycle(own, ownIdleStarted, skin.m_standMoveFrameCount, animate);
        }
    }
    if (!own.m_attacking && drawPass) {
        if (own.m_frame > skin.m_walkFrameCount) own.m_frame = 1;
        out.kind = OwnDrawing::Walk;
        out.frame = own.m_frame - 1;
    }
    return out;
}
