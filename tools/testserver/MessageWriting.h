// What the test server's replies are written with: a message begun with its id, a string with its
// 16-bit length (cut to 32,767 bytes, the most a length field of the game's strings carries), a
// character (98) and a spell effect (64).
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

// Message 98, a character: u32 id, u16 x, u16 y, u16 type, i8 light, u8 health, u16 appearance
// (1 white seraph, 2 dark seraph, 3 tavro: the character arrives as one; 0 as itself).
inline VRKPacket CharacterAt(uint32_t id, int16_t x, int16_t y, uint16_t type, uint16_t appearance) {
    VRKPacket p = Message(98);
    p.Put32(id).Put16(static_cast<uint16_t>(x)).Put16(static_cast<uint16_t>(y)).Put16(type);
    p.Put8(0).Put8(100).Put16(appearance);
    return p;
}

// Message 64, a spell effect: u16 type, u16 x, u16 y, u32 caster id, u32 target id, u32 effect
// value, u32 linked id (big-endian, as every field of the game's messages).
inline VRKPacket EffectAt(uint16_t type, int16_t x, int16_t y, uint32_t caster, uint32_t target) {
    VRKPacket p = Message(64);
    p.Put16(type).Put16(static_cast<uint16_t>(x)).Put16(static_cast<uint16_t>(y)).Put32(caster).Put32(target);
    p.Put32(0).Put32(0);
    return p;
}

inline void PutString16(VRKPacket& p, const std::string& text) {
    const size_t n = std::min<size_t>(text.size(), 0x7FFF);
    p.Put16(static_cast<uint32_t>(n)).PutBytes(text.data(), n);
}

}  // namespace testserver
