// The server messages of the quest book, all big-endian:
//   182 the list page: i32 count; per quest u16 id, u32 colour, u16 level, u8 value, u16-length name
//   183 a quest's text: u16 id, u16-length text
//   184 the detail page: i32 count; per quest u16 id, u32 colour, u16 level, u8 current step,
//       u16-length name, u8 step count and per step a u16-length text (quests of id 0 skipped)
//   185 the third page: i32 count; per entry u16 id, u16 level, u16-length name
// A count negative as a signed number adds nothing; counts never size an allocation. Each message
// is read whole before the page changes: one cut short throws VRKPacketException and leaves the
// page as it was. A page message marks its page for rebuilding and opens it when hidden.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Interface/character/QuestBookPages.h"
#include "Network/VRKPacket.h"
#include "Interface/character/CharacterMessageIds.h"

namespace questmsg {

std::vector<QuestListRecord> DecodeList(VRKPacket& packet);
std::vector<QuestDetailRecord> DecodeDetails(VRKPacket& packet);
std::vector<QuestPage3Record> DecodeThird(VRKPacket& packet);
}  // namespace questmsg

void HandleQuestListMessage(VRKPacket& packet);
void HandleQuestTextMessage(VRKPacket& packet);
void HandleQuestDetailsMessage(VRKPacket& packet);
void HandleQuestThirdPageMessage(VRKPacket& packet);
void RegisterQuestBookHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
