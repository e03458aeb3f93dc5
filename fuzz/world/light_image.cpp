// A light image of any bytes, at a size taken from the first two bytes, stamped into a light
// buffer at a place taken from the next two, in the 128-bit and the scalar form (which must agree).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "world/LightMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int width = data[0] % 200, height = data[1] % 200;
    const int x = int(int8_t(data[2])) * 2, y = int(int8_t(data[3])) * 2;
    LightMap light;
    light.Decode(data + 4, size - 4, width, height);
    constexpr int kBufferWidth = 160, kBufferHeight = 80;
    std::vector<uint16_t> a(kBufferWidth * kBufferHeight, 0x0C63), b = a;
    LightMap::StampSse2(a.data(), kBufferWidth, kBufferHeight, light.Pixels(), light.Width(), light.Height(), x, y);
    LightMap::StampScalar(b.data(), kBufferWidth, kBufferHeight, light.Pixels(), light.Width(), light.Height(), x, y);
    if (a != b) std::abort();
    return 0;
}
