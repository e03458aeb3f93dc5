// Arbitrary object messages (the effects and the seraph arrivals too) through the handlers into a
// real world-object list. The input is a sequence of records: a selector byte (which message), a
// length byte and that many body bytes.
// A short body must throw VRKPacketException and nothing else; the list must stay consistent.
#include <cstddef>
#include <cstdint>
#include <map>

#include "Network/VRKPacket.h"
#include "app/wiring/WorldEntry.h"
#include "core/ProcessState.h"
#include "game/ObjectMessages.h"
#include "world/ObjectServices.h"
#include "world/VisualObjectList.h"

namespace {

class ListTarget : public ObjectMessageTarget {
public:
    explicit ListTarget(VisualObjectList& list, DetachedObjectServices& svc) : list_(list), svc_(svc) {}
    uint32_t OwnId() const override { return 1; }
    void ObjectAtPosition(const ObjectPositionMessage& m) override {
        list_.MoveObject(startup::SpawnOfPositionMessage(m), true);
    }
    void SetObjectType(uint32_t id, uint16_t type, uint8_t remove) override { list_.SetObjectType(id, type, remove); }
    void SetOwnType(uint16_t type) override { list_.SetPendingOwnType(type); }
    void RemoveObject(uint32_t id) override {
        list_.RemoveObject(id);
        list_.RebuildPickGrids();
    }
    void SetAppearance(uint32_t id, const std::array<uint16_t, 9>& ids, uint16_t tag) override {
        list_.SetObjectAppearance(id, ids, tag);
    }
    void SetAllHostile(bool apply, bool on) override {
        if (apply) svc_.allHostile = on;
        list_.RecolourByRelation();
    }
    bool SeraphAnimation() const override { return true; }
    void AddCharacterDecoration(const CharacterMessage& m, uint16_t type, int8_t light) override {
        startup::AddCharacterDecoration(list_, m, type, light);
    }
    void AddOwnTransformation(uint16_t type, uint16_t x, uint16_t y) override {
        startup::AddOwnTransformation(list_, type, x, y);
    }
    void AddSpellEffect(const SpellEffectMessage& m) override { startup::AddSpellEffect(list_, m); }

private:
    VisualObjectList& list_;
    DetachedObjectServices& svc_;
};

constexpr uint16_t kObjectMessageIds[] = {objmsg::kObjectAtPosition, objmsg::kObjectType, objmsg::kObjectRemoved,
                                          objmsg::kObjectAppearance, objmsg::kAllHostile, objmsg::kCharacter,
                                          objmsg::kSpellEffect};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DetachedObjectServices svc;
    static VisualObjectList list;
    static ListTarget target(list, svc);
    static std::map<uint16_t, void (*)(VRKPacket&)> handlers;
    if (handlers.empty()) {
        RegisterObjectMessageHandlers([](uint16_t id, void (*h)(VRKPacket&)) { handlers[id] = h; });
        for (CellGrid* g : {&g_pickClassGrid, &g_pickIdGrid, &g_pickDepthGrid, &g_pickUnitGrid}) g->Resize(64, 64);
        svc.playersSpellEffects = true;
        svc.limitedSpellEffects = true;
        list.SetServices(&svc);
        list.SetSkinCatalogue(nullptr);
        list.SetOwnId(1);
        list.SetCentre(1500, 1500);
        for (uint16_t g = 1; g < 40; ++g) list.GetGraphic(g);
    }
    SetObjectMessageTarget(&target);
    list.RemoveAll();
    size_t at = 0;
    while (at + 2 <= size) {
        const uint16_t id = kObjectMessageIds[data[at] % std::size(kObjectMessageIds)];
        const size_t length = data[at + 1];
        at += 2;
        const size_t take = length < size - at ? length : size - at;
        VRKPacket p;
        p.Put16(id);
        for (size_t i = 0; i < take; ++i) p.Put8(data[at + i]);
        at += take;
        p.SetPosition(2);
        try {
            handlers.at(id)(p);
        } catch (const VRKPacketException&) {
        }
        list.RebuildPickGrids();
    }
    if (list.Count() > static_cast<int32_t>(VisualObjectList::kMaxObjects)) __builtin_trap();
    SetObjectMessageTarget(nullptr);
    return 0;
}
