#include "tools/testserver/CharacterExperience.h"

#include <algorithm>

#include "tools/testserver/Inventory.h"

namespace testserver {

int64_t ExperienceForLevel(int16_t level) { return level <= 1 ? 0 : int64_t(level - 1) * (level - 1) * 1000; }

void PutEnteringExperience(VRKPacket& reply, int64_t experience) {
    reply.Put32(static_cast<uint32_t>(uint64_t(experience) >> 32)).Put32(static_cast<uint32_t>(experience));
}

int64_t ExperienceAtBeat(const CharacterLevel& level, uint32_t beat) {
    const uint16_t now = level.At(beat);
    const int64_t start = ExperienceForLevel(int16_t(std::min<uint16_t>(now, INT16_MAX)));
    const int64_t next = int64_t(now) * now * 1000;
    const uint32_t began = level.Began(beat), length = CharacterLevel::NextRise(beat) - began;
    const uint32_t into = beat > began ? beat - began : 0;
    return start + (next - start) * int64_t(into) / int64_t(length);
}

std::vector<VRKPacket> ExperienceBeat(const CharacterLevel& level, uint32_t beat) {
    if (beat == 0 || (beat % kExperienceEveryBeats != 0 && !level.RisesAt(beat))) return {};
    return {testinventory::StatusMessage(ExperienceAtBeat(level, beat), level.At(beat))};
}

}  // namespace testserver
