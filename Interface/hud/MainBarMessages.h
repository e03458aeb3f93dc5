// The server messages of the main bar and the active effects window. Each handler reads its whole
// message before a window changes, so a message cut short changes nothing.
//  - 157, 35, 54, 65, 91, 104 (no fields): the main bar's text prompt of that id.
//  - 47 (one byte): non-zero asks the player; zero accepts at once.
//  - 83: u32 effect id, u32 duration (0xFFFFFFFF permanent), u32 maximum, u32 icon id, u16 name
//    length and the name, u16 item type, then a from-item byte when one remains.
//  - 84: u32 effect id.
#pragma once
#include <cstdint>
#include <string>
#include "Interface/hud/HudMessageIds.h"

class VRKPacket;

struct EffectMessage {
    uint32_t id = 0, duration = 0, maximum = 0, icon = 0;
    std::string name;
    uint16_t itemType = 0;
    bool fromItem = false;
};
// Throws the packet's exception when the message ends before its fields.
EffectMessage DecodeEffectMessage(VRKPacket& packet);

void HandleTextPromptMessage(uint16_t id, VRKPacket& packet);
void HandleServerQuestionMessage(VRKPacket& packet);
void HandleEffectMessage(VRKPacket& packet);
void HandleEffectEndMessage(VRKPacket& packet);
// The reload (38 with a zero byte) empties the effects window.
void ResetEffectsForReload();

void RegisterMainBarHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
