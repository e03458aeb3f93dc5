#include "world/SmoothTile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "core/DebugLog.h"
#include "core/GameFileOpen.h"
#include "world/Tileset.h"

std::vector<SmoothTile> g_smoothTiles;

namespace {

constexpr size_t kHeaderBytes = 8;
constexpr size_t kRecordFixedBytes = SmoothTile::TileDefinition::kValues + 2 + 1;  // 49
// Far above any real table: a larger file is read up to here.
constexpr size_t kMaxSmoothTilesFileBytes = size_t{256} << 20;
constexpr size_t kMaxTileIdListBytes = size_t{16} << 20;

void Put16(std::ostream& out, uint16_t v) {
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    out.write(b, 2);
}

bool Get16(std::istream& in, uint16_t& v) {
    unsigned char b[2];
    if (!in.read(reinterpret_cast<char*>(b), 2)) return false;
    v = uint16_t(b[0] | b[1] << 8);
    return true;
}

// The cell of a slot and the offsets of the parts of a cell.
constexpr int8_t kPartOffsets[5][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, 0}};
std::pair<int8_t, int8_t> CellOffset(size_t slot) {
    const int cell = int(slot / 5);
    return {int8_t(cell % 3 - 1), int8_t(cell / 3 - 1)};
}

}  // namespace

// ---- BlendMask ----

BlendMask::BlendMask(uint16_t layerId, uint8_t fill) : m_layerId(layerId) {
    std::memset(m_alpha, fill, sizeof m_alpha);
}

void BlendMask::Write(std::ostream& out) const { out.write(reinterpret_cast<const char*>(m_alpha), kBytes); }

bool BlendMask::Read(std::istream& in) { return bool(in.read(reinterpret_cast<char*>(m_alpha), kBytes)); }

// ---- LayeredTile ----

BlendMask& LayeredTile::GetLayer(uint16_t id) {
    for (BlendMask& m : m_layers)
        if (m.m_layerId == id) return m;
    m_layers.emplace_back(id, uint8_t(0));
    return m_layers.back();
}

float LayeredTile::GetAlpha(int column, int row, uint16_t id) {
    return float(GetLayer(id).GetAlpha(column, row)) / 255.0f;
}

// ---- SmoothTile ----

void SmoothTile::Write(std::ostream& out) const {
    Put16(out, m_tileId);
    const uint8_t n = uint8_t(std::min<size_t>(m_layers.size(), 255));
    out.put(char(n));
    for (size_t i = 0; i < n; ++i) {
        m_layers[i].Write(out);
        const auto offset = i < m_offsets.size() ? m_offsets[i] : std::pair<int8_t, int8_t>{0, 0};
        out.put(char(offset.first));
        out.put(char(offset.second));
    }
}

bool SmoothTile::Read(std::istream& in) {
    if (!Get16(in, m_tileId)) return false;
    const int n = in.get();
    if (n == std::char_traits<char>::eof()) return false;
    m_layers.assign(size_t(n), BlendMask{});
    m_offsets.assign(size_t(n), {0, 0});
    for (size_t i = 0; i < size_t(n); ++i) {
        char d[2];
        if (!m_layers[i].Read(in) || !in.read(d, 2)) {
            m_layers.resize(i);
            m_offsets.resize(i);
            return false;
        }
        m_offsets[i] = {int8_t(d[0]), int8_t(d[1])};
    }
    return true;
}

// ---- SmoothTile::TileDefinition ----

SmoothTile::TileDefinition::TileDefinition(const std::vector<uint16_t>& ids, uint16_t tag) { Build(ids, tag); }

void SmoothTile::TileDefinition::Build(const std::vector<uint16_t>& ids, uint16_t tag) {
    constexpr size_t kSlots = kValues - 1;
    std::map<uint16_t, int> counts;
    for (uint16_t id : ids) ++counts[id];
    std::vector<std::pair<int, uint16_t>> order;  // (count, id): fewest first, then smaller id
    for (const auto& [id, count] : counts) order.emplace_back(count, id);
    std::sort(order.begin(), order.end());
    std::map<uint16_t, uint16_t> rank;
    for (size_t i = 0; i < order.size(); ++i) rank[order[i].second] = uint16_t(i + 1);

    m_values.assign(kSlots, 0);
    for (size_t i = 0; i < std::min(ids.size(), kSlots); ++i) m_values[i] = rank[ids[i]];
    m_terrainByRank.clear();
    m_ranksById.clear();
    m_directions.clear();
    for (const auto& [id, k] : rank) {  // ascending id
        m_terrainByRank[k] = id;
        m_ranksById.push_back(k);
        std::pair<int8_t, int8_t> direction{0, 0};
        if (m_values[24] != k) {
            bool found = false;
            for (size_t s : {4u, 9u, 14u, 19u, 29u, 34u, 39u, 44u})
                if (m_values[s] == k) {
                    direction = CellOffset(s);
                    found = true;
                    break;
                }
            for (size_t s = 0; !found && s < kSlots; ++s)
                if (m_values[s] == k) {
                    const auto cell = CellOffset(s);
                    direction = {int8_t(cell.first + kPartOffsets[s % 5][0]),
                                 int8_t(cell.second + kPartOffsets[s % 5][1])};
                    found = true;
                }
        }
        m_directions.push_back(direction);
    }
    m_values.push_back(tag);
}

void SmoothTile::TileDefinition::Write(std::ostream& out) const {
    for (uint16_t v : m_values) out.put(char(v & 0xFF));
}

bool SmoothTile::TileDefinition::Read(std::istream& in) {
    unsigned char b[kValues];
    if (!in.read(reinterpret_cast<char*>(b), kValues)) return false;
    m_values.assign(b, b + kValues);
    return true;
}

// ---- The file ----

int ReadSmoothTiles(std::istream& in, SmoothTileMap& map) {
    map.clear();
    // The bytes left after the header bound how many records the count may claim.
    const std::streampos start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.seekg(start);
    const size_t size = start >= 0 && end >= start ? size_t(end - start) : 0;
    unsigned char magic[4];
    uint16_t version = 0, count = 0;
    // The magic and the version are read past, not checked: files of other writers are read alike.
    if (!in.read(reinterpret_cast<char*>(magic), 4) || !Get16(in, version) || !Get16(in, count)) return -1;
    const size_t records = std::min<size_t>(count, (size - kHeaderBytes) / kRecordFixedBytes);
    for (size_t i = 0; i < records; ++i) {
        SmoothTile::TileDefinition definition;
        SmoothTile tile;
        if (!definition.Read(in) || !tile.Read(in)) return -1;  // a truncated record ends the read
        map[definition] = std::move(tile);
    }
    return records == count ? 0 : -1;
}

int ReadSmoothTilesFile(const std::string& path, SmoothTileMap& map) {
    map.clear();
    std::string bytes;
    bool cut = false;
    if (!ReadGameFile(path, kMaxSmoothTilesFileBytes, bytes, &cut)) return -1;
    std::istringstream in(std::move(bytes));
    const int result = ReadSmoothTiles(in, map);  // what a file cut at the limit holds is kept
    return cut ? -1 : result;
}

int WriteSmoothTiles(std::ostream& out, const SmoothTileMap& map) {
    if (map.size() > 0xFFFF) return -1;
    out.write(reinterpret_cast<const char*>(kSmoothTilesMagic), 4);
    Put16(out, kSmoothTilesVersion);
    Put16(out, uint16_t(map.size()));
    for (const auto& [definition, tile] : map) {
        definition.Write(out);
        tile.Write(out);
    }
    return out ? 0 : -1;
}

int WriteSmoothTilesFile(const std::string& path, const SmoothTileMap& map) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return -1;
    return WriteSmoothTiles(out, map);
}

int BuildSmoothTileIndex(const SmoothTileMap& map, std::vector<SmoothTile>& table) {
    table.clear();
    table.resize(map.size());
    for (const auto& [definition, tile] : map)
        if (tile.m_tileId < table.size()) table[tile.m_tileId] = tile;
    return 0;
}

int BuildTileDefinitionIndex(const SmoothTileMap& map, std::vector<SmoothTile::TileDefinition>& table) {
    table.clear();
    table.resize(map.size());
    for (const auto& [definition, tile] : map)
        if (tile.m_tileId < table.size()) table[tile.m_tileId] = definition;
    return 0;
}

int ReadTileIdList(const std::string& path, std::set<uint16_t>& ids) {
    ids.clear();
    std::string text;
    ReadGameFile(path, kMaxTileIdListBytes, text);
    std::istringstream in(std::move(text));
    unsigned long v = 0;
    while (in >> v) ids.insert(uint16_t(v));
    return 0;
}

// ---- The start-up load ----

void Tileset::LoadSmoothTiles() {
    const std::string server = m_paths.serverName ? m_paths.serverName() : std::string();
    std::string path = m_paths.filePath("SmoothTiles.bin", server);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) path = m_paths.filePath("SmoothTiles.bin", "");
    SmoothTileMap map;
    if (ReadSmoothTilesFile(path, map) != 0)
        DEBUG_LOG("Tileset::LoadSmoothTiles --> %s not read whole; %zu smooth tiles kept", path.c_str(), map.size());
    BuildSmoothTileIndex(map, g_smoothTiles);
}
