// The creature skin catalogue at work: makes the skin of a skin index in the world-object list's
// store (the sprite object, its frame-set loader call, the shared sounds it takes), answers the own
// character's skin by type, sets up new units and spell effects by type, and turns appearance ids
// into the sprite indexes of a character's layers.
//
// It reaches the sprite objects, the shared sounds and the map view through three small
// interfaces, so that a test can record what it asks for; by default they are the program's.
//
// Locking: every call is made with the Objects lock of the world-object list held.
#pragma once
#include <array>
#include <cstdint>

#include "catalogue/SkinTable.h"
#include "sprites/BasicSprite.h"
#include "world/SkinCatalogue.h"

class SurfaceSprite;

// Makes the sprite object of a skin (new; the skin store owns and deletes it).
class SkinObjectFactory {
public:
    virtual ~SkinObjectFactory() = default;
    virtual BasicSprite* Make(skins::SkinKind kind) = 0;
};

// The shared creature sounds by id.
class SkinSoundBank {
public:
    virtual ~SkinSoundBank() = default;
    // One reference more; the first loads the named sound (as a sound that may play in game).
    virtual void Create(uint16_t id, const char* name) = 0;
    // One reference less, or all of them when forced.
    virtual void Release(uint16_t id, bool force) = 0;
    // A new voice over the shared sound for an object's sound slot (a world sound handle), or null.
    virtual void* Duplicate(uint16_t id) = 0;
};

// What the set-up asks of the map view.
class SkinMapView {
public:
    virtual ~SkinMapView() = default;
    // True while the view is part-way through a one-tile scroll, with its column and row steps.
    virtual bool Scrolling(int16_t* columnStep, int16_t* rowStep) = 0;
    // The overlap test of an object's frame with the foreground map graphics (answer in
    // bounds.overlap).
    virtual void DrawOverlap(int32_t column, int32_t row, int32_t x, int32_t y, SurfaceSprite* surface, uint8_t mode,
                             FrameBounds& bounds, int32_t objectId) = 0;
};

class CreatureSkins : public SkinCatalogue {
public:
    // Null parts are the program's (real sprites, the shared creature sounds, the map view).
    explicit CreatureSkins(SkinObjectFactory* objects = nullptr, SkinSoundBank* sounds = nullptr,
                           SkinMapView* map = nullptr);

    // The program's catalogue (lives for the whole run).
    static CreatureSkins& Instance();

    void BuildSkin(VisualObjectList& list, int32_t index) override;
    void ReleaseSound(uint16_t id, bool force) override;
    int32_t SkinIndexOfType(int32_t type) override;
    void SetupCreature(VisualObjectList& list, int32_t type, VRKObject& object) override;
    void SetAppearance(VRKObject& object, const std::array<uint16_t, 9>& ids) override;

    // The overlap test's pixel position of an object's frame on a map cell.
    struct OverlapPosition {
        int32_t column, row, x, y;
    };
    static OverlapPosition OverlapAt(int32_t column, int32_t row, int32_t offsetX, int32_t offsetY, bool scrolling,
                                     int16_t columnStep, int16_t rowStep);

private:
    SkinObjectFactory& objects_;
    SkinSoundBank& sounds_;
    SkinMapView& map_;
};

// Calls the entry's frame-set loader on the object with the entry's arguments and the given base
// name (nothing for the layered character).
void RunSkinLoader(BasicSprite& object, const skins::SkinEntry& entry, const char* baseName);

// Writes the sprite indexes of the nine appearance ids into a worn-appearance record, in the fixed
// order hair, cape, weapon, head, hands, legs, feet, second-hand item, body (later writes win);
// `type` 10011 takes the body's extra layers.
void ApplyWornAppearance(std::array<uint8_t, 32>& record, uint16_t type, const std::array<uint16_t, 9>& ids);
