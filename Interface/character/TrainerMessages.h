// The trainer messages. All big-endian; a string is a u16 length and that many bytes.
// - 40 (skill points): u16 points, u16 count, per row u8 enabled, u16 id, u16 current,
//   u16 maximum, u32 cost, name.
// - 55 (skills and spells to learn): u16 points, u16 count, per row u8 enabled, u16 id, u32 cost,
//   name, detail, u32 point cost, u32 icon id.
// - 204 (professions): six u16 values, u32 gold, u16 count, per row u8 state, u8 kind, u16 id,
//   u16 value, u32 cost, name.
// A message is read whole before a window changes; a count larger than the bytes left can hold,
// or a message cut short, changes nothing.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Interface/character/TrainerRules.h"
#include "Network/VRKPacket.h"
#include "Interface/character/CharacterMessageIds.h"

namespace trainmsg {

struct TrainList {
    uint16_t points = 0;
    std::vector<TrainEntry> rows;
};
struct ProfessionList {
    std::array<uint16_t, 6> values{};
    uint32_t gold = 0;
    std::vector<TrainProfEntry> rows;
};

// The packet's read position after the id.
std::optional<TrainList> DecodePoints(VRKPacket& packet);
std::optional<TrainList> DecodeChoices(VRKPacket& packet);
std::optional<ProfessionList> DecodeProfessions(VRKPacket& packet);
}  // namespace trainmsg

void HandleTrainPointsMessage(VRKPacket& packet);
void HandleTrainChoicesMessage(VRKPacket& packet);
void HandleTrainProfessionsMessage(VRKPacket& packet);
void RegisterTrainerHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
