// The server messages of the character sheet and the macros: 67 (mana, u16), 151 (the power
// values: six u16 each of left base, left current, right base and right current, then a u16 whose
// low byte picks the sheet's icon), 100 (the macros back to the defaults, no field) and 199 (the
// character's new name: a u16 length and its bytes, as the other name messages). Each
// message is read whole before anything changes, so a message cut short changes nothing; the
// statistics window is refreshed only while it is shown.
#pragma once
#include <array>
#include <cstdint>

#include "Network/VRKPacket.h"
#include "Interface/character/CharacterMessageIds.h"

namespace sheetmsg {

struct PowerValues {
    std::array<uint16_t, 6> leftBase{}, leftCurrent{}, rightBase{}, rightCurrent{};
    uint16_t iconFlag = 0;
};
PowerValues DecodePowers(VRKPacket& packet);
}  // namespace sheetmsg

void HandleManaMessage(VRKPacket& packet);
void HandlePowersMessage(VRKPacket& packet);
void HandleDefaultMacrosMessage(VRKPacket& packet);
void HandleRenameMessage(VRKPacket& packet);
void RegisterCharacterSheetHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
