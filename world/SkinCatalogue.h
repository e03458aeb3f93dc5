// What the world-object list needs of the creature skin catalogue, which lives in a higher area and
// registers itself here. The list keeps the skin store (one sprite object per skin index, a loaded
// flag and the row of shared sounds the skin holds) and its lifecycle; the catalogue knows what each
// index is made of, which skin the own character wears, how a new object is set up by its type and
// how appearance ids become the sprite indexes of a character's layers.
//
// Every call is made with the Objects lock held.
#pragma once
#include <array>
#include <cstdint>

class VisualObjectList;
class VRKObject;

class SkinCatalogue {
public:
    virtual ~SkinCatalogue() = default;
    // Fills the empty slot of `index` in the list's skin store: makes the object, loads its frames,
    // takes a reference on each of its sounds and writes the slot's sound row. An index the
    // catalogue does not know is left empty. The list sets the loaded flag afterwards.
    virtual void BuildSkin(VisualObjectList& list, int32_t index) = 0;
    // Drops one reference of a shared creature sound, or every reference when forced.
    virtual void ReleaseSound(uint16_t id, bool force) = 0;
    // The skin the own character wears for an object type (0 for a type without a row).
    virtual int32_t SkinIndexOfType(int32_t type) = 0;
    // Gives a new object the sounds, pick box, label offset, walking speed and frame values of its
    // type and skin (the object's skin index is set).
    virtual void SetupCreature(VisualObjectList& list, int32_t type, VRKObject& object) = 0;
    // Writes the sprite indexes of the nine appearance ids (body, feet, hands, head, legs, weapon,
    // second-hand item, cape, hair) into the object's worn-appearance record m_layerSprites; an id
    // without a row writes nothing. The record is not cleared first: callers clear it.
    virtual void SetAppearance(VRKObject& object, const std::array<uint16_t, 9>& ids) = 0;
};

// The program's catalogue (null until start-up registers it; the lists use it unless given another).
void SetSkinCatalogue(SkinCatalogue* catalogue);
SkinCatalogue* GetSkinCatalogue();
