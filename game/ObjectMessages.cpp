#include "game/ObjectMessages.h"

#include <atomic>
#include <iterator>

#include "SoundEngine/SoundObject.h"
#include "game/FlowState.h"
#include "game/Placement.h"

namespace {
std::atomic<ObjectMessageTarget*> g_objectMessageTarget{nullptr};

constexpr SeraphForms kSeraphArrivals[] = {
    {30126, 30127, 30128, 100},  // 1: the white seraph
    {30129, 30130, 30131, 0},    // 2: the dark seraph
    {30305, 30306, 30307, 0},    // 3: the tavro
};
// The sound's flags: it plays in the game.
constexpr int kSeraphSoundFlags = 2;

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

ObjectPositionMessage CharacterAsObject(const CharacterMessage& m) {
    ObjectPositionMessage at;
    at.x = m.x;
    at.y = m.y;
    at.type = m.type;
    at.id = m.id;
    at.status = objmsg::kCharacterStatus;
    at.light = m.light;
    at.health = m.health;
    return at;
}

SpellEffectMessage DecodeSpellEffect(VRKPacket& p) {
    SpellEffectMessage m;
    m.type = p.Get16();
    m.x = p.Get16();
    m.y = p.Get16();
    m.casterId = p.Get32();
    m.targetId = p.Get32();
    m.effectValue = p.Get32();
    m.linkedId = p.Get32();
    return m;
}

const SeraphForms* SeraphFormsOf(uint16_t appearance) {
    if (appearance < 1 || appearance > std::size(kSeraphArrivals)) return nullptr;
    return &kSeraphArrivals[appearance - 1];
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

VRKPacket EncodeCharacter(const CharacterMessage& m) {
    VRKPacket p;
    p.Put16(objmsg::kCharacter).Put32(m.id).Put16(m.x).Put16(m.y).Put16(m.type);
    p.Put8(static_cast<uint8_t>(m.light)).Put8(m.health).Put16(m.appearance);
    return p;
}

VRKPacket EncodeSpellEffect(const SpellEffectMessage& m) {
    VRKPacket p;
    p.Put16(objmsg::kSpellEffect).Put16(m.type).Put16(m.x).Put16(m.y).Put32(m.casterId).Put32(m.targetId);
    p.Put32(m.effectValue).Put32(m.linkedId);
    return p;
}

SoundObject& SeraphSound() {
    // Never destroyed: the world objects release it from their own destructor at exit.
    static SoundObject* const sound = new SoundObject;
    return *sound;
}

void PlaySeraphSound() {
    SoundObject& sound = SeraphSound();
    if (!sound.IsLoaded()) sound.Create("Seraph", kSeraphSoundFlags);
    sound.Play(0);
}

void ReleaseSeraphSound() { SeraphSound().Release(true); }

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
    const SeraphForms* seraph = t->SeraphAnimation() ? SeraphFormsOf(m.appearance) : nullptr;
    if (m.id == t->OwnId()) {
        // Only the first one about the own character until a character switch clears the flag.
        if (GetGameFlow().ownPositionTaken.exchange(true)) return;
        TakeOwnPosition(m.x, m.y);
        if (seraph) {
            t->AddOwnTransformation(seraph->own, m.x, m.y);
            PlaySeraphSound();
        }
        return;
    }
    if (seraph && (m.type == objmsg::kManType || m.type == objmsg::kWomanType)) {
        t->AddCharacterDecoration(m, m.type == objmsg::kManType ? seraph->man : seraph->woman, seraph->light);
        return;
    }
    t->ObjectAtPosition(CharacterAsObject(m));
}

void HandleSpellEffect(VRKPacket& packet) {
    const SpellEffectMessage m = DecodeSpellEffect(packet);
    ObjectMessageTarget* t = g_objectMessageTarget.load();
    if (!t || !IsSpellEffectType(m.type) || !InWorld(m.x, m.y)) return;
    t->AddSpellEffect(m);
}

void RegisterObjectMessageHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    if (!registerHandler) return;
    registerHandler(objmsg::kObjectAtPosition, &HandleObjectPosition);
    registerHandler(objmsg::kObjectType, &HandleObjectType);
    registerHandler(objmsg::kObjectRemoved, &HandleObjectRemoved);
    registerHandler(objmsg::kObjectAppearance, &HandleObjectAppearance);
    registerHandler(objmsg::kAllHostile, &HandleAllHostile);
    registerHandler(objmsg::kCharacter, &HandleCharacter);
    registerHandler(objmsg::kSpellEffect, &HandleSpellEffect);
}
