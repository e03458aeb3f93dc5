// The server's replies to the game-master panel's tabs (big-endian; a text is a 16-bit length and
// its bytes). Each reply is decoded whole before anything is stored: a message shorter than its
// fields stores nothing, and a count larger than the bytes left could hold makes the message
// short before anything is allocated for it.
//   187 requests: u32 count; per request i32 id and three texts (first line, second line, message)
//   190 player positions: u16 count; per player a text and u16 x, y, world
//   191 options: u32 count; per option a text and a u8 state
//   192..197 names of pages 6..1: u32 part, u32 part count, u32 entry count, u32 entries per part;
//            per entry u16 id and a text
//   233 events: u32 count; per event a text and i32 flag number, reset value, state
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Interface/gm/V3_GMDlg.h"
#include "Interface/gm/GmMessageIds.h"

class VRKPacket;

namespace gmmsg {

// The panel page of a name reply (192 -> 6 ... 197 -> 1); 0 for another id.
int PageOfNameReply(uint16_t id);

struct NamePart {
    uint32_t part = 0, partCount = 0;
    std::vector<V3_GMDlg::NameItem> items;
};

// Each gives nothing for a message shorter than its fields.
std::optional<std::vector<GmRequestEntry>> DecodeRequests(VRKPacket& packet);
std::optional<std::vector<GmPlayerPosition>> DecodePositions(VRKPacket& packet);
std::optional<std::vector<GmOptionEntry>> DecodeOptions(VRKPacket& packet);
std::optional<std::vector<GmEventEntry>> DecodeEvents(VRKPacket& packet);
std::optional<NamePart> DecodeNamePart(VRKPacket& packet);

}  // namespace gmmsg

void HandleGmRequestsMessage(VRKPacket& packet);
void HandleGmPositionsMessage(VRKPacket& packet);
void HandleGmOptionsMessage(VRKPacket& packet);
void HandleGmEventsMessage(VRKPacket& packet);
// One handler for the six name replies: the packet's id picks the page.
void HandleGmNamesMessage(VRKPacket& packet);
void RegisterGmPanelHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
