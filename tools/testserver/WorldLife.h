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
// The rises of the world life up to and including a beat.
uint32_t RisesBy(uint32_t beat);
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

// The entered character's level along the world life: the level it entered with (its level in
// the character list), one more at each rise of the world life after its entry. It never falls:
// every message that carries the character's level (37, 43, the list 26) takes it from here.
class CharacterLevel {
public:
    // The character enters at `level` once `beat` was played (0 also before the first beat).
    void Enter(uint16_t level, uint32_t beat);
    uint16_t At(uint32_t beat) const;
    // The level rises at this beat.
    bool RisesAt(uint32_t beat) const;
    // The beat at which the level of `beat` began (the entry or its rise) and the beat of the
    // next rise.
    uint32_t Began(uint32_t beat) const;
    static uint32_t NextRise(uint32_t beat);

private:
    uint16_t level_ = 1;
    uint32_t entryBeat_ = 0;
};

// The character's own life beside the world's: it rises a level at each rise (message 37 with
// the new level, life and mana full), life and mana rise and fall every two seconds (message 37
// at the current level); at kFirstDeathBeat and every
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
}  // namespace worldlife

class LifeCycle {
public:
    // The beat of the first death (kFirstDeathBeat unless set; 0: the character dies only when
    // asked).
    void SetFirstDeathBeat(uint32_t beat) { firstDeathBeat_ = beat; }
    // A character enters the world at `level` (its level from then on rises from there).
    void Enter(uint16_t level) { level_.Enter(level, lastBeat_); }
    const CharacterLevel& Level() const { return level_; }
    // The character's level now.
    uint16_t LevelNow() const { return level_.At(lastBeat_); }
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

    CharacterLevel level_;
    uint32_t firstDeathBeat_ = worldlife::kFirstDeathBeat;
    bool dead_ = false;
    bool deathAsked_ = false;
    uint32_t lastBeat_ = 0;
    uint16_t progress_ = 0;
    uint32_t stepsDone_ = 0;
};
