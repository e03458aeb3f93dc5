// The server messages of the appearance change window: 300 opens or closes it (context name,
// u8 uniform-price flag), 301 brings the skins of one slot, 302 closes it. Each message is read
// whole before the window changes, so a message cut short changes nothing; counts are bounded by
// the bytes left.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Interface/character/V3_Reskin.h"
#include "Network/VRKPacket.h"
#include "Interface/character/CharacterMessageIds.h"

namespace reskinmsg {
struct Opening {
    std::string context;
    bool uniform = false;
};
struct Skins {
    bool uniform = false;
    SkinPrice common;  // the one entry of the uniform price
    SkinOfferList offers;
};
// The packet's read position after the id. Nothing for a message cut short.
std::optional<Opening> DecodeOpening(VRKPacket& packet);
std::optional<Skins> DecodeSkins(VRKPacket& packet);
}  // namespace reskinmsg

void HandleReskinOpenMessage(VRKPacket& packet);
void HandleReskinSkinsMessage(VRKPacket& packet);
void HandleReskinCloseMessage(VRKPacket& packet);
void RegisterReskinHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
