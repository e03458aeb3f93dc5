// The ids of the server messages the character family handles. Each constant's comment says what
// its message does (scripts/message-index lists them in docs/messages.md).
#pragma once
#include <cstdint>

namespace sheetmsg {
constexpr uint16_t kMana = 67;            // the own mana (the character sheet shows it)
constexpr uint16_t kPowers = 151;         // the own powers on the character sheet
constexpr uint16_t kDefaultMacros = 100;  // the macros window loads its macros again
constexpr uint16_t kRename = 199;         // the character's new name: the sheet and the life window show it
}  // namespace sheetmsg

namespace skillmsg {
constexpr uint16_t kSkillList = 39;  // the own skills: the character sheet's skill list
}  // namespace skillmsg

namespace spellmsg {
constexpr uint16_t kKnownSpells = 62;  // the known spells with the mana: the spell book
}  // namespace spellmsg

namespace craftmsg {
constexpr uint16_t kData = 203;     // the professions and their recipes: the crafting window
constexpr uint16_t kCrafted = 205;  // the recipes again after crafting: the crafting window's recipes
}  // namespace craftmsg

namespace questmsg {
constexpr uint16_t kList = 182;     // the quest list: the quest book's first page, opened
constexpr uint16_t kText = 183;     // the text of one quest on the quest book's first page
constexpr uint16_t kDetails = 184;  // the quests with their steps: the quest book's second page, opened
constexpr uint16_t kThird = 185;    // names and levels: the quest book's third page, opened
}  // namespace questmsg

namespace reskinmsg {
constexpr uint16_t kOpen = 300;   // opens or closes the appearance change window
constexpr uint16_t kSkins = 301;  // the skins on offer in the appearance change window
constexpr uint16_t kClose = 302;  // closes the appearance change window
}  // namespace reskinmsg

namespace trainmsg {
constexpr uint16_t kPoints = 40;        // the skill trainer's skill points and their rows
constexpr uint16_t kChoices = 55;       // the skill trainer's skills and spells to learn
constexpr uint16_t kProfessions = 204;  // the profession trainer's trainings
}  // namespace trainmsg
