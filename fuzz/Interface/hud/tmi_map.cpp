// The old map window's "TMI_Map.dat" reader against arbitrary bytes: the first byte picks the
// world, the rest is the file. A picture is taken only from a block that inflates completely.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Interface/hud/TmiMap.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static tmimap::WorldPicture picture;
    picture.palette.fill(0xA5);
    const bool read =
        tmimap::LoadWorld(fuzzinput::AsFile(data + 1, size - 1), data[0] & 7, picture) == tmimap::Load::kOk;
    if (!read && picture.palette[0] != 0xA5) std::abort();
    return 0;
}
