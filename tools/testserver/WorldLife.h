// The life around an entered character: a few monsters that wander near the character's
// arrival, a guide that smiles now and then, a sword on the ground, a potion standing on the table
// south of the road and a door that opens and closes. One beat every half second; each beat gives the messages due then.
//
// Object messages (the server's side of the client's object messages, big-endian after the id):
//   10004 u16 x, u16 y, u16 type, u32 id, u8 flag byte, i8 light, u8 relation code, u8 health,
//         u8 combat mode, u8 status byte 3
//   10002 u32 id, u16 type, u8 remove flag;  10003 u32 id;  159 u16 emote, u32 id
//   69    u32 group mask, i16 gate, u16 -, u32 id, u8 -, u8 light, u8 relation code, u8 health,
//         u8 combat mode, u8 status byte 3
#pragma once
#include <cstdint>
#include <vector>

#include "Network/VRKPacket.h"

struct WorldLifeOptions {
    int16_t centreX = 122, centreY = 341;  // where the character arrives
    uint32_t guideId = 2000;
    uint32_t firstDeathBeat = 70;  // the beat at which the character first dies (kFirstDeathBeat)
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
constexpr uint32_t kPotionId = 3103;
constexpr uint16_t kSwordType = 1;
constexpr uint16_t kPotionType = 240;
// The potion's cell relative to the arrival: two rows above the table's cell, so that it stands
// on the table.
constexpr int16_t kPotionX = -1, kPotionY = 5;
constexpr uint16_t kClosedDoor = 15, kOpenDoor = 16;
constexpr uint16_t kGuideType = 20028;
}  // namespace worldlife

// The messages of beat n (0 is the arrival: every object enters).
std::vector<VRKPacket> WorldLifeBeat(const WorldLifeOptions& options, uint32_t beat);

// The character's own life beside the world's: life and mana rise and fall every two seconds
// (message 37 at the current level: 1 before the first rise); at kFirstDeathBeat and every
// kDeathEveryBeats after it (and at the beat after AskDeath) the character dies: life 0, the death countdown (201: progress, total,
// restore allowed) and the death layout (200 with mode 1), then one step of the countdown per beat,
// the restore button offered from kRestoreFrom on. Request 202 while it is offered brings the
// character back (200 with mode 0, full life); without one it comes back kAutoRestoreBeats after
// the countdown ended. While alive, message 33 follows each life change with the name status
// (plain, green, orange, red in turn), the experience and gold scrolls show now and then (206, 207)
// and experience is switched off for a while every 40 beats (169).
namespace worldlife {
constexpr uint32_t kVitalsEveryBeats = 4;
constexpr uint32_t kFirstDeathBeat = 70;
constexpr uint32_t kDeathEveryBeats = 240;
constexpr uint16_t kDeathTotal = 20;
constexpr uint16_t kRestoreFrom = 6;
constexpr uint32_t kAutoRestoreBeats = 60;
constexpr uint16_t kDeathMode = 200, kDeathProgress = 201, kDeathRestore = 202;
// The level the character has at a beat: 1, then the levels of the rises.
uint16_t LevelAtBeat(uint32_t beat);
}  // namespace worldlife

class LifeCycle {
public:
    // The beat of the first death (kFirstDeathBeat unless set; 0: the character dies only when
    // asked).
    void SetFirstDeathBeat(uint32_t beat) { firstDeathBeat_ = beat; }
    // The character dies at the next beat (nothing while dead).
    void AskDeath() { deathAsked_ = !dead_; }
    std::vector<VRKPacket> Beat(uint32_t beat);
    // The answer to request 202: nothing unless dead with the restore offered.
    std::vector<VRKPacket> Restore();
    bool Dead() const { return dead_; }
    // The last beat played (0 before the first).
    uint32_t LastBeat() const { return lastBeat_; }

private:
    std::vector<VRKPacket> BackToLife();

    uint32_t firstDeathBeat_ = worldlife::kFirstDeathBeat;
    bool dead_ = false;
    bool deathAsked_ = false;
    uint32_t lastBeat_ = 0;
    uint16_t progress_ = 0;
    uint32_t stepsDone_ = 0;
};
