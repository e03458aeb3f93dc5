// The known-spell message (62): read whole before anything changes (a message cut short throws
// and changes nothing), then the mana values for the life window and the spell book's list.
#pragma once
#include <cstdint>

#include "Network/VRKPacket.h"

void HandleKnownSpellsMessage(VRKPacket& packet);
void RegisterSpellBookHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
