#include "app/wiring/WorldAdapterBase.h"

#include <algorithm>

#include "core/TickTimer.h"
#include "game/PlayerRecord.h"
#include "game/WorldMessages.h"
#include "world/NTime.h"
#include "world/VRKObject.h"

namespace startup {
namespace {

// The world messages: the player, missiles, lights, values and names.
class WorldMessageAdapter final : public WorldMessageTarget, private WorldAdapterBase {
public:
    using WorldAdapterBase::WorldAdapterBase;

    uint32_t OwnId() const override { return GetPlayer().ownId.load(); }
    int32_t PlayerX() const override { return GetPlayer().x.load(); }
    int32_t PlayerY() const override { return GetPlayer().y.load(); }
    uint32_t MaskIndex() const override { return GetPlayer().maskIndex.load(); }
    void SetObjectGuild(uint32_t id, const std::string& text, uint32_t colour) override {
        ObjectsHold s(objects_);
        objects_.SetObjectGuild(id, text, colour);
    }
    void SetObjectName(uint32_t id, const std::string& name, int16_t show, uint32_t colour, uint16_t flags) override {
        ObjectsHold s(objects_);
        objects_.SetObjectName(id, name, show, colour, flags);
    }
    void SetObjectLevel(uint32_t id, uint16_t level) override {
        ObjectsHold s(objects_);
        objects_.SetObjectLevel(id, level);
    }
    bool GetObjectPos(uint32_t id, int16_t& dx, int16_t& dy) override {
        ObjectsHold s(objects_);
        return objects_.GetObjectPos(dx, dy, id);
    }
    void SetHealthPercent(uint32_t id, uint8_t percent) override {
        ObjectsHold s(objects_);
        objects_.SetHealthPercent(id, percent);
    }
    uint8_t TurnToward(uint32_t from, uint32_t to) override {
        ObjectsHold s(objects_);
        return objects_.GetDirection(from, to, true);
    }
    void SetOwnFacing(uint8_t facing) override {
        ObjectsHold s(objects_);
        objects_.GetOwnObject()->m_direction = facing;
        GetTargetFollowState().ownFacing = facing;
    }
    void ResetOwnAttackState() override {
        ObjectsHold s(objects_);
        VRKObject& own = *objects_.GetOwnObject();
        own.m_attacking = 1;
        own.m_attackTick = 0;
        own.m_attackFrame = 0;
        own.m_attackDelay = std::min<uint8_t>(own.m_attackDelay, 3);
    }
    void AddMissile(int32_t id, int32_t sx, int32_t sy, uint8_t facing, uint32_t attacker, uint32_t target, int32_t tx,
                    int32_t ty) override {
        // A new object may ask the map view for its overlap: the World lock comes first.
        WorldThenObjects held(tiles_, objects_);
        ObjectSpawn spawn;
        spawn.id = static_cast<uint32_t>(id);
        spawn.type = objtype::kMissile;
        spawn.x = sx;
        spawn.y = sy;
        spawn.facing = facing;
        spawn.attackerId = attacker;
        spawn.targetId = target;
        spawn.keepOutOfView = 1;
        objects_.AddObject(spawn);
        // The missile flies to its cell and is removed there.
        if (VRKObject* missile = objects_.Find(spawn.id)) missile->m_removePending = 1;
        objects_.MoveObject(spawn.id, tx, ty);
    }
    void PlayAttackSounds(uint32_t target, uint8_t healthPercent) override {
        ObjectsHold s(objects_);
        objects_.PlayAttackSounds(target, healthPercent);
    }
    bool CountHit(uint32_t id, bool probe) override {
        // The second hit makes an effect object, which may ask the map view for its overlap.
        WorldThenObjects held(tiles_, objects_);
        return objects_.CountHit(id, probe);
    }
    void QueueAttack(uint32_t attacker, uint32_t target, uint8_t healthPercent, uint8_t facing) override {
        ObjectsHold s(objects_);
        objects_.QueueAttack(attacker, target, healthPercent, facing);
    }
    int32_t TakeLocalObjectId() override { return objects_.TakeLocalObjectId(); }
    void SetObjectLight(uint32_t id, uint8_t light, uint8_t kind, uint8_t a, uint8_t b, uint8_t c) override {
        ObjectsHold s(objects_);
        objects_.SetObjectLight(id, light, kind, a, b, c, true);
    }
    void SetObjectValue(uint32_t id, uint16_t value) override {
        ObjectsHold s(objects_);
        objects_.SetObjectValue(id, value, TickTimer::Instance().GetRate());
    }
    // The clock's fields are atomics of their own: no lock.
    void SetGameClock(const GameClockMessage& m) override {
        NTime::Instance().Set({.second = m.second,
                               .minute = m.minute,
                               .hour = m.hour,
                               .day = m.day,
                               .week = m.week,
                               .month = m.month,
                               .year = m.year});
    }
};

}  // namespace

WorldMessageTarget* MakeWorldMessageAdapter(Tileset& tiles, VisualObjectList& objects,
                                            const WorldEntryOptionsHolder& options) {
    return new WorldMessageAdapter(tiles, objects, options);
}

}  // namespace startup
