#include "game/ObjectMessages.h"

#include <atomic>

#include "game/GameFlow.h"
#include "game/Placement.h"

namespace {
std::atomic<ObjectMessageTarget*> g_objectMessageTarget{nullptr};

bool InWorld(uint16_t x, uint16_t y) { return x < objmsg::kWorldTiles && y < objmsg::kWorldTiles; }
}  // namespace

void SetObjectMessageTarget(ObjectMessageTarget* target) { g_objectMessageTarget.store(target); }
ObjectMessageTarget* GetObjectMessageTarget() { return g_objectMessageTarget.load(); }

ObjectPositionMessage DecodeObjectPosition(VRKPacket& p) {
    ObjectPositionMessage m;
    m.x = p.Get16();
    m.y = p.Get16();
    m.type = p.Get16();
    m.id = p.Get32();
    m.status = p.Get8();
    m.light = p.GetSigned8();
    m.relationCode = p.Get8();
    m.health = p.Get8();
    m.combatMode = p.Get8();
    m.status3 = p.Get8();
    return m;
}

ObjectTypeMessage DecodeObjectType(VRKPacket& p) {
    ObjectTypeMessage m;
    m.id = p.Get32();
    m.type = p.Get16();
    m.removeFlag = p.Get8();
    return m;
}

uint32_t DecodeObjectRemoved(VRKPacket& p) { return p.Get32(); }

ObjectAppearanceMessage DecodeObjectAppearance(VRKPacket& p) {
    ObjectAppearanceMessage m;
    m.id = p.Get32();
    for (uint16_t& v : m.ids) v = p.Get16();
    m.tag = p.Get16();
    return m;
}

ObjectSmileyMessage DecodeObjectSmiley(VRKPacket& p) {
    ObjectSmileyMessage m;
    m.id = p.Get32();
    m.smiley = p.Get16();
    return m;
}

AllHostileMessage DecodeAllHostile(VRKPacket& p) {
    AllHostileMessage m;
    m.value = p.Get32();
    m.apply = p.Get32();
    return m;
}

CharacterMessage DecodeCharacter(VRKPacket& p) {
    CharacterMessage m;
    m.id = p.Get32();
    m.x = p.Get16();
    m.y = p.Get16();
    m.type = p.Get16();
    m.light = p.GetSigned8();
    m.health = p.Get8();
    m.appearance = p.Get16();
    return m;
}

VRKPacket EncodeObjectPosition(const ObjectPositionMessage& m) {
    VRKPacket p;
    p.Put16(objmsg::kObjectAtPosition).Put16(m.x).Put16(m.y).Put16(m.type).Put32(m.id);
    p.Put8(m.status).Put8(static_cast<uint8_t>(m.light)).Put8(m.relationCode);
    p.Put8(m.health).Put8(m.combatMode).Put8(m.status3);
    return p;
}

VRKPacket EncodeObjectType(const ObjectTypeMessage& m) {
    VRKPacket p;
    p.Put16(objmsg::kObjectType).Put32(m.id).Put16(m.type).Put8(m.removeFlag);
    return p;
}

VRKPacket EncodeObjectRemoved(uint32_t id) {
    VRKPacket p;
    p.Put16(objmsg::kObjectRemoved).Put32(id);
    return p;
}

VRKPacket EncodeObjectAppearance(const ObjectAppearanceMessage& m) {
    VRKPacket p;
    p.Put16(objmsg::kObjectAppearance).Put32(m.id);
    for (uint16_t v : m.ids) p.Put16(v);
    p.Put16(m.tag);
    return p;
}

VRKPacket EncodeObjectSmiley(const ObjectSmileyMessage& m) {
    VRKPacket p;
    p.Put16(objmsg::kObjectSmiley).Put32(m.id).Put16(m.smiley);
    return p;
}

VRKPacket EncodeCharacter(const CharacterMessage& m) {
    VRKPacket p;
    p.Put16(objmsg::kCharacter).Put32(m.id).Put16(m.x).Put16(m.y).Put16(m.type);
    p.Put8(static_cast<uint8_t>(m.light)).Put8(m.health).Put16(m.appearance);
    return p;
}

void HandleObjectPosition(VRKPacket& packet) {
    const ObjectPositionMessage m = DecodeObjectPosition(packet);
    ObjectMessageTarget* t = g_objectMessageTarget.load();
    if (!t || m.id == 0 || m.id == t->OwnId() || !InWorld(m.x, m.y)) return;
    t->ObjectAtPosition(m);
}

void HandleObjectType(VRKPacket& packet) {
    const ObjectTypeMessage m = DecodeObjectType(packet);
    ObjectMessageTarget* t = g_objectMessageTarget.load();
    if (!t || m.id == 0) return;
    if (m.id == t->OwnId())
        t->SetOwnType(m.type);
    else
        t->SetObjectType(m.id, m.type, m.removeFlag ? 1 : 0);
}

void HandleObjectRemoved(VRKPacket& packet) {
    const uint32_t id = DecodeObjectRemoved(packet);
    ObjectMessageTarget* t = g_objectMessageTarget.load();
    if (!t || id == 0 || id == t->OwnId()) return;
    t->RemoveObject(id);
}

void HandleObjectAppearance(VRKPacket& packet) {
    const ObjectAppearanceMessage m = DecodeObjectAppearance(packet);
    ObjectMessageTarget* t = g_objectMessageTarget.load();
    if (!t || m.id == 0) return;
    t->SetAppearance(m.id, m.ids, m.tag <= objmsg::kMaxTag ? m.tag : 0);
}

void HandleObjectSmiley(VRKPacket& packet) {
    const ObjectSmileyMessage m = DecodeObjectSmiley(packet);
    ObjectMessageTarget* t = g_objectMessageTarget.load();
    if (!t || m.id == 0 || m.smiley > objmsg::kMaxSmiley) return;
    t->ShowSmiley(m.id, m.smiley);
}

void HandleAllHostile(VRKPacket& packet) {
    const AllHostileMessage m = DecodeAllHostile(packet);
    ObjectMessageTarget* t = g_objectMessageTarget.load();
    if (!t) return;
    t->SetAllHostile(m.apply != 0, m.value != 0);
}

void HandleCharacter(VRKPacket& packet) {
    const CharacterMessage m = DecodeCharacter(packet);
    ObjectMessageTarget* t = g_objectMessageTarget.load();
    if (!t || m.id == 0 || !InWorld(m.x, m.y)) return;
    if (m.id == t->OwnId()) {
        // Only the first one about the own character until a character switch clears the flag.
        if (!GetGameFlow().ownPositionTaken.exchange(true)) TakeOwnPosition(m.x, m.y);
        return;
    }
    ObjectPositionMessage at;
    at.x = m.x;
    at.y = m.y;
    at.type = m.type;
    at.id = m.id;
    at.status = objmsg::kCharacterStatus;
    at.light = m.light;
    at.health = m.health;
    t->ObjectAtPosition(at);
}

void RegisterObjectMessageHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    if (!registerHandler) return;
    registerHandler(objmsg::kObjectAtPosition, &HandleObjectPosition);
    registerHandler(objmsg::kObjectType, &HandleObjectType);
    registerHandler(objmsg::kObjectRemoved, &HandleObjectRemoved);
    registerHandler(objmsg::kObjectAppearance, &HandleObjectAppearance);
    registerHandler(objmsg::kObjectSmiley, &HandleObjectSmiley);
    registerHandler(objmsg::kAllHostile, &HandleAllHostile);
    registerHandler(objmsg::kCharacter, &HandleCharacter);
}
