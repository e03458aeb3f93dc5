// The skill list message (39): read whole before anything changes (a message cut short throws
// and changes nothing), then the player's skill list is replaced under the Player lock and the
// statistics window rebuilds its rows.
#pragma once
#include <cstdint>

#include "Network/VRKPacket.h"

void HandleSkillListMessage(VRKPacket& packet);
void RegisterSkillHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
