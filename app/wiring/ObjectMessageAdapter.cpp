#include "app/wiring/WorldAdapterBase.h"

#include "core/CharacterOptions.h"
#include "game/ObjectMessages.h"
#include "game/PlayerRecord.h"
#include "world/VRKObject.h"
#include "world/VRKPlayer.h"

namespace startup {
namespace {

namespace worldadapter {
// The attack-range ring (0x00BBGGRR) in and out of combat.
constexpr uint32_t kCombatRing = 0x0000FF;
constexpr uint32_t kPeaceRing = 0xFFFFFF;
}  // namespace worldadapter

// The object messages (World lock, then Objects lock where an object may be added or moved).
class ObjectMessageAdapter final : public ObjectMessageTarget, private WorldAdapterBase {
public:
    using WorldAdapterBase::WorldAdapterBase;

    uint32_t OwnId() const override { return GetPlayer().ownId.load(); }

    void ObjectAtPosition(const ObjectPositionMessage& m) override {
        WorldThenObjects held(tiles_, objects_);
        objects_.MoveObject(SpawnOfPositionMessage(m), true);
        // A listed item lying plain is named at once, whatever time passed since the last request.
        const VRKObject* o = objects_.Find(m.id);
        if (VisualObjectList::IsPlainItemObject(o) && objects_.IsListedType(o->m_type))
            objects_.RequestObjectName(m.id, true);
    }
    void SetObjectType(uint32_t id, uint16_t type, uint8_t removeFlag) override {
        WorldThenObjects held(tiles_, objects_);
        objects_.SetObjectType(id, type, removeFlag);
    }
    void SetOwnType(uint16_t type) override {
        ObjectsHold s(objects_);
        objects_.SetPendingOwnType(type);
    }
    void RemoveObject(uint32_t id) override {
        ObjectsHold s(objects_);
        objects_.RemoveObject(id);
        objects_.RebuildPickGrids();
    }
    void SetAppearance(uint32_t id, const std::array<uint16_t, 9>& ids, uint16_t tag) override {
        ObjectsHold s(objects_);
        objects_.SetObjectAppearance(id, ids, tag);
    }
    void SetAllHostile(bool apply, bool on) override {
        ObjectsHold s(objects_);
        if (apply) {
            VRKPlayer::Set(VRKPlayer::Instance().m_combatMode, on ? 1 : 0);
            // The attack-range ring turns red in combat and white again out of it.
            tiles_.SetAmbientColour(on ? worldadapter::kCombatRing : worldadapter::kPeaceRing);
        }
        objects_.RecolourByRelation();
    }
    bool SeraphAnimation() const override { return CharacterOptions::Instance().GetSeraphAnimation(); }
    void AddCharacterDecoration(const CharacterMessage& m, uint16_t type, int8_t light) override {
        WorldThenObjects held(tiles_, objects_);
        startup::AddCharacterDecoration(objects_, m, type, light);
    }
    void AddOwnTransformation(uint16_t type, uint16_t x, uint16_t y) override {
        WorldThenObjects held(tiles_, objects_);
        startup::AddOwnTransformation(objects_, type, x, y);
    }
    void AddSpellEffect(const SpellEffectMessage& m) override {
        // A new object may ask the map view for its overlap: the World lock comes first.
        WorldThenObjects held(tiles_, objects_);
        startup::AddSpellEffect(objects_, m);
    }
};

}  // namespace

ObjectMessageTarget* MakeObjectMessageAdapter(Tileset& tiles, VisualObjectList& objects,
                                              const WorldEntryOptionsHolder& options) {
    return new ObjectMessageAdapter(tiles, objects, options);
}

}  // namespace startup
