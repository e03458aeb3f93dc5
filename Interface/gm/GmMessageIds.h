// The ids of the server messages the game-master family handles.
#pragma once
#include <cstdint>

namespace gmmsg {
constexpr uint16_t kRequests = 187, kCloseRequest = 188, kPositions = 190, kOptions = 191, kEvents = 233;
// The name lists of the panel's pages, one id each from kNpcs to kFlags.
constexpr uint16_t kNpcs = 192, kSpells = 193, kMonsters = 194, kItems = 195, kSkins = 196, kFlags = 197;
// The panel asks for a list again with the id of the message that brings it.
constexpr uint16_t kRequestListRequest = kRequests, kPositionsRequest = kPositions, kOptionsRequest = kOptions,
                   kEventsRequest = kEvents;
}  // namespace gmmsg
