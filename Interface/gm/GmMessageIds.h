// The ids of the server messages the game-master family handles. Each constant's comment says
// what its message does (scripts/message-index lists them in docs/messages.md).
#pragma once
#include <cstdint>

namespace gmmsg {
constexpr uint16_t kRequests = 187;   // the players' requests: the panel's request page, opened
constexpr uint16_t kPositions = 190;  // the players' positions on the panel's world map
constexpr uint16_t kOptions = 191;    // the server options: the panel's option page, opened
constexpr uint16_t kEvents = 233;     // the events: the panel's event page, opened
// The name lists of the panel's pages, one id each from kNpcs to kFlags: a part of a list each
// (the page opens when its last part came).
constexpr uint16_t kNpcs = 192;      // a part of the panel's list of NPCs
constexpr uint16_t kSpells = 193;    // a part of the panel's list of spells
constexpr uint16_t kMonsters = 194;  // a part of the panel's list of monsters
constexpr uint16_t kItems = 195;     // a part of the panel's list of items
constexpr uint16_t kSkins = 196;     // a part of the panel's list of skins
constexpr uint16_t kFlags = 197;     // a part of the panel's list of flags
// The panel closes a player's request; it asks for a list again with the id of the message that
// brings it.
constexpr uint16_t kCloseRequest = 188;
constexpr uint16_t kRequestListRequest = kRequests, kPositionsRequest = kPositions, kOptionsRequest = kOptions,
                   kEventsRequest = kEvents;
}  // namespace gmmsg
