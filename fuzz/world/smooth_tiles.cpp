// SmoothTiles.bin of any bytes: the reader keeps only whole records within the file, the table
// by id has one entry per definition, and what is read writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "world/SmoothTile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    SmoothTileMap map;
    ReadSmoothTiles(in, map);
    if (map.size() * 49 > size) std::abort();
    std::vector<SmoothTile> table;
    BuildSmoothTileIndex(map, table);
    if (table.size() != map.size()) std::abort();

    std::ostringstream out;
    if (WriteSmoothTiles(out, map) != 0) std::abort();
    std::istringstream back(out.str());
    SmoothTileMap again;
    if (ReadSmoothTiles(back, again) != 0 || again.size() != map.size()) std::abort();
    auto a = map.begin();
    for (auto b = again.begin(); b != again.end(); ++a, ++b)
        if (!(a->first == b->first) || a->second.m_tileId != b->second.m_tileId ||
            a->second.m_layers.size() != b->second.m_layers.size() || a->second.m_offsets != b->second.m_offsets)
            std::abort();
    return 0;
}
