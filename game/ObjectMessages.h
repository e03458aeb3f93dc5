// Server messages about world objects: an object at a position (entering the view, moving, or
// refreshed), a new type (doors, dying, vanishing), its removal, its worn appearance (68), the
// all-hostile mode (198), a character (98) and a spell effect (64). An emote over an object is
// message 159 (game/WorldMessages.h).
//
// Wire formats (big-endian, the read position after the 16-bit id):
//   10004 object at a position: u16 x, u16 y, u16 type, u32 id, u8 flag byte, i8 light,
//         u8 relation code, u8 health, u8 combat mode, u8 status byte 3
//   10002 type: u32 id, u16 type, u8 remove flag
//   10003 removal: u32 id
//   68    worn appearance: u32 id, 9 x u16 appearance ids (body, feet, hands, head, legs, weapon,
//         second hand, cape, hair), u16 tag. The answer to request 68 too, which asks for a
//         character that came into view without it.
//   198   all-hostile mode: u32 value, u32 apply (the mode is set only when apply is not 0; the
//         objects are recoloured either way)
//   98    a character: u32 id, u16 x, u16 y, u16 type, i8 light, u8 health, u16 appearance. Another
//         character is placed as an object marked as a character (status 1); for the own one only
//         the first such message takes the player's position (GameFlowState::ownPositionTaken,
//         which a character switch clears so that the next one is taken again).
//
// Each message is decoded whole first; a short one throws VRKPacketException and changes nothing.
// Positions outside the world (3072 x 3072 tiles), the id 0 and tags above 7 are refused before anything is looked up; the own id goes to the own object's operations.
#pragma once
#include <array>
#include <cstdint>

#include "Network/VRKPacket.h"

class SoundObject;

namespace objmsg {
constexpr uint16_t kObjectAtPosition = 10004;  // an object at a position: entering the view, moving or refreshed
constexpr uint16_t kObjectType = 10002;        // an object's new type (a door, dying, vanishing)
constexpr uint16_t kObjectRemoved = 10003;     // an object leaves the view
constexpr uint16_t kObjectAppearance = 68;     // what a character wears: its nine appearance ids and tag
constexpr uint16_t kAllHostile = 198;          // the all-hostile mode: the objects recoloured
constexpr uint16_t kCharacter = 98;    // a character in the world (the own one takes its position), seraph arrivals
constexpr uint16_t kSpellEffect = 64;  // a spell effect at a place in the world
constexpr uint8_t kCharacterStatus = 1;
constexpr uint16_t kFirstEffectType = 30000, kLastEffectType = 39999, kIceCloudEffect = 40001;
// The character types a seraph arrival has a decoration for.
constexpr uint16_t kManType = 10011, kWomanType = 10012;
constexpr int32_t kWorldTiles = 3072;
constexpr uint16_t kMaxTag = 7;
}  // namespace objmsg

struct ObjectPositionMessage {
    uint16_t x = 0, y = 0, type = 0;
    uint32_t id = 0;
    uint8_t status = 0;
    int8_t light = 0;
    uint8_t relationCode = 0;
    uint8_t health = 0, combatMode = 0, status3 = 0;
};
struct ObjectTypeMessage {
    uint32_t id = 0;
    uint16_t type = 0;
    uint8_t removeFlag = 0;
};
struct ObjectAppearanceMessage {
    uint32_t id = 0;
    std::array<uint16_t, 9> ids{};
    uint16_t tag = 0;
};
struct CharacterMessage {
    uint32_t id = 0;
    uint16_t x = 0, y = 0, type = 0;
    int8_t light = 0;
    uint8_t health = 0;
    uint16_t appearance = 0;
};
struct SpellEffectMessage {
    uint16_t type = 0;
    uint16_t x = 0, y = 0;
    uint32_t casterId = 0, targetId = 0;
    uint32_t effectValue = 0, linkedId = 0;
};
// The forms of one seraph arrival: the decorations of another man or woman and their light, and
// the own character's transformation form.
struct SeraphForms {
    uint16_t man = 0, woman = 0, own = 0;
    int8_t light = 0;
};
// The forms of an appearance value of message 98: 1 the white seraph (30126, 30127, light 100;
// own 30128), 2 the dark seraph (30129, 30130; own 30131), 3 the tavro (30305, 30306; own 30307).
// Null for any other value.
const SeraphForms* SeraphFormsOf(uint16_t appearance);
// Whether a type may arrive as a spell effect (message 64).
inline bool IsSpellEffectType(uint16_t type) {
    return (type >= objmsg::kFirstEffectType && type <= objmsg::kLastEffectType) || type == objmsg::kIceCloudEffect;
}

struct AllHostileMessage {
    uint32_t value = 0;
    uint32_t apply = 0;
};

// Another character of message 98 as an object at its position, marked as a character.
ObjectPositionMessage CharacterAsObject(const CharacterMessage& m);

ObjectPositionMessage DecodeObjectPosition(VRKPacket& packet);
ObjectTypeMessage DecodeObjectType(VRKPacket& packet);
uint32_t DecodeObjectRemoved(VRKPacket& packet);
ObjectAppearanceMessage DecodeObjectAppearance(VRKPacket& packet);
AllHostileMessage DecodeAllHostile(VRKPacket& packet);
CharacterMessage DecodeCharacter(VRKPacket& packet);
SpellEffectMessage DecodeSpellEffect(VRKPacket& packet);

// The encoders of the same formats (for the test server and tests); the id comes first.
VRKPacket EncodeObjectPosition(const ObjectPositionMessage& m);
VRKPacket EncodeObjectType(const ObjectTypeMessage& m);
VRKPacket EncodeObjectRemoved(uint32_t id);
VRKPacket EncodeObjectAppearance(const ObjectAppearanceMessage& m);
VRKPacket EncodeCharacter(const CharacterMessage& m);
VRKPacket EncodeSpellEffect(const SpellEffectMessage& m);

// What the handlers change; the implementation takes the World lock, then the Objects lock,
// around each call.
class ObjectMessageTarget {
public:
    virtual ~ObjectMessageTarget() = default;
    virtual uint32_t OwnId() const = 0;
    virtual void ObjectAtPosition(const ObjectPositionMessage& m) = 0;
    virtual void SetObjectType(uint32_t id, uint16_t type, uint8_t removeFlag) = 0;
    virtual void SetOwnType(uint16_t type) = 0;
    virtual void RemoveObject(uint32_t id) = 0;
    virtual void SetAppearance(uint32_t id, const std::array<uint16_t, 9>& ids, uint16_t tag) = 0;
    // Sets the mode when `apply`, then recolours the objects.
    virtual void SetAllHostile(bool apply, bool on) = 0;
    // The display option SERAPH_ANIMATION: characters may arrive as seraphs.
    virtual bool SeraphAnimation() const = 0;
    // Another character arriving as a seraph: the decoration `type` with `light` at its cell,
    // standing for the character until its animation has run. A character already in view is
    // placed as a character instead (CharacterAsObject): it has arrived.
    virtual void AddCharacterDecoration(const CharacterMessage& m, uint16_t type, int8_t light) = 0;
    // The own character arriving as a seraph: the transformation form `type` on its cell.
    virtual void AddOwnTransformation(uint16_t type, uint16_t x, uint16_t y) = 0;
    // A spell effect under a new id of the program's own.
    virtual void AddSpellEffect(const SpellEffectMessage& m) = 0;
};

// The registered target (none: the handlers decode and change nothing). Not owned.
void SetObjectMessageTarget(ObjectMessageTarget* target);
ObjectMessageTarget* GetObjectMessageTarget();

void HandleObjectPosition(VRKPacket& packet);
void HandleObjectType(VRKPacket& packet);
void HandleObjectRemoved(VRKPacket& packet);
void HandleObjectAppearance(VRKPacket& packet);
void HandleAllHostile(VRKPacket& packet);
void HandleCharacter(VRKPacket& packet);
void HandleSpellEffect(VRKPacket& packet);

// The process-wide sound "Seraph" of the own character's arrival as a seraph (another
// character's decoration plays its skin's sound): loaded by the first arrival, played by each, and
// released with force when the world objects release their skins.
SoundObject& SeraphSound();
void PlaySeraphSound();
void ReleaseSeraphSound();

void RegisterObjectMessageHandlers(void (*registerHandler)(uint16_t id, void (*handler)(VRKPacket&)));
