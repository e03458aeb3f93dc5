// The test server's side of the character switch: the switch request 38 (the id alone) is
// answered with 38 and a result byte, 0 (accepted) unless the server was asked to refuse; the
// client then enters again with request 13, which the login script answers as any entry.
#pragma once
#include <cstdint>
#include <optional>

#include "Network/VRKPacket.h"

namespace testserver {

constexpr uint16_t kCharacterSwitch = 38;

// The answer to a switch request, or nothing when the request carries more than its id.
std::optional<VRKPacket> AnswerCharacterSwitch(const VRKPacket& request, uint8_t result);

}  // namespace testserver
