// The per-frame animation and movement of the world objects inside the draw pass: the frame
// steps, the arrival test, the update of a listed object, the dying frames, and the own
// character's cycles. Counters are 8-bit and wrap; counters that advance on animation frames
// advance only when `animate` is true. A frame divisor of 0 counts as 1.
#pragma once
#include <cstdint>
#include <functional>

class BasicSprite;
class VRKObject;
struct ObjectAction;

// True when the object's weapon (byte 8 of its worn appearance) puts it in the alternate stance:
// 16, 17, 29, 93 to 102 or 132 (bow-like weapons).
bool HasAltStance(const VRKObject& o);

// The frame step of counter f with divisor d, limit n and the object's step: when the frame tick
// is a multiple of d, f wraps from n to 0, advances by the step on animation frames, and 0
// becomes 1. With `removeAt` the object is marked for removal when f is the limit less one.
// The frame tick then advances on animation frames.
void FrameStep(VRKObject& o, uint8_t& f, uint8_t divisor, uint8_t limit, bool animate, bool removeAtLast = false);
// The forth-and-back step with last frame n: the step turns at 1 and at n.
void ForthAndBackStep(VRKObject& o, uint8_t& f, uint8_t divisor, uint8_t last, bool animate);
// The idle cycle of n frames: plays during one third of the time, holding frame 1 otherwise.
void IdleCycle(VRKObject& o, uint8_t& idleStarted, uint8_t n, bool animate);

// A sub-tile position as a pixel offset: truncated toward zero and held within 16 bits (a position
// beyond them, from a far move, stays at the edge; not a number counts as 0).
int16_t PixelOffset(float position);

// The object has arrived on both axes: the sign of each pixel offset equals the sign of its step.
bool Arrived(const VRKObject& o);

// Starts an action taken from an object's queue: the object list hands its StartNextAction.
using StartObjectAction = std::function<void(VRKObject& o, ObjectAction& action)>;
// The main-pass update of a listed object: takes its next queued action (starting it with
// `startAction`, then deleting it), plays its idle, always-running or walk cycle, moves it and
// advances its attack frames.
void UpdateListedObject(VRKObject& o, bool animate, const StartObjectAction& startAction);
// The floor-pass advance of a dying form's frame (it stops on its last frame, the corpse).
void AdvanceDyingFrame(VRKObject& o, bool animate);

// What the own character is drawn with this frame.
struct OwnDrawing {
    enum Kind : uint8_t { None, Walk, Attack, Attack2 } kind = None;
    int frame = 0;  // the skin frame (0-based)
};
// The own character's animation for one drawing: attack frames, else the walk cycle while the
// view shifts, else its idle cycle; `drawPass` false draws nothing.
OwnDrawing AnimateOwn(VRKObject& own, const BasicSprite& skin, uint8_t& ownIdleStarted, bool viewShifted, bool drawPass,
                      bool animate);
