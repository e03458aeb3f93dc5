// The old map window's "TMI_Map.dat" reader against arbitrary bytes: the first byte picks the
// world, the rest is the file. A picture is taken only from a block that inflates completely.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Interface/hud/TmiMap.h"

namespace {
// The input as a file of its own in a private scratch folder, rewritten for each input: the
// program opens data files by name and never through a link such as /proc/self/fd/N.
std::string AsFile(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        char folder[] = "/tmp/morvane-fuzz-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        return std::string(folder) + "/input";
    }();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static tmimap::WorldPicture picture;
    picture.palette.fill(0xA5);
    const bool read = tmimap::LoadWorld(AsFile(data + 1, size - 1), data[0] & 7, picture) == tmimap::Load::kOk;
    if (!read && picture.palette[0] != 0xA5) std::abort();
    return 0;
}
