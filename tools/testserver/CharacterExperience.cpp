#include "tools/testserver/CharacterExperience.h"

#include "tools/testserver/Inventory.h"
#include "tools/testserver/WorldLife.h"

namespace testserver {

int64_t ExperienceForLevel(int16_t level) { return level <= 1 ? 0 : int64_t(level) * level * 1000; }

void PutEnteringExperience(VRKPacket& reply, const std::vector<LoginScriptOptions::Character>& characters,
                           const std::string& name) {
    int64_t experience = 0;
    for (const auto& c : characters)
        if (c.name == name) experience = ExperienceForLevel(c.level);
    reply.Put32(static_cast<uint32_t>(uint64_t(experience) >> 32)).Put32(static_cast<uint32_t>(experience));
}

namespace {
// Where a level's range begins: the level messages give 1000 L^2 as the next level's threshold,
// and the client takes the threshold it had as the new level's start.
int64_t LevelStart(uint16_t level) { return level <= 1 ? 0 : int64_t(level - 1) * (level - 1) * 1000; }

bool NewLevelAt(uint32_t beat) {
    return beat >= worldlife::kFirstLevelBeat && (beat - worldlife::kFirstLevelBeat) % worldlife::kLevelEveryBeats == 0;
}
}  // namespace

int64_t ExperienceAtBeat(uint32_t beat) {
    const uint16_t level = worldlife::LevelAtBeat(beat);
    const int64_t start = LevelStart(level), next = int64_t(level) * level * 1000;
    const uint32_t length = level <= 1 ? worldlife::kFirstLevelBeat : worldlife::kLevelEveryBeats;
    const uint32_t into =
        level <= 1 ? beat : beat - worldlife::kFirstLevelBeat - uint32_t(level - 2) * worldlife::kLevelEveryBeats;
    return start + (next - start) * int64_t(into) / int64_t(length);
}

std::vector<VRKPacket> ExperienceBeat(uint32_t beat) {
    if (beat == 0 || (beat % kExperienceEveryBeats != 0 && !NewLevelAt(beat))) return {};
    return {testinventory::StatusMessage(ExperienceAtBeat(beat))};
}

}  // namespace testserver
