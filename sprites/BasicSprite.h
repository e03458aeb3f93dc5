// The animated sprite interface: every moving picture of the world view (creature, missile,
// character, spell effect) is a BasicSprite. The world objects load it once, draw it every frame,
// ask for its frame boxes and release it after it has been idle for a long time.
//
// An operation that a kind of sprite does not support is a caller's error: a debug build reports
// it on stderr and in the debug log; every build then does nothing (loaders load nothing, draws
// draw nothing, queries answer their neutral value) and the client goes on.
//
// Locking: the sprites take no lock of their own; their users hold the world-object list's lock
// around every load, draw, query and release.
#pragma once
#include <cstdint>

#include "core/Clock.h"
#include "display/DDraw.h"

class Sprite3D;

// What a draw needs to know of the world object it draws (the world objects implement it).
class SpriteSubject {
public:
    virtual ~SpriteSubject() = default;
    // Non-zero: the object is a variant whose run-coded frames are drawn without their pixels.
    virtual uint8_t GetVariantMarker() const = 0;
    // True while the object's weapon puts the figure in the alternate combat stance.
    virtual bool HasAltStance() const = 0;
};

// Size and offsets of one frame; `overlap` is left to the caller (the map view's overlap masking).
struct FrameBounds {
    int32_t width = 0;
    int32_t height = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t overlap = 0;
};

class BasicSprite {
public:
    BasicSprite() = default;
    BasicSprite(const BasicSprite&) = delete;
    BasicSprite& operator=(const BasicSprite&) = delete;
    virtual ~BasicSprite() = default;

    // The operations, in their fixed order.
    virtual FrameBounds GetFrameBounds(int direction, int frame, uint8_t action);
    virtual void LoadWalkSet(int walkFrameCount, const char* baseName, int paletteVariant);
    virtual void LoadWalkCorpseSet(int walkFrameCount, int standMoveFrameCount, int corpseFrameCount,
                                   const char* baseName, int kind, int standMovePose, int paletteVariant);
    virtual void LoadTwoAttackSet(int walkFrameCount, int attackFrameCount, int standAttackFrameCount,
                                  int standMoveFrameCount, int corpseFrameCount, int attack2FrameCount,
                                  const char* baseName, int kind, int standAttackPose, int standMovePose,
                                  int paletteVariant);
    virtual void LoadAttackSet(int walkFrameCount, int attackFrameCount, int standAttackFrameCount,
                               int standMoveFrameCount, int corpseFrameCount, const char* baseName, int kind,
                               int standAttackPose, int standMovePose, int paletteVariant);
    virtual void LoadAttackSetFramePalettes(int walkFrameCount, int attackFrameCount, int standAttackFrameCount,
                                            int standMoveFrameCount, int corpseFrameCount, const char* baseName,
                                            int kind, int standAttackPose, int standMovePose, int paletteVariant);
    virtual void LoadUndirectedSet(int walkFrameCount, int attackFrameCount, int corpseFrameCount, const char* baseName,
                                   int paletteVariant);
    virtual int GetFrameHeight();
    virtual void Draw(int direction, int frame, int x, int y, uint8_t action, const RECT* clip, uint8_t mark,
                      uint8_t markValue, DDrawSurface* surface, uint8_t spare, const SpriteSubject* object,
                      const Sprite3D* companion);
    virtual void DrawAttack(int direction, int frame, int x, int y, const RECT* clip, uint8_t mark, uint8_t markValue,
                            DDrawSurface* surface, uint8_t spare, const SpriteSubject* object,
                            const Sprite3D* companion);
    virtual void DrawAttack2(int direction, int frame, int x, int y, const RECT* clip, uint8_t mark, uint8_t markValue,
                             DDrawSurface* surface, uint8_t spare, const SpriteSubject* object,
                             const Sprite3D* companion);
    virtual void DrawCorpse(int frame, int x, int y, const RECT* clip, const void* spare1, const void* spare2,
                            DDrawSurface* surface, uint8_t spare, int cellX, int cellY, const SpriteSubject* object,
                            const Sprite3D* companion);
    virtual void LoadFrames(int count, const char* baseName, uint32_t paletteVariant);
    virtual void LoadFramesWithMask(int count, const char* baseName, const char* maskBaseName, uint32_t paletteVariant);
    virtual void Unload();
    virtual bool IsUnusedFor(uint32_t ms);
    virtual void LoadAppearance(SpriteSubject* object);

    // The clock of the last-use stamps (null: the system clock).
    static void SetClock(IClock* clock);
    static uint32_t Now();
    // Calls of unsupported operations so far (every build counts them).
    static uint64_t UnsupportedCalls();

    // Shared fields, read by the world objects.
    int32_t m_boxWidth = 0;
    int32_t m_boxHeight = 0;
    int32_t m_boxLeft = 0;
    int32_t m_boxTop = 0;
    int32_t m_hasType = 0;
    int32_t m_transparentIndex = 0;
    int8_t m_standAttackPose = 0;
    int8_t m_standMovePose = 0;
    uint32_t m_lastUsed = 0;
    uint8_t m_kind = 0;
    uint8_t m_walkFrameCount = 0;
    uint8_t m_attackFrameCount = 0;
    uint8_t m_corpseFrameCount = 0;
    uint8_t m_attack2FrameCount = 0;
    uint8_t m_standAttackFrameCount = 0;
    uint8_t m_standMoveFrameCount = 0;

protected:
    // Reports a call of an operation this kind does not support.
    void Unsupported(const char* operation) const;
    // The idle test shared by the sprite kinds: more than `ms` since the last use (wrapping).
    bool IdleTest(uint32_t ms);
    void Touch() { m_lastUsed = Now(); }
};
