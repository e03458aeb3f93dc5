// Server message 189, the area links of one world: u16 world, u16 count, then count records of
// six u16 (x, y, world and three more values). The list replaces the world's list kept by Global
// (a world outside 0 to 7 counts as 0); the map window marks the linked cells when it loads.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Global.h"

class VRKPacket;

struct AreaLinkMessage {
    uint16_t world = 0;
    std::vector<AreaLink> links;
};

// Reads the message after its id. A count of records that the message does not hold throws
// VRKPacketException before anything is read past the count; bytes after the records are left.
AreaLinkMessage DecodeAreaLinks(VRKPacket& packet);

// 189: decodes the whole message, then replaces the world's list.
void HandleAreaLinks(VRKPacket& packet);
