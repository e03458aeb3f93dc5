#include "tools/testserver/CharacterSwitch.h"

namespace testserver {

std::optional<VRKPacket> AnswerCharacterSwitch(const VRKPacket& request, uint8_t result) {
    if (request.Size() != 2) return std::nullopt;
    VRKPacket answer;
    answer.Put16(kCharacterSwitch).Put8(result);
    return answer;
}

}  // namespace testserver
