// Test support: requests as a client writes them to the test server's desks, and the ids of the
// messages that come back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace nettest {

// The request to enter the world as the named character (13: name, then the session 7).
inline VRKPacket EnterRequest(const std::string& name) {
    VRKPacket p;
    p.Put16(13).Put8(static_cast<uint32_t>(name.size())).PutBytes(name).Put32(7);
    return p;
}

// A request about an item: its id, the item and a quantity.
inline VRKPacket ItemRequest(uint16_t id, uint32_t item, uint64_t quantity) {
    VRKPacket p;
    p.Put16(id).Put32(item).Put64(quantity);
    return p;
}

// The message's id.
inline uint16_t IdOf(const VRKPacket& m) { return m.PeekId(); }

// The ids of the messages, in their order.
inline std::vector<uint16_t> ReplyIds(const std::vector<VRKPacket>& replies) {
    std::vector<uint16_t> out;
    for (const VRKPacket& r : replies) out.push_back(r.PeekId());
    return out;
}

// The message read from just past its id.
inline VRKPacket Body(VRKPacket p) {
    p.SetPosition(2);
    return p;
}

}  // namespace nettest
