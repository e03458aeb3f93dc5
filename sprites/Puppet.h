// The Puppet: the one animated sprite that draws every player character (skin 71, for the object
// types 10011, 10012 and 20015). It owns 700 Sprite3D layers, each one piece of body or equipment
// graphics in one colour, loaded the first time a character needs it and then kept. What a
// character wears lives in its world object's appearance record: LoadAppearance turns the
// record's selectors into layers and the draws paint, back to front, the layer of every visible
// slot in the order the draw-order tables give for the action, direction and frame.
//
// Ownership: the layer array belongs to the Puppet. The world objects' m_layers and
// m_layerCompanions point into it without owning it; they are valid only while this Puppet holds
// its layers. After Unload (or destruction) no world object may keep, draw or read them: clear
// them (AppearanceRecord::ClearLayers) or load the appearance again on the new Puppet first. A
// released Puppet draws nothing, whatever a record still points to.
//
// Locking: none of its own; callers hold the world-object list's lock around every appearance
// load, draw and release.
#pragma once
#include <cstdint>
#include <memory>

#include "sprites/AppearanceRecord.h"
#include "sprites/BasicSprite.h"
#include "sprites/Sprite3D.h"

class CharacterOptions;

// A world object drawn by the Puppet: it hands the Puppet its appearance record.
class AppearanceSubject : public SpriteSubject {
public:
    virtual AppearanceRecord& GetAppearanceRecord() = 0;
    virtual const AppearanceRecord& GetAppearanceRecord() const = 0;
    // A figure holding a bow takes the alternate stance.
    bool HasAltStance() const override { return WeaponHasAltStance(GetAppearanceRecord().m_appearance[Weapon]); }
};

class Puppet : public BasicSprite {
public:
    static constexpr int kSkinIndex = 71;
    static constexpr int kWalkFrames = kWalkOrderColumns;
    static constexpr int kAttackFrames = kAttackOrderColumns;

    // True for the object types the Puppet draws (10011, 10012 and 20015).
    static bool DrawsType(uint16_t objectType) {
        return objectType == 10011 || objectType == 10012 || objectType == 20015;
    }

    // `options`: where the cloaks-and-wings option is read (null: the program's character options).
    explicit Puppet(const CharacterOptions* options = nullptr);
    ~Puppet() override;

    FrameBounds GetFrameBounds(int direction, int frame, uint8_t action) override;  // all zero
    int GetFrameHeight() override;                                                  // -20
    void Draw(int direction, int frame, int x, int y, uint8_t action, const RECT* clip, uint8_t mark, uint8_t markValue,
              DDrawSurface* surface, uint8_t spare, const SpriteSubject* object, const Sprite3D* companion) override;
    void DrawAttack(int direction, int frame, int x, int y, const RECT* clip, uint8_t mark, uint8_t markValue,
                    DDrawSurface* surface, uint8_t spare, const SpriteSubject* object,
                    const Sprite3D* companion) override;
    void DrawAttack2(int direction, int frame, int x, int y, const RECT* clip, uint8_t mark, uint8_t markValue,
                     DDrawSurface* surface, uint8_t spare, const SpriteSubject* object,
                     const Sprite3D* companion) override;
    // The corpse: the walking row of direction 1; the layers get the caller's companion.
    void DrawCorpse(int frame, int x, int y, const RECT* clip, const void* spare1, const void* spare2,
                    DDrawSurface* surface, uint8_t spare, int cellX, int cellY, const SpriteSubject* object,
                    const Sprite3D* companion) override;
    // Releases every layer and the array; the Puppet is not used again (it then draws nothing).
    void Unload() override;
    // Never idle: the skin list keeps the Puppet.
    bool IsUnusedFor(uint32_t ms) override;
    // Loads the appearance of an AppearanceSubject; any other object is left alone.
    void LoadAppearance(SpriteSubject* object) override;
    // Fills the record's slots from its selectors, loading the layers they name, and sets the
    // Puppet's box and frame counts. Does nothing once the Puppet is released.
    void LoadAppearance(AppearanceRecord& record);

    // Layer n (0..699), or null out of range or after Unload.
    Sprite3D* Layer(int n);
    bool HoldsLayers() const { return m_layerArray != nullptr; }

private:
    template <class DrawLayer>
    void DrawPlanned(const SpriteSubject* object, PuppetDrawKind kind, int direction, int frame, uint8_t action,
                     DrawLayer&& drawLayer);
    bool ShowCloaksAndWings() const;

    std::unique_ptr<Sprite3D[]> m_layerArray;
    const CharacterOptions* m_options;
};
