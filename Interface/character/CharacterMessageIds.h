// The ids of the server messages the character family handles.
#pragma once
#include <cstdint>

namespace sheetmsg {
constexpr uint16_t kMana = 67;
constexpr uint16_t kPowers = 151;
constexpr uint16_t kDefaultMacros = 100;
}  // namespace sheetmsg

namespace skillmsg {
constexpr uint16_t kSkillList = 39;
}  // namespace skillmsg

namespace spellmsg {
constexpr uint16_t kKnownSpells = 62;
}  // namespace spellmsg

namespace craftmsg {
constexpr uint16_t kData = 203;
constexpr uint16_t kCrafted = 205;
}  // namespace craftmsg

namespace questmsg {
constexpr uint16_t kList = 182, kText = 183, kDetails = 184, kThird = 185;
}  // namespace questmsg

namespace reskinmsg {
constexpr uint16_t kOpen = 300, kSkins = 301, kClose = 302;
}  // namespace reskinmsg

namespace trainmsg {
constexpr uint16_t kPoints = 40, kChoices = 55, kProfessions = 204;
}  // namespace trainmsg
