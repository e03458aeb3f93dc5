// What a spell cast or a skill use reads from and does to the rest of the program: the own
// character, the pointer and the windows under it, the units and objects in view, the left
// button's one-shot callback, the cursor, the chat log and the transport. The spell book and the
// skill list go through the registered world. This class reads the world, the pointer and the
// transport itself and knows no window above its own: the HUD windows under the pointer are the
// program's world's to tell (app/wiring/SpellCastWorld.cpp, set at start-up).
#pragma once
#include <cstdint>
#include <string>

#include "Network/VRKPacket.h"
#include "input/Mouse.h"

class CV2Sprite;

class SpellCastWorld {
public:
    virtual ~SpellCastWorld() = default;

    virtual uint32_t OwnId();
    virtual int16_t OwnX();
    virtual int16_t OwnY();
    virtual void PointerPosition(int32_t& x, int32_t& y);
    virtual void ScreenToTile(int32_t x, int32_t y, int32_t& tileX, int32_t& tileY);

    // The target frame's click area: the frame visible, no modal box open, the point inside.
    // (Here: no such window.)
    virtual bool AtTargetFrame(int32_t x, int32_t y);
    // The on-screen party display: visible, no modal box, a member's row under the point.
    // (Here: no such window.)
    virtual bool PartyMemberAt(int32_t x, int32_t y, uint32_t& id);
    // The life window's drag bar, whether or not the window is shown. (Here: no such window.)
    virtual bool AtLifeDragBar(int32_t x, int32_t y);

    virtual uint32_t HoverId();
    virtual uint32_t LockedTarget();
    virtual uint32_t CurrentTarget();
    virtual void SetCurrentTarget(uint32_t id);

    // The units in view, read with the objects locked.
    virtual void LockObjects();
    virtual void UnlockObjects();
    // A unit's position relative to the own character.
    virtual bool UnitPos(uint32_t id, int16_t& dx, int16_t& dy);
    // Any object's position relative to the own character.
    virtual bool ObjectPos(uint32_t id, int16_t& dx, int16_t& dy);
    virtual void SetRelationMode(int32_t mode);

    // The left button's one-shot callback at a completed single click; false when one waits.
    virtual bool ArmLeftClick(void* object, MouseButtonCallback fn);
    virtual void SetCursor(CV2Sprite* sprite);
    virtual CV2Sprite* CurrentCursor();

    virtual void Send(const VRKPacket& packet);
    // A notice in the chat log (and on screen with `onScreen`).
    virtual void Notice(const std::string& text, bool onScreen);
};

// Null restores the plain world above. Not owned.
void SetSpellCastWorld(SpellCastWorld* world);
SpellCastWorld& GetSpellCastWorld();
