// A creature or missile drawn in eight directions from five stored ones (000, 045, 090, 135, 180;
// the 045, 090 and 135 frames drawn mirrored give the other three). Its frame families (walking,
// attack, second attack, standing attack, standing move, each per direction, and one corpse
// sequence) are loaded once by name from the sprite database by one of six loaders, which also
// measure the box enclosing the frames. A sprite loaded without directions keeps one walking and
// one attack sequence in the 000 slots and no 045 walking array.
//
// Frame names: base name, family letters ("" walking, "A" attack, "B" second attack, "StAtt",
// "StMov"), direction, "-" and the frame letter ('a' + frame); corpse frames "<base>C-<letter>".
//
// Directions, frames and poses coming from the world are range-checked: a value outside what the
// sprite holds draws nothing.
#pragma once
#include <cstdint>

#include "sprites/BasicSprite.h"
#include "sprites/CV2Sprite.h"

// The drawn directions, in load order: the index into the per-direction arrays.
enum SpriteDirectionSlot : int { Slot000 = 0, Slot045 = 1, Slot090 = 2, Slot135 = 3, Slot180 = 4, kSlotCount = 5 };

// Told of every palette lookup and frame load of a Sprite3D or Spell load on this thread
// (tools and tests).
class FrameLoadListener {
public:
    virtual ~FrameLoadListener() = default;
    virtual void OnPaletteLookup(const char* key, int variant) = 0;
    // `palette` non-null: loaded with that family palette; null: palette chosen by the frame's name.
    virtual void OnFrameLoad(const char* name, const uint8_t* palette) = 0;
};
void SetFrameLoadListener(FrameLoadListener* listener);
FrameLoadListener* GetFrameLoadListener();

// The frame a draw shows and how. `frame` null: nothing is drawn.
struct SpriteDrawChoice {
    CV2Sprite* frame = nullptr;
    CV2Sprite* mask = nullptr;  // the companion's frame of the same family, direction and number
    uint32_t flags = 0;         // SpriteDrawFlag bits
    uint32_t colour = 0;        // marking colour (with DrawOutline)
};

class Sprite3D : public BasicSprite {
public:
    Sprite3D();
    ~Sprite3D() override;

    FrameBounds GetFrameBounds(int direction, int frame, uint8_t action) override;
    void LoadWalkSet(int walkFrameCount, const char* baseName, int paletteVariant) override;
    void LoadWalkCorpseSet(int walkFrameCount, int standMoveFrameCount, int corpseFrameCount, const char* baseName,
                           int kind, int standMovePose, int paletteVariant) override;
    void LoadTwoAttackSet(int walkFrameCount, int attackFrameCount, int standAttackFrameCount, int standMoveFrameCount,
                          int corpseFrameCount, int attack2FrameCount, const char* baseName, int kind,
                          int standAttackPose, int standMovePose, int paletteVariant) override;
    void LoadAttackSet(int walkFrameCount, int attackFrameCount, int standAttackFrameCount, int standMoveFrameCount,
                       int corpseFrameCount, const char* baseName, int kind, int standAttackPose, int standMovePose,
                       int paletteVariant) override;
    void LoadAttackSetFramePalettes(int walkFrameCount, int attackFrameCount, int standAttackFrameCount,
                                    int standMoveFrameCount, int corpseFrameCount, const char* baseName, int kind,
                                    int standAttackPose, int standMovePose, int paletteVariant) override;
    void LoadUndirectedSet(int walkFrameCount, int attackFrameCount, int corpseFrameCount, const char* baseName,
                           int paletteVariant) override;
    int GetFrameHeight() override;
    void Draw(int direction, int frame, int x, int y, uint8_t action, const RECT* clip, uint8_t mark, uint8_t markValue,
              DDrawSurface* surface, uint8_t spare, const SpriteSubject* object, const Sprite3D* companion) override;
    void DrawAttack(int direction, int frame, int x, int y, const RECT* clip, uint8_t mark, uint8_t markValue,
                    DDrawSurface* surface, uint8_t spare, const SpriteSubject* object,
                    const Sprite3D* companion) override;
    void DrawAttack2(int direction, int frame, int x, int y, const RECT* clip, uint8_t mark, uint8_t markValue,
                     DDrawSurface* surface, uint8_t spare, const SpriteSubject* object,
                     const Sprite3D* companion) override;
    void DrawCorpse(int frame, int x, int y, const RECT* clip, const void* spare1, const void* spare2,
                    DDrawSurface* surface, uint8_t spare, int cellX, int cellY, const SpriteSubject* object,
                    const Sprite3D* companion) override;
    void Unload() override;
    bool IsUnusedFor(uint32_t ms) override;

    // The choices the draws make, without drawing or stamping the last use.
    SpriteDrawChoice ChooseDraw(int direction, int frame, uint8_t action, uint8_t mark, uint8_t markValue,
                                const SpriteSubject* object, const Sprite3D* companion) const;
    // second: the second attack family (falling back to the attack family of the direction).
    SpriteDrawChoice ChooseAttack(bool second, int direction, int frame, uint8_t mark, uint8_t markValue,
                                  const SpriteSubject* object, const Sprite3D* companion) const;
    SpriteDrawChoice ChooseCorpse(int frame, int cellX, int cellY, const Sprite3D* companion) const;

    // The marking colour of a value (0 red .. 50 yellow .. 100 green; 150 a fixed pink) for a
    // pixel format with these red and green masks.
    static uint32_t MarkColour(uint8_t markValue, uint16_t redMask, uint16_t greenMask);
    // Whether the corpse on map cell (cellX, cellY) is drawn mirrored; the same for the same cell.
    static bool CorpseMirrored(int cellX, int cellY);
    // Table of the direction codes: the drawn direction and whether it is mirrored; false for a
    // code that is not one of 1-4, 6-9.
    static bool DirectionSlot(int direction, int* slot, bool* mirrored);

    uint8_t m_loaded = 0;
    // Per drawn direction (SpriteDirectionSlot); each an array of the family's count.
    CV2Sprite* m_walkFrames[kSlotCount] = {};
    CV2Sprite* m_attackFrames[kSlotCount] = {};
    CV2Sprite* m_attack2Frames[kSlotCount] = {};
    CV2Sprite* m_standAttackFrames[kSlotCount] = {};
    CV2Sprite* m_standMoveFrames[kSlotCount] = {};
    CV2Sprite* m_corpseFrames = nullptr;

private:
    struct LoadRun;
    enum class Palettes { ByFrameName, PerFamily };
    void LoadDirectedFamily(LoadRun& run, CV2Sprite* const* arrays, int count, const char* infix,
                            const uint8_t* palette, bool box);
    void LoadCorpseFamily(LoadRun& run, int count, const uint8_t* palette);
    void LoadOne(LoadRun& run, CV2Sprite& frame, const char* name, const uint8_t* palette, bool box);
    void EndLoad(LoadRun& run, bool parityFormA);
    void LoadAttackSets(int walkFrameCount, int attackFrameCount, int standAttackFrameCount, int standMoveFrameCount,
                        int corpseFrameCount, int attack2FrameCount, bool twoAttacks, const char* baseName, int kind,
                        int standAttackPose, int standMovePose, int paletteVariant, Palettes palettes);
    bool Begin();
    enum class Family { Walk, Attack, Attack2, StandAttack, StandMove };
    CV2Sprite* const* Arrays(Family family) const;
    int CountOf(Family family) const;
    // The family and frame number of the standing, combat-stance and moving rules of a directional
    // sprite; false when a pose byte holds a value other than -1 below 0.
    bool StanceRule(uint8_t action, int* frame, Family* family) const;
    // Element `frame` of the family's array of `slot` (nothing when it does not exist), with the
    // companion's element of the same family, direction and number as its mask.
    SpriteDrawChoice Pick(Family family, int slot, int frame, bool mirrored, const Sprite3D* companion) const;
};
