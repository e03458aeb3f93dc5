// What the test server's replies are written with: a message begun with its id, and a string with
// its 16-bit length (cut to 32,767 bytes, the most a length field of the game's strings carries).
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

#include "Network/VRKPacket.h"

namespace testserver {

inline VRKPacket Message(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    return p;
}

inline void PutString16(VRKPacket& p, const std::string& text) {
    const size_t n = std::min<size_t>(text.size(), 0x7FFF);
    p.Put16(static_cast<uint32_t>(n)).PutBytes(text.data(), n);
}

}  // namespace testserver
