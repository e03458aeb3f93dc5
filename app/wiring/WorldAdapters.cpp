#include "app/wiring/WorldAdapters.h"

#include "game/ObjectMessages.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"
#include <memory>
#include <mutex>

namespace startup {

const WorldAdapterSet& TheWorldAdapters() {
    static const WorldAdapterSet set = [] {
        Tileset& tiles = Tileset::Instance();
        VisualObjectList& objects = VisualObjectList::Instance();
        auto* options = new WorldEntryOptionsHolder;
        return WorldAdapterSet{options,
                               MakePlacementWorldAdapter(tiles, objects, *options),
                               MakeEntryWorldAdapter(tiles, objects, *options),
                               MakeWorldMessageAdapter(tiles, objects, *options),
                               MakeObjectMessageAdapter(tiles, objects, *options),
                               MakeWalkWorldAdapter(tiles, objects, *options)};
    }();
    return set;
}

void WorldEntryOptionsHolder::Set(WorldEntryOptions options) {
    auto shared = std::make_shared<const WorldEntryOptions>(std::move(options));
    std::lock_guard<std::mutex> l(mutex_);
    options_ = std::move(shared);
}

std::shared_ptr<const WorldEntryOptions> WorldEntryOptionsHolder::Get() const {
    std::lock_guard<std::mutex> l(mutex_);
    return options_;
}

void AddCharacterDecoration(VisualObjectList& list, const CharacterMessage& m, uint16_t type, int8_t light) {
    if (list.Find(m.id)) {
        list.MoveObject(SpawnOfPositionMessage(CharacterAsObject(m)), true);
        return;
    }
    ObjectSpawn spawn;
    spawn.id = m.id;
    spawn.type = type;
    spawn.x = m.x;
    spawn.y = m.y;
    spawn.light = light;
    list.AddObject(spawn);
}

void AddOwnTransformation(VisualObjectList& list, uint16_t type, uint16_t x, uint16_t y) {
    ObjectSpawn spawn;
    spawn.id = static_cast<uint32_t>(list.TakeLocalObjectId());
    spawn.type = type;
    spawn.x = x;
    spawn.y = y;
    list.AddObject(spawn);
}

void AddSpellEffect(VisualObjectList& list, const SpellEffectMessage& m) {
    ObjectSpawn spawn;
    spawn.id = static_cast<uint32_t>(list.TakeLocalObjectId());
    spawn.type = m.type;
    spawn.x = m.x;
    spawn.y = m.y;
    spawn.attackerId = m.casterId;
    spawn.targetId = m.targetId;
    spawn.effectArg = m.effectValue;
    spawn.linkedId = m.linkedId;
    list.AddObject(spawn);
}

ObjectSpawn SpawnOfPositionMessage(const ObjectPositionMessage& m) {
    ObjectSpawn s;
    s.x = m.x;
    s.y = m.y;
    s.type = m.type;
    s.id = m.id;
    s.status = m.status;
    s.light = m.light;
    s.kindCode = m.relationCode;
    s.healthPercent = m.health;
    s.markerKind = m.combatMode;
    s.visibility = m.status3;
    return s;
}

}  // namespace startup
