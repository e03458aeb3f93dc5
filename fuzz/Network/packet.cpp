// Reads a received message with a reader program taken from the first bytes of the input:
// every reader must either return a value within the data or throw VRKPacketException.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Network/VRKPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t programLength = data[0] % 32;
    if (size < 1 + programLength) return 0;
    const uint8_t* program = data + 1;
    const uint8_t* body = program + programLength;
    const size_t bodyLength = size - 1 - programLength;

    VRKPacket p;
    p.SetFromReceived(static_cast<uint16_t>(programLength * 7), body, bodyLength);
    if (p.PeekId() != programLength * 7) std::abort();
    if (p.GetRemaining() != bodyLength + 2) std::abort();
    if (programLength % 5 == 4) p.DecryptPayload();
    p.Get16();
    for (size_t i = 0; i < programLength; ++i) {
        const size_t before = p.GetRemaining();
        try {
            switch (program[i] % 12) {
                case 0: p.Get8(); break;
                case 1: p.GetSigned16(); break;
                case 2: p.Get32(); break;
                case 3: p.GetSigned64(); break;
                case 4: {
                    const std::string s = p.GetString();
                    if (s.size() + 2 > before) std::abort();
                    break;
                }
                case 5: {
                    const std::string s = p.GetString8();
                    if (s.size() + 1 > before) std::abort();
                    break;
                }
                case 6: {
                    const std::string s = p.GetFixedString(program[i] / 12);
                    if (s.size() > before) std::abort();
                    break;
                }
                case 7: {
                    uint8_t buffer[32];
                    p.GetBytes(buffer, program[i] % 33);
                    break;
                }
                case 8: p.Skip(program[i] >> 4); break;
                case 9: p.SetPosition(program[i]); break;
                case 10: p.Put8(program[i]); break;
                default: {
                    if (program[i] < 128) {
                        p.Get64();
                        break;
                    }
                    // A list count, small or far beyond what count × size can hold in 64 bits.
                    const size_t each = program[i] % 7;
                    const uint64_t count = ~uint64_t{0} >> (program[i] % 64);
                    const size_t n = p.CheckedCount(count, each);
                    if (n != count || n > before / (each > 0 ? each : 1)) std::abort();
                    break;
                }
            }
        } catch (const VRKPacketException& e) {
            if (e.wanted <= e.available) std::abort();
            if (p.GetRemaining() != before) std::abort();
        }
        if (p.Position() > p.Size()) std::abort();
    }
    return 0;
}
