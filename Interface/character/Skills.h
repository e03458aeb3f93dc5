// The player's skills as the server lists them (message 39): one record per skill, the reading
// of the message, the colour of a skill's row, the skill-use request (42) and the process-wide
// skill list that the dispatcher refills and the statistics window copies into its rows.
//
// The list has its own lock; every reader takes a copy of the records it keeps, so a record
// never outlives the list that held it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"
#include "core/Locks.h"
#include "Interface/character/CharacterMessageIds.h"

namespace skills {

constexpr uint16_t kSkillListMessage = skillmsg::kSkillList;
constexpr uint16_t kUseRequest = 42;

// How a skill is used from the list.
enum Kind : uint8_t { kNotUsable = 0, kAtOnce = 1, kOnUnitOrPlace = 2, kOnUnit = 3 };

struct SkillInfo {
    std::string name;
    std::string tooltip;
    uint16_t id = 0;  // also the icon
    uint16_t value = 0;
    uint16_t baseValue = 0;
    uint8_t kind = kNotUsable;
};

// Reads message 39 after its id, whole: a message cut short throws VRKPacketException before
// anything is returned.
std::vector<SkillInfo> DecodeSkillList(VRKPacket& packet);

// The row colour: value equal to base the value colour, above 0x0AAA32, below 0x0000FF.
uint32_t RowColour(uint16_t value, uint16_t baseValue);
// "7 / 5".
std::string ValueText(const SkillInfo& skill);

VRKPacket UseRequest(uint16_t skillId, uint16_t x, uint16_t y, uint32_t target);

class SkillList {
public:
    static SkillList& Instance();
    // Replaces every record, under the list's lock.
    void Replace(std::vector<SkillInfo> skills);
    // A copy of the records in message order.
    std::vector<SkillInfo> Copy();
    size_t Count();

private:
    CriticalSectionWrapper lock_;
    std::vector<SkillInfo> skills_;
};

}  // namespace skills
