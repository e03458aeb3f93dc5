// A light image of any bytes, at a size taken from the first two bytes, stamped into the light
// buffer at a place taken from the next two.
#include <cstddef>
#include <cstdint>

#include "core/Global.h"
#include "world/LightMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    static const bool sized = [] {
        Global::GetInstance().SetViewSize(320, 160);
        return true;
    }();
    (void)sized;
    LightMap light;
    light.Load("no such light.raw", 1, 1);  // the shared buffer (freed again with this light)
    const int width = data[0] % 200, height = data[1] % 200;
    const int x = int(int8_t(data[2])) * 2, y = int(int8_t(data[3])) * 2;
    light.Decode(data + 4, size - 4, width, height);
    g_screenLight.FillAmbient(data[0] % 40 - 4, data[1] % 40 - 4, data[2] % 40 - 4);
    light.StampMax(x, y, LightMap::BufferWidth(), LightMap::BufferHeight());
    return 0;
}
