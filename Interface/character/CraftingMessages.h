// The server messages of the crafting window, 203 (the whole crafting data, on opening) and 205
// (the same data after a craft). Both carry: u32 profession count, u32 recipe count, per
// profession a u16 value, per recipe u8 profession index, u16 recipe id, u16 second value, u16
// icon id, u16-length name, u32 ingredient count and per ingredient a u16-length name, i32
// needed and i32 owned. Counts are taken as signed 32-bit numbers (negative: none) and never size
// an allocation. A message is read whole before the player's data changes: cut short, it changes
// nothing. From 203 a recipe whose numbers are all zero is dropped; 205 keeps every recipe.
#pragma once
#include <cstdint>
#include <memory>

#include "Network/VRKPacket.h"
#include "world/VRKPlayer.h"
#include "Interface/character/CharacterMessageIds.h"

namespace craftmsg {

// Throws VRKPacketException when the message is cut short.
std::unique_ptr<CraftingEntry> Decode(VRKPacket& packet, bool dropEmptyRecipes);
}  // namespace craftmsg

void HandleCraftingDataMessage(VRKPacket& packet);
void HandleCraftedMessage(VRKPacket& packet);
void RegisterCraftingHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
