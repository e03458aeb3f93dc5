// The map-image container (RT_Map.dat, Zone_Map.dat), zone-name lists and help pictures against
// arbitrary bytes. The first byte picks the reader and, for the container, the world and a small
// needed size so that every input runs quickly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/Global.h"
#include "core/MapImageFile.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t sel = data[0];
    ++data;
    --size;
    switch (sel & 3) {
        case 0: {
            const int world = (sel >> 2) & 7;
            const size_t needed = 1 + (sel >> 5) * 64;
            std::vector<uint8_t> out;
            const auto r = MapImageFile::LoadWorld(fuzzinput::AsFile(data, size), world, needed, out, 1u << 20);
            if (r == MapImageFile::Result::Ok ? out.size() != needed : !out.empty()) std::abort();
            break;
        }
        case 1: {
            Global g;
            g.ParseZoneNames(std::string_view(reinterpret_cast<const char*>(data), size));
            (void)g.GetZoneName(sel >> 5, 255);
            break;
        }
        case 2: {
            HelpBitmap bmp;
            if (Global::LoadHelpBitmap(fuzzinput::AsFile(data, size), bmp) == Global::kOk) {
                const uint64_t stride = ((uint64_t(bmp.width) * bmp.bitCount + 31) / 32) * 4;
                if (bmp.pixels.size() < stride * uint64_t(bmp.height)) std::abort();
            }
            break;
        }
        default: {
            std::vector<uint8_t> out;
            MapImageFile::LoadWorld(fuzzinput::AsFile(data, size), (sel >> 2) & 7, 100, out, 1u << 20);
            break;
        }
    }
    return 0;
}
