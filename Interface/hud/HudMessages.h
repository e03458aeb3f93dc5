// The server messages that the status windows of the HUD take: 200 (the life window's death mode,
// one byte) and 201 (the death countdown: progress and total, two 16-bit values, then a byte that
// allows the restore button); 33 (life, a 32-bit value the client ignores, and the name status, a
// signed byte); 169 (the experience-off indicator, one byte); 206 and 207 (the experience and gold
// scroll indicators: a flag byte and a 16-bit value). Each message is read whole before anything
// changes, so a message cut short changes nothing.
#pragma once
#include <cstdint>

#include "Network/VRKPacket.h"
#include "Interface/hud/HudMessageIds.h"

namespace hudmsg {
// The counter a scroll indicator starts with: 1 runs it for its usual time, 65535 (the message's
// flag set) shows it for one frame.
constexpr uint16_t ScrollCounterStart(uint8_t flag) { return flag != 0 ? 65535 : 1; }
}  // namespace hudmsg

// The dispatcher's handlers (read position after the id).
void HandleDeathModeMessage(VRKPacket& packet);
void HandleDeathProgressMessage(VRKPacket& packet);
void HandleLifeAndStatusMessage(VRKPacket& packet);
void HandleExperienceOffMessage(VRKPacket& packet);
void HandleExperienceScrollMessage(VRKPacket& packet);
void HandleGoldScrollMessage(VRKPacket& packet);
