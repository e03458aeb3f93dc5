// Server messages about the world that the dispatcher hands off: missiles (95, 96), an object's
// light and status (69), an emote over an object (159: u16 emote, u32 object id; the own
// character's too, the echo of its own request 159), an object's name (152) and the game clock
// (45).
//
// Each message is decoded whole into a plain struct first; a message shorter than its fields
// throws VRKPacketException (by value) from the packet readers and nothing is changed. Only then
// are the world objects touched, through WorldMessageTarget, which the program implements and
// registers. (The equipment, message 19, is the items family's; the lines said in the world, 27,
// and the private messages, 29, are the chat family's.)
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Network/VRKPacket.h"
#include "sprites/InventoryItems.h"
#include "sprites/ItemEntry.h"

namespace worldmsg {
constexpr uint16_t kMissileToCell = 95;    // a missile flies from an attacker to a cell
constexpr uint16_t kMissileToObject = 96;  // a missile flies from an attacker to an object
constexpr uint16_t kObjectStatus = 69;     // an object's light and status (gated by the own mask index)
constexpr uint16_t kObjectValue = 159;     // an emote over an object, the own character's too
constexpr uint16_t kObjectName = 152;      // an object's name, guild line, colours and level
constexpr uint16_t kGameClock = 45;        // the game clock: second, minute, hour, week, day, month and year
// The longest name or guild text kept from a name message; the rest is dropped.
constexpr size_t kMaxNameBytes = 255;

constexpr uint16_t kMissileType = 30027;
}  // namespace worldmsg

struct MissileLaunch {
    uint32_t attackerId = 0;
    uint32_t targetId = 0;
    uint16_t targetX = 0;
    uint16_t targetY = 0;
    bool stopAtTarget = false;
    uint8_t healthPercent = 0;
};

struct ObjectStatusMessage {
    uint32_t mask = 0;
    int16_t gate = 0;  // the mask applies when above 0
    uint16_t unused16 = 0;
    uint32_t objectId = 0;
    uint8_t unused8 = 0;
    uint8_t light = 0;
    uint8_t kind = 0;
    uint8_t a = 0, b = 0, c = 0;
};

struct ObjectValueMessage {
    uint16_t value = 0;
    uint32_t objectId = 0;
};

// Message 152: u32 id, the name, u32 name colour (0x00BBGGRR), u16 name flags, the guild text,
// u32 guild colour, and optionally a u16 level (the object information shows it); texts with a
// 16-bit length.
struct ObjectNameMessage {
    uint32_t objectId = 0;
    std::string name;
    uint32_t nameColour = 0;
    uint16_t nameFlags = 0;
    std::string guild;
    uint32_t guildColour = 0;
    // A u16 after the guild colour, when the message has one: the object's level.
    bool hasLevel = false;
    uint16_t level = 0;
};

// Message 45: u8 second, minute, hour, week, day of the week and month, then u16 year, as the
// server counts them (the world's clock reduces each into its range when it takes them).
struct GameClockMessage {
    uint8_t second = 0, minute = 0, hour = 0, week = 0, day = 0, month = 0;
    uint16_t year = 0;
    bool operator==(const GameClockMessage&) const = default;
};

// Decoders: the read position is after the 16-bit id. They throw VRKPacketException when short.
MissileLaunch DecodeMissileToCell(VRKPacket& packet);    // 95
MissileLaunch DecodeMissileToObject(VRKPacket& packet);  // 96
ObjectStatusMessage DecodeObjectStatus(VRKPacket& packet);
ObjectValueMessage DecodeObjectValue(VRKPacket& packet);
// The name and the guild are cut to kMaxNameBytes.
ObjectNameMessage DecodeObjectName(VRKPacket& packet);
GameClockMessage DecodeGameClock(VRKPacket& packet);  // 45
// The guild line shown under a name: the guild text in square brackets.
std::string GuildLine(const std::string& guild);

// Missile geometry.
// The keypad facing from (dx, dy); (0, 0) gives 1.
uint8_t MissileFacing(int32_t dx, int32_t dy);
// The own character's facing toward a target at (dx, dy) cells from it.
uint8_t OwnAttackFacing(int32_t dx, int32_t dy);
// Moves a target cell beyond itself along the line from the source (a missile that flies on).
void ExtendMissileFlight(int32_t sourceX, int32_t sourceY, int32_t playerX, int32_t playerY, uint16_t& targetX,
                         uint16_t& targetY);

// What the handlers change. Every call that touches world objects is made with the Objects lock
// held by the implementation.
class WorldMessageTarget {
public:
    virtual ~WorldMessageTarget() = default;
    // Player and options.
    virtual uint32_t OwnId() const = 0;
    virtual int32_t PlayerX() const = 0;
    virtual int32_t PlayerY() const = 0;
    virtual uint32_t MaskIndex() const = 0;
    // Objects.
    virtual bool GetObjectPos(uint32_t id, int16_t& dx, int16_t& dy) = 0;
    virtual void SetHealthPercent(uint32_t id, uint8_t percent) = 0;
    virtual uint8_t TurnToward(uint32_t from, uint32_t to) = 0;  // applies and returns the facing
    virtual void SetOwnFacing(uint8_t facing) = 0;
    virtual void ResetOwnAttackState() = 0;
    virtual void AddMissile(int32_t id, int32_t sourceX, int32_t sourceY, uint8_t facing, uint32_t attacker,
                            uint32_t target, int32_t targetX, int32_t targetY) = 0;
    virtual void PlayAttackSounds(uint32_t target, uint8_t healthPercent) = 0;
    // The hit counter of the own attack's target (VisualObjectList::CountHit): with `probe`, true
    // when this hit is its second one in a row; without, that second hit removes it.
    virtual bool CountHit(uint32_t id, bool probe) = 0;
    virtual void QueueAttack(uint32_t attacker, uint32_t target, uint8_t healthPercent, uint8_t facing) = 0;
    virtual int32_t TakeLocalObjectId() = 0;  // the counter's value, then decremented
    virtual void SetObjectLight(uint32_t id, uint8_t light, uint8_t kind, uint8_t a, uint8_t b, uint8_t c) = 0;
    virtual void SetObjectValue(uint32_t id, uint16_t value) = 0;
    // Names: the guild line and colour, then the name, its colour and flags (show: above 0 builds
    // the name labels, 2 without the label flag).
    virtual void SetObjectGuild(uint32_t, const std::string&, uint32_t) {}
    virtual void SetObjectName(uint32_t, const std::string&, int16_t, uint32_t, uint16_t) {}
    virtual void SetObjectLevel(uint32_t, uint16_t) {}
    // The world's game clock takes the message's time.
    virtual void SetGameClock(const GameClockMessage& clock) = 0;
};

// The registered target (none: the handlers decode and change nothing). Not owned.
void SetWorldMessageTarget(WorldMessageTarget* target);
WorldMessageTarget* GetWorldMessageTarget();

// Handlers with the read position after the id.
void HandleMissileToCell(VRKPacket& packet);
void HandleMissileToObject(VRKPacket& packet);
void HandleMessage69(VRKPacket& packet);
void HandleMessage159(VRKPacket& packet);
void HandleObjectName(VRKPacket& packet);
void HandleGameClock(VRKPacket& packet);
void LaunchMissile(const MissileLaunch& missile);

// Registers the handlers above with a dispatcher's register function.
void RegisterWorldMessageHandlers(void (*registerHandler)(uint16_t id, void (*handler)(VRKPacket&)));
