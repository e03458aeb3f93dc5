// The arena messages, as the arena list, the match and queue windows and the score bar take them.
// All big-endian; a string is a u16 length and that many bytes. "s16" is sign-extended.
// - 180 (arena list): u16 count, per arena u8 key 1, u8 key 2, u8 active flag, name, text.
// - 181 (arena states): u16 count, per arena u8 active flag, u8 state, u16 minimum level,
//   u16 maximum level, u8 seconds, u8 minutes; the n-th record updates the n-th arena.
// - 232 (match): u32 key 1, u32 key 2, s16 minutes, s16 seconds, u8 leave flag, s16 heading
//   numbers 1 and 2, s16 blue score, s16 red score, u16 count, per player u32 id, name, s16 team,
//   s16 values 1 to 4.
// - 231 (queue): u32 key 1, u32 key 2, s16 minutes, s16 seconds, s16 unshown values 1 and 2,
//   u16 count, per player u32 id, name.
// - 229 (time and scores): u32 key 1, u8 kind, u32 key 2, s16 minutes, s16 seconds; kind 2 then
//   s8 left score, s8 right score.
// - 226 (flag): i8 progress (a percentage; above 100 the whole bar, 0 or less none), i8 state.
// A message is read whole before a window changes: one cut short, or with a count larger than the
// bytes left can hold, changes nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"
#include "Interface/social/SocialMessageIds.h"

namespace arenamsg {
constexpr uint16_t kJoin = 227, kLeave = 228;
constexpr uint8_t kQueuedKind = 1, kRunningKind = 2;

struct ArenaRecord {
    uint8_t key1 = 0, key2 = 0, active = 0;
    std::string name, text;
};
struct StateRecord {
    uint8_t active = 0, state = 0;
    uint16_t minLevel = 0, maxLevel = 0;
    uint8_t seconds = 0, minutes = 0;
};
struct MatchPlayer {
    uint32_t id = 0;
    std::string name;
    int16_t team = 0;
    int16_t values[4] = {0, 0, 0, 0};
};
struct Match {
    uint32_t key1 = 0, key2 = 0;
    int16_t minutes = 0, seconds = 0;
    uint8_t leave = 0;
    int16_t headingNumber1 = 0, headingNumber2 = 0;  // shown in the heading after the arena name
    int16_t blueScore = 0, redScore = 0;
    std::vector<MatchPlayer> players;
};
struct QueuePlayer {
    uint32_t id = 0;
    std::string name;
};
struct Queue {
    uint32_t key1 = 0, key2 = 0;
    int16_t minutes = 0, seconds = 0;
    int16_t unshownValue1 = 0, unshownValue2 = 0;  // kept by the queue window, shown nowhere
    std::vector<QueuePlayer> players;
};
struct Time {
    uint32_t key1 = 0, key2 = 0;
    uint8_t kind = 0;
    int16_t minutes = 0, seconds = 0;
    int8_t left = 0, right = 0;  // kind 2 only
};
struct Flag {
    int8_t progress = 0;
    int8_t state = 0;
};

// The packet's read position after the id; nothing for a message cut short.
std::optional<std::vector<ArenaRecord>> DecodeList(VRKPacket& packet);
std::optional<std::vector<StateRecord>> DecodeStates(VRKPacket& packet);
std::optional<Match> DecodeMatch(VRKPacket& packet);
std::optional<Queue> DecodeQueue(VRKPacket& packet);
std::optional<Time> DecodeTime(VRKPacket& packet);
std::optional<Flag> DecodeFlag(VRKPacket& packet);
}  // namespace arenamsg

void HandleArenaListMessage(VRKPacket& packet);
void HandleArenaStatesMessage(VRKPacket& packet);
void HandleArenaMatchMessage(VRKPacket& packet);
void HandleArenaQueueMessage(VRKPacket& packet);
void HandleArenaTimeMessage(VRKPacket& packet);
void HandleArenaFlagMessage(VRKPacket& packet);
void RegisterArenaHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
