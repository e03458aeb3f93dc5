#include "tools/testserver/CharacterExperience.h"

namespace testserver {

int64_t ExperienceForLevel(int16_t level) { return level <= 1 ? 0 : int64_t(level) * level * 1000; }

void PutEnteringExperience(VRKPacket& reply, const std::vector<LoginScriptOptions::Character>& characters,
                           const std::string& name) {
    int64_t experience = 0;
    for (const auto& c : characters)
        if (c.name == name) experience = ExperienceForLevel(c.level);
    reply.Put32(static_cast<uint32_t>(uint64_t(experience) >> 32)).Put32(static_cast<uint32_t>(experience));
}

}  // namespace testserver
