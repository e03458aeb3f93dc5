// The experience the test server gives its characters: none for a level-1 character (a new one
// enters with 0), a round figure for the others. In the world the experience grows with the world
// life's levels: level L runs from 1000 (L - 1)^2 to 1000 L^2 (what its level messages say), and
// the status (43) tells it every few seconds and at each new level.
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

// The status tells the experience this often (in world-life beats).
constexpr uint32_t kExperienceEveryBeats = 10;
// The experience at a world-life beat: inside the range of the level of that beat.
int64_t ExperienceAtBeat(uint32_t beat);
// The status messages of a world-life beat: every kExperienceEveryBeats and at each new level.
std::vector<VRKPacket> ExperienceBeat(uint32_t beat);

}  // namespace testserver
