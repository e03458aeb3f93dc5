// The experience the test server gives its characters: none for a level-1 character (a new one
// enters with 0), a round figure for the others.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"
#include "tools/testserver/LoginScript.h"

namespace testserver {

int64_t ExperienceForLevel(int16_t level);
// Appends the entering character's experience to the enter-game reply: two 32-bit halves, high
// first (0 for a name the account does not hold).
void PutEnteringExperience(VRKPacket& reply, const std::vector<LoginScriptOptions::Character>& characters,
                           const std::string& name);

}  // namespace testserver
