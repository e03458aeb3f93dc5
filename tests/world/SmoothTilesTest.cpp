// SmoothTiles.bin: writing and reading back, bad files, the table by smooth-tile id, the
// definitions built from a neighbourhood, and the start-up load.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "world/SmoothTile.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

SmoothTile::TileDefinition Definition(uint16_t first, uint16_t tag = 0) {
    SmoothTile::TileDefinition d;
    d.m_values.assign(46, 1);
    d.m_values[0] = first;
    d.m_values[45] = tag;
    return d;
}

SmoothTile Tile(uint16_t id, int layers, uint8_t seed) {
    SmoothTile t;
    t.m_tileId = id;
    for (int i = 0; i < layers; ++i) {
        BlendMask m(uint16_t(100 + i), 0);
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 32; ++c) m.SetAlpha(c, r, uint8_t(seed + 7 * i + c * 3 + r));
        t.m_layers.push_back(m);
        t.m_offsets.push_back({int8_t(i - 1), int8_t(-i)});
    }
    return t;
}

std::string SmoothTileBytes(const SmoothTileMap& map) {
    std::ostringstream out;
    EXPECT_EQ(WriteSmoothTiles(out, map), 0);
    return out.str();
}

TEST(SmoothTilesFile, WhatIsWrittenReadsBackExceptLayerIdsAndHighValues) {
    SmoothTileMap map;
    map[Definition(2)] = Tile(1, 3, 10);
    map[Definition(3)] = Tile(0, 0, 0);
    map[Definition(300, 7)] = Tile(2, 6, 99);  // 300 is stored as its low byte, 44
    const std::string bytes = SmoothTileBytes(map);
    EXPECT_EQ(bytes.substr(0, 8), std::string("STS\0\0\1\3\0", 8));
    EXPECT_EQ(bytes.size(), 8 + 3 * 49 + 9 * 514u);

    std::istringstream in(bytes);
    SmoothTileMap back;
    ASSERT_EQ(ReadSmoothTiles(in, back), 0);
    ASSERT_EQ(back.size(), 3u);
    const SmoothTile& t = back.at(Definition(2));
    EXPECT_EQ(t.m_tileId, 1);
    ASSERT_EQ(t.m_layers.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t.m_layers[i].m_layerId, 0) << "layer ids are not stored";
        EXPECT_EQ(std::memcmp(t.m_layers[i].m_alpha, map.at(Definition(2)).m_layers[i].m_alpha, 512), 0);
        EXPECT_EQ(t.m_offsets[i], map.at(Definition(2)).m_offsets[i]);
    }
    EXPECT_TRUE(back.at(Definition(3)).m_layers.empty());
    EXPECT_EQ(back.count(Definition(44, 7)), 1u) << "a value above 255 comes back as its low byte";

    std::vector<SmoothTile> table;
    BuildSmoothTileIndex(back, table);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1].m_layers.size(), 3u);
    EXPECT_EQ(table[2].m_layers.size(), 6u);
    std::vector<SmoothTile::TileDefinition> definitions;
    BuildTileDefinitionIndex(back, definitions);
    EXPECT_EQ(definitions[1], Definition(2));
}

TEST(SmoothTilesFile, DuplicatesIdsBeyondTheTableAndEmptyFiles) {
    // Two records with one definition: the second wins and the table is one entry shorter.
    SmoothTileMap one;
    one[Definition(5)] = Tile(0, 1, 1);
    std::string first = SmoothTileBytes(one);
    one[Definition(5)] = Tile(1, 2, 2);
    const std::string second = SmoothTileBytes(one);
    std::string both = first.substr(0, 6) + std::string("\2\0", 2) + first.substr(8) + second.substr(8);
    std::istringstream in(both);
    SmoothTileMap map;
    ASSERT_EQ(ReadSmoothTiles(in, map), 0);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second.m_layers.size(), 2u);
    std::vector<SmoothTile> table;
    BuildSmoothTileIndex(map, table);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_TRUE(table[0].m_layers.empty()) << "id 1 is beyond a table of one entry";

    // Two definitions with one id: the later definition holds the entry.
    SmoothTileMap same;
    same[Definition(9)] = Tile(0, 1, 1);
    same[Definition(8)] = Tile(0, 2, 2);
    BuildSmoothTileIndex(same, table);
    EXPECT_EQ(table[0].m_layers.size(), 1u);

    std::istringstream none(std::string("STS\0\0\1\0\0", 8));
    ASSERT_EQ(ReadSmoothTiles(none, map), 0);
    EXPECT_TRUE(map.empty());
}

TEST(SmoothTilesFile, BadFilesReadOnlyTheirWholeRecords) {
    SmoothTileMap map;
    map[Definition(2)] = Tile(0, 2, 3);
    map[Definition(4)] = Tile(1, 2, 4);
    const std::string good = SmoothTileBytes(map);
    struct Case {
        const char* what;
        std::string bytes;
        size_t kept;
    } cases[] = {
        {"a truncated last record", good.substr(0, good.size() - 100), 1},
        {"a count beyond the file", good.substr(0, 6) + std::string("\xff\xff", 2) + good.substr(8), 2},
        {"a header alone", good.substr(0, 5), 0},
        {"nothing", "", 0},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        SmoothTileMap back;
        EXPECT_NE(ReadSmoothTiles(in, back), 0) << c.what;
        EXPECT_EQ(back.size(), c.kept) << c.what;
    }
    SmoothTileMap back;
    EXPECT_NE(ReadSmoothTilesFile("/nonexistent/SmoothTiles.bin", back), 0);
    EXPECT_TRUE(back.empty());
}

TEST(SmoothTilesFile, AnotherMagicOrVersionIsReadLikeAnyOtherFile) {
    SmoothTileMap map;
    map[Definition(2)] = Tile(0, 2, 3);
    map[Definition(4)] = Tile(1, 2, 4);
    const std::string good = SmoothTileBytes(map);
    struct Case {
        const char* what;
        std::string header;  // the first six bytes
    } cases[] = {
        {"another magic", std::string("STX\0", 4) + good.substr(4, 2)},
        {"no magic at all", std::string("\0\0\0\0", 4) + good.substr(4, 2)},
        {"another version", good.substr(0, 4) + std::string("\1\1", 2)},
        {"both others", std::string("\xff\xfe\xfd\xfc\x07\x00", 6)},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.header + good.substr(6));
        SmoothTileMap back;
        EXPECT_EQ(ReadSmoothTiles(in, back), 0) << c.what;
        ASSERT_EQ(back.size(), 2u) << c.what;
        EXPECT_EQ(SmoothTileBytes(back), good) << c.what << ": the same records";
        std::vector<SmoothTile> table;
        BuildSmoothTileIndex(back, table);
        ASSERT_EQ(table.size(), 2u) << c.what;
        EXPECT_EQ(table[1].m_layers.size(), 2u) << c.what;
    }
}

TEST(SmoothTileDefinition, RanksByCountAndDirectionsByFirstSlot) {
    const SmoothTile::TileDefinition flat(std::vector<uint16_t>(45, 64), 9);
    EXPECT_EQ(flat.m_values, [] {
        std::vector<uint16_t> v(45, 1);
        v.push_back(9);
        return v;
    }());
    EXPECT_EQ(flat.m_terrainByRank.at(1), 64);
    EXPECT_EQ(flat.m_directions, (std::vector<std::pair<int8_t, int8_t>>{{0, 0}}));

    // Cell 5 (to the right) is water; its centre part is slot 29.
    std::vector<uint16_t> ids(45, 64);
    for (int s = 25; s < 30; ++s) ids[size_t(s)] = 76;
    ids[0] = 68;  // one part of the upper-left cell
    const SmoothTile::TileDefinition d(ids, 0);
    EXPECT_EQ(d.m_terrainByRank.at(1), 68) << "fewest first";
    EXPECT_EQ(d.m_terrainByRank.at(2), 76);
    EXPECT_EQ(d.m_terrainByRank.at(3), 64);
    EXPECT_EQ(d.m_values[0], 1);
    EXPECT_EQ(d.m_values[24], 3);
    // By ascending id: 64 at the centre, 68 from slot 0 ((-1,-1) + (-1,-1)), 76 from slot 29.
    EXPECT_EQ(d.m_directions, (std::vector<std::pair<int8_t, int8_t>>{{0, 0}, {-2, -2}, {1, 0}}));

    LayeredTile layered;
    EXPECT_EQ(layered.GetAlpha(3, 4, 77), 0.0f);
    EXPECT_EQ(layered.m_layers.size(), 1u) << "asking adds an empty layer";
}

TEST(SmoothTilesLoad, TheServersFileFirstThenTheGameFolders) {
    char pattern[] = "/tmp/morvane-smooth-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    std::filesystem::create_directories(folder + "/game");
    std::filesystem::create_directories(folder + "/server");
    SmoothTileMap game, server;
    game[Definition(1)] = Tile(0, 1, 1);
    server[Definition(1)] = Tile(0, 1, 1);
    server[Definition(2)] = Tile(1, 4, 1);
    ASSERT_EQ(WriteSmoothTilesFile(folder + "/game/SmoothTiles.bin", game), 0);

    VisualObjectList objects;
    Tileset tiles(&objects);
    Tileset::PathSource paths;
    paths.filePath = [folder](const std::string& name, const std::string& s) {
        return folder + (s.empty() ? "/game/" : "/server/") + name;
    };
    paths.serverName = [] { return std::string("Test"); };
    tiles.SetPathSource(paths);
    tiles.LoadSmoothTiles();
    EXPECT_EQ(g_smoothTiles.size(), 1u);
    ASSERT_EQ(WriteSmoothTilesFile(folder + "/server/SmoothTiles.bin", server), 0);
    tiles.LoadSmoothTiles();
    ASSERT_EQ(g_smoothTiles.size(), 2u);
    EXPECT_EQ(g_smoothTiles[1].m_layers.size(), 4u);
    std::filesystem::remove_all(folder);
    tiles.LoadSmoothTiles();
    EXPECT_TRUE(g_smoothTiles.empty()) << "no file: every transition draws its plain ground";
}

}  // namespace
