// Smooth-tile transitions: a cell whose smooth-tile id is not 0 is drawn as a blend of the ground
// tiles of up to six neighbouring cells, each weighted pixel by pixel by an 8-bit mask.
//
// "SmoothTiles.bin" (little-endian): the bytes 'S' 'T' 'S' 0, a 16-bit version (256) (the writer
// writes both; the reader does not check them), a 16-bit record count, then the records: the
// definition's 46 values as bytes, the 16-bit smooth-tile id, an 8-bit layer count and per layer
// its 512 mask bytes (16 rows of 32) and the neighbour offset (dx, dy) as signed bytes.
#pragma once
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class BlendMask {
public:
    static constexpr int kColumns = 32, kRows = 16, kBytes = kColumns * kRows;
    BlendMask() = default;
    BlendMask(uint16_t layerId, uint8_t fill);
    uint8_t GetAlpha(int column, int row) const { return m_alpha[size_t(row) * kColumns + size_t(column)]; }
    void SetAlpha(int column, int row, uint8_t value) { m_alpha[size_t(row) * kColumns + size_t(column)] = value; }
    const uint8_t* Data() const { return m_alpha; }
    // The 512 bytes row by row; the layer id is not stored. Read answers false on a short read.
    void Write(std::ostream& out) const;
    bool Read(std::istream& in);

    uint16_t m_layerId = 0;
    uint8_t m_alpha[kBytes] = {};
};

class LayeredTile {
public:
    // The first layer with this id; a new empty one is appended when there is none.
    BlendMask& GetLayer(uint16_t id);
    void AddLayer(const BlendMask& mask) { m_layers.push_back(mask); }
    // The layer's byte at (column, row) / 255 (adds an empty layer for an unknown id).
    float GetAlpha(int column, int row, uint16_t id);

    std::vector<BlendMask> m_layers;
};

class SmoothTile : public LayeredTile {
public:
    // The key a smooth tile is stored under: 45 slot ranks and a tag.
    class TileDefinition {
    public:
        static constexpr size_t kValues = 46;
        TileDefinition() = default;
        // Built from the 45 terrain ids of a 3 x 3 neighbourhood (five parts per cell) and a tag.
        TileDefinition(const std::vector<uint16_t>& ids, uint16_t tag);
        virtual ~TileDefinition() = default;
        TileDefinition(const TileDefinition&) = default;
        TileDefinition& operator=(const TileDefinition&) = default;
        void Build(const std::vector<uint16_t>& ids, uint16_t tag);
        // 46 bytes, each the low byte of a value. Read answers false on a short read.
        void Write(std::ostream& out) const;
        bool Read(std::istream& in);
        bool operator<(const TileDefinition& o) const { return m_values < o.m_values; }
        bool operator==(const TileDefinition& o) const { return m_values == o.m_values; }

        std::vector<uint16_t> m_values;
        std::vector<uint16_t> m_ranksById;
        std::vector<std::pair<int8_t, int8_t>> m_directions;
        std::map<int, uint16_t> m_terrainByRank;
    };

    SmoothTile() = default;
    virtual ~SmoothTile() = default;
    SmoothTile(const SmoothTile&) = default;
    SmoothTile& operator=(const SmoothTile&) = default;
    // The record after its definition. Read answers false on a short read (the tile then holds
    // what was read).
    void Write(std::ostream& out) const;
    bool Read(std::istream& in);

    std::vector<std::pair<int8_t, int8_t>> m_offsets;  // per layer: the neighbour (dx, dy)
    uint16_t m_tileId = 0;
};

using SmoothTileMap = std::map<SmoothTile::TileDefinition, SmoothTile>;

// The smooth tiles by id; filled by the start-up load, read by the terrain drawer.
extern std::vector<SmoothTile> g_smoothTiles;

constexpr uint8_t kSmoothTilesMagic[4] = {0x53, 0x54, 0x53, 0x00};
constexpr uint16_t kSmoothTilesVersion = 256;

// Reads a SmoothTiles.bin stream into the map (cleared first). The magic and the version are
// skipped unchecked (a file with others is read as any other); the record count is bounded by
// what the remaining bytes can hold; a truncated record ends the read, keeping the complete ones.
// Returns 0 when the whole file was read, else -1.
int ReadSmoothTiles(std::istream& in, SmoothTileMap& map);
int ReadSmoothTilesFile(const std::string& path, SmoothTileMap& map);
// Writes the map; returns 0, or -1 when the file cannot be written or has too many records.
int WriteSmoothTiles(std::ostream& out, const SmoothTileMap& map);
int WriteSmoothTilesFile(const std::string& path, const SmoothTileMap& map);
// The smooth tiles by id: as many entries as the map; an id at or beyond that is not placed.
int BuildSmoothTileIndex(const SmoothTileMap& map, std::vector<SmoothTile>& table);
int BuildTileDefinitionIndex(const SmoothTileMap& map, std::vector<SmoothTile::TileDefinition>& table);
// The whitespace-separated numbers of a text file, up to the first token that is not one.
int ReadTileIdList(const std::string& path, std::set<uint16_t>& ids);
