// The experience the test server gives its characters: level L runs from 1000 (L - 1)^2 to
// 1000 L^2 (what its level messages say), so a character enters with the start of its level's
// range (a level-1 character, a new one, with 0). In the world the experience grows through the
// range of the character's level (CharacterLevel), and the status (43) tells it, with the level,
// every few seconds and at each new level.
#pragma once
#include <cstdint>
#include <vector>

#include "Network/VRKPacket.h"
#include "tools/testserver/WorldLife.h"

namespace testserver {

// Where a level's range begins.
int64_t ExperienceForLevel(int16_t level);
// Appends an experience to the enter-game reply: two 32-bit halves, high first.
void PutEnteringExperience(VRKPacket& reply, int64_t experience);

// The status tells the experience this often (in world-life beats).
constexpr uint32_t kExperienceEveryBeats = 10;
// The experience at a world-life beat: inside the range of the character's level at that beat.
int64_t ExperienceAtBeat(const CharacterLevel& level, uint32_t beat);
// The status messages of a world-life beat: every kExperienceEveryBeats and at each new level.
std::vector<VRKPacket> ExperienceBeat(const CharacterLevel& level, uint32_t beat);

}  // namespace testserver
