// The server messages that the status windows of the HUD take: 200 (the life window's death mode,
// one byte) and 201 (the death countdown: progress and total, two 16-bit values, then a byte that
// allows the restore button). Each message is read whole before a window changes, so a message cut
// short changes nothing.
#pragma once
#include <cstdint>

#include "Network/VRKPacket.h"

namespace hudmsg {
constexpr uint16_t kDeathMode = 200;
constexpr uint16_t kDeathProgress = 201;
}  // namespace hudmsg

// The dispatcher's handlers (read position after the id).
void HandleDeathModeMessage(VRKPacket& packet);
void HandleDeathProgressMessage(VRKPacket& packet);
