// The life around an entered character: a few monsters that wander near the character's
// arrival, a guide that smiles now and then, a sword on the ground and a door that opens and
// closes. One beat every half second; each beat gives the messages due then.
//
// Object messages (the server's side of the client's object messages, big-endian after the id):
//   10004 u16 x, u16 y, u16 type, u32 id, u8 flag byte, i8 light, u8 relation code, u8 health,
//         u8 combat mode, u8 status byte 3
//   10002 u32 id, u16 type, u8 remove flag;  10003 u32 id;  10006 u32 id, u16 smiley
//   69    u32 group mask, i16 gate, u16 -, u32 id, u8 -, u8 light, u8 relation code, u8 health,
//         u8 combat mode, u8 status byte 3
#pragma once
#include <cstdint>
#include <vector>

#include "Network/VRKPacket.h"

struct WorldLifeOptions {
    int16_t centreX = 122, centreY = 341;  // where the character arrives
    uint32_t guideId = 2000;
};

namespace worldlife {
constexpr uint32_t kBeatMs = 500;
// The character rises a level at this beat and every kLevelEveryBeats after it.
constexpr uint32_t kFirstLevelBeat = 20;
constexpr uint32_t kLevelEveryBeats = 60;
constexpr uint32_t kFirstMonsterId = 3001;
constexpr int kMonsters = 3;
constexpr uint32_t kSwordId = 3101;
constexpr uint32_t kDoorId = 3102;
constexpr uint16_t kSwordType = 1;
constexpr uint16_t kClosedDoor = 15, kOpenDoor = 16;
constexpr uint16_t kGuideType = 20028;
}  // namespace worldlife

// The messages of beat n (0 is the arrival: every object enters).
std::vector<VRKPacket> WorldLifeBeat(const WorldLifeOptions& options, uint32_t beat);
