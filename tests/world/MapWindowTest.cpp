// The map window read from generated layer files: the run decoder, the window's place and
// clipping at the world's edges, the reload band, the graphic lists, the area links and the map
// animations of a window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/Global.h"
#include "tools/MapWriter.h"
#include "world/MapLayers.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

namespace fs = std::filesystem;

TEST(DecodeRle16, LiteralsRunsAndTheirLimits) {
    constexpr uint16_t t = 0x4000;
    struct Case {
        const char* what;
        std::vector<uint16_t> words;
        size_t cells;
        std::vector<uint16_t> expected;  // the cells written
    } cases[] = {
        {"the threshold itself is one literal cell", {t, 7}, 4, {t, 7}},
        {"threshold + 1 is a run of one", {t + 1, 9, 3}, 4, {9, 3}},
        {"a value above the threshold as a run of one", {t + 1, 0xC123}, 4, {0xC123}},
        {"a run past the last cell is cut", {t + 6, 5}, 4, {5, 5, 5, 5}},
        {"a run without its value ends the words", {1, t + 3}, 4, {1}},
        {"nothing more than the words read", {2, 3}, 8, {2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> out(c.cells, 0xEEEE);
        const size_t n = DecodeRle16(c.words.data(), c.words.size(), out.data(), out.size(), t);
        ASSERT_EQ(n, c.expected.size()) << c.what;
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), out.begin())) << c.what;
        EXPECT_TRUE(std::all_of(out.begin() + long(n), out.end(), [](uint16_t v) { return v == 0xEEEE; })) << c.what;
    }
    // A whole block: runs of 12,288 and 12,288 fill the 16,384 cells and no more.
    std::vector<uint16_t> block(maplayers::kBlockCellCount + 1, 1);
    const uint16_t words[] = {uint16_t(0x8000 + 0x3000), 42, uint16_t(0x8000 + 0x3000), 43};
    EXPECT_EQ(DecodeRle16(words, 4, block.data(), maplayers::kBlockCellCount, 0x8000), maplayers::kBlockCellCount);
    EXPECT_EQ(block[maplayers::kBlockCellCount - 1], 43);
    EXPECT_EQ(block[maplayers::kBlockCellCount], 1);
}

TEST(DecodeRle16, TheWriterRoundTripsEveryLayerThreshold) {
    std::vector<uint16_t> cells(maplayers::kBlockCellCount);
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = uint16_t((i / 37) * 2654435761u >> 13);
    for (int k = 0; k < 6; ++k) {
        const uint16_t t = maplayers::LayerThreshold(k);
        const std::vector<uint16_t> words = mapwriter::EncodeRle16(cells.data(), cells.size(), t);
        std::vector<uint16_t> out(cells.size());
        EXPECT_EQ(DecodeRle16(words.data(), words.size(), out.data(), out.size(), t), cells.size());
        EXPECT_EQ(out, cells) << "layer " << k;
    }
}

TEST(LayerFiles, TheWorldsCellsRowByRowMakeTheFileTheirCellFunctionMakes) {
    // 3 x 2 blocks: two hold a cell of their own, the other four are alike.
    const auto cell = [](int x, int y) {
        if (x == 300 && y == 5) return uint16_t(0x9000);
        if (x == 200 && y == 140) return uint16_t(7);
        return uint16_t(x % 128 / 16 + 1);
    };
    std::vector<uint16_t> world;
    for (int y = 0; y < 2 * 128; ++y)
        for (int x = 0; x < 3 * 128; ++x) world.push_back(cell(x, y));
    for (int k = 0; k < 6; ++k) {
        const uint16_t t = maplayers::LayerThreshold(k);
        const std::vector<uint8_t> file = mapwriter::BuildLayerFile(3, 2, t, cell);
        EXPECT_EQ(mapwriter::BuildLayerFileFromCells(3, 2, t, world.data()), file) << "layer " << k;
        EXPECT_TRUE(std::equal(file.begin(), file.begin() + 4, file.begin() + 12)) << "equal blocks share their words";
    }
}

TEST(MapIdLists, IdsAreBigEndianTakenOnceAndLargeOnesSkipped) {
    std::vector<uint8_t> seen;
    std::vector<int32_t> ids;
    const std::vector<uint8_t> first = {0x0C, 0x35, 0x00, 0x05, 0x40, 0x00, 0x0C, 0x35, 0x3F, 0xFF, 0x07};
    ParseMapIdList(first.data(), first.size(), seen, ids);
    const std::vector<uint8_t> second = {0x00, 0x06, 0x00, 0x05};
    ParseMapIdList(second.data(), second.size(), seen, ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{3125, 5, 16383, 6})) << "16384 skipped, repeats and the odd byte dropped";
    EXPECT_FALSE(ReadMapIdList("/nonexistent/Map.ID1", seen, ids));
    EXPECT_EQ(ids.size(), 4u);
}

// A list runs to the end of its file and may name an id any number of times: an id after 16,384
// repeats of another is still taken. Only a file longer than the size bound is cut, with a log
// line naming it; even one of a size no memory holds costs no more than reading to the bound.
TEST(MapIdLists, AFileIsReadToItsEndUpToItsSizeBound) {
    std::string folder = (fs::temp_directory_path() / "morvane-map-id-size-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string repeated = folder + "/Map.ID1", bound = folder + "/Map.ID2", huge = folder + "/Map.ID3";
    std::vector<uint16_t> entries(size_t(maplayers::kGraphicIdLimit), 1);
    entries.push_back(7);  // past one entry for every id
    entries.push_back(1);
    mapwriter::WriteBytes(repeated, mapwriter::BuildMapIdList(entries));
    // Exactly at the bound, its last entry a new id.
    std::vector<uint16_t> full(maplayers::kMapIdListMaxBytes / 2, 7);
    full.back() = 9;
    mapwriter::WriteBytes(bound, mapwriter::BuildMapIdList(full));
    {
        std::FILE* f = std::fopen(huge.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        fs::resize_file(huge, uintmax_t(64) << 30);  // sparse: 64 GiB of id 0
    }
    const bool wasEnabled = DebugLog::IsEnabled();
    std::vector<std::string> log;
    DebugLog::SetEnabled(true);
    DebugLog::SetSink([&log](const std::string& line) { log.push_back(line); });
    std::vector<uint8_t> seen;
    std::vector<int32_t> ids;
    EXPECT_TRUE(ReadMapIdList(repeated, seen, ids));
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 7}));
    EXPECT_TRUE(ReadMapIdList(bound, seen, ids));
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 7, 9}));
    EXPECT_TRUE(log.empty()) << "no file so far passed the bound";
    EXPECT_TRUE(ReadMapIdList(huge, seen, ids));
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 7, 9, 0}));
    DebugLog::SetSink(nullptr);
    DebugLog::SetEnabled(wasEnabled);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(huge), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("longer than"), std::string::npos) << log[0];
    fs::remove_all(folder);
}

// A world of 3072 x 3072 cells whose layers say where each cell lies: ground (x / 16) + 1 and
// music (x % 16) + 1 give the column, objects (y / 16) + 1 and ambience (y % 16) + 1 the row.
class MapWindow : public ::testing::Test {
protected:
    // The files are made in a private temporary folder of this process, removed when the suite ends.
    // A layer file of the whole world is millions of cells: each distinct one is built once.
    static void SetUpTestSuite() {
        MakeFolder();
        if (folder_) WriteWorlds();
    }
    static void MakeFolder() {
        const std::string pattern = (fs::temp_directory_path() / "morvane-map-window-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder_ = new std::string(name.data());
        foundFiles_ = fs::exists(*folder_ + "/game");
        fs::create_directories(*folder_ + "/game");
        fs::create_directories(*folder_ + "/anim");
    }
    // The cells of the whole world are laid out first: a call per cell through a function object
    // would cost more than the rest of the suite.
    template <class Cell>
    static std::vector<uint8_t> Layer(int k, const Cell& cell) {
        constexpr int kCells = 24 * 128;
        std::vector<uint16_t> world(size_t(kCells) * kCells);
        uint16_t* at = world.data();
        for (int y = 0; y < kCells; ++y)
            for (int x = 0; x < kCells; ++x) *at++ = cell(x, y);
        return mapwriter::BuildLayerFileFromCells(24, 24, maplayers::LayerThreshold(k), world.data());
    }
    static void Write(const std::string& name, int k, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(mapwriter::WriteBytes(*folder_ + name + Tileset::kLayerSuffixes[k], bytes));
    }
    static void WriteWorlds() {
        // The column's ground in every layer: the world's ground layer and the layers of the
        // worlds below.
        std::vector<uint8_t> columns[Tileset::kLayers];
        for (int k = 0; k < Tileset::kLayers; ++k)
            columns[k] = Layer(k, [](int x, int) { return uint16_t(x / 16 + 1); });
        const std::string world = "/game/v2_WorldMap.Map";
        Write(world, 0, columns[0]);
        Write(world, 1, Layer(1, [](int, int y) { return uint16_t(y / 16 + 1); }));
        Write(world, 2, Layer(2, [](int, int) { return uint16_t(0); }));
        Write(world, 3, Layer(3, [](int x, int) { return uint16_t(x % 16 + 1); }));
        Write(world, 4, Layer(4, [](int x, int y) { return uint16_t(x == 1100 && y == 1200 ? 0x1234 : 0x7FFF); }));
        Write(world, 5, Layer(5, [](int, int y) { return uint16_t(y % 16 + 1); }));
        // Worlds that lack one layer file in both folders: layer 1, layer L or layer X.
        for (int missing : {0, 4, 5})
            for (int k = 0; k < Tileset::kLayers; ++k)
                if (k != missing) Write("/game/v2_Lacking" + std::to_string(missing) + ".Map", k, columns[k]);
    }
    // Animated pieces on row 1030 of a plain world.
    static void WriteAnimatedWorld() {
        for (int k = 0; k < Tileset::kLayers; ++k)
            Write("/anim/v2_WorldMap.Map", k, Layer(k, [k](int x, int y) -> uint16_t {
                      if (k == 0) return 64;
                      if (k != 1 || y != 1030) return 0;
                      if (x == 1030) return 3285;
                      if (x == 1039) return 77;
                      if (x == 1040) return 3827;
                      return x >= 1100 && x < 1104 ? 2000 : 0;
                  }));
    }
    static void TearDownTestSuite() {
        if (folder_) {
            std::error_code ec;
            fs::remove_all(*folder_, ec);
        }
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        g_mapIdsPreloaded = true;
        Tileset::PathSource paths;
        paths.filePath = [](const std::string& name, const std::string& server) {
            return *folder_ + (server.empty() ? "/game/" : "/server/") + name;
        };
        paths.serverName = [] { return std::string("Test"); };
        tiles_.SetPathSource(paths);
        tiles_.SetWindowSize(256, 256);
        tiles_.SetWorldSize(3072, 3072);
        tiles_.SetMaxWorlds(8);
        tiles_.AddWorld("v2_WorldMap.Map");
        for (int k = 0; k < Tileset::kLayers; ++k) tiles_.Layer(k).Allocate(256 * 256);
    }

    // The world cell a window cell shows, or (-1, -1) where it holds nothing.
    // One committed step of the player along x.
    void Step(int dx) {
        tiles_.MovePlayer(tiles_.X() + dx, tiles_.Y());
        tiles_.FinishScroll();
    }
    std::pair<int, int> Shows(int column, int row) const {
        const uint16_t g = tiles_.WindowLayerCell(0, column, row), m = tiles_.WindowLayerCell(3, column, row);
        const uint16_t o = tiles_.WindowLayerCell(1, column, row), a = tiles_.WindowLayerCell(5, column, row);
        if (g == 0) return {-1, -1};
        return {(g - 1) * 16 + (m - 1), (o - 1) * 16 + (a - 1)};
    }
    int Load(int x, int y) {
        tiles_.m_playerWindowX = tiles_.m_playerWindowY = 128;
        return tiles_.LoadMapWindow(x, y, 0);
    }

    static std::string* folder_;
    static bool foundFiles_;  // whether the folder held map files before this process wrote them
    VisualObjectList objects_;
    Tileset tiles_{&objects_};
};
std::string* MapWindow::folder_ = nullptr;
bool MapWindow::foundFiles_ = false;

TEST_F(MapWindow, TheFilesLieInAFolderOfThisProcessAlone) {
    ASSERT_NE(folder_, nullptr);
    const fs::path folder(*folder_);
    EXPECT_EQ(folder.parent_path(), fs::temp_directory_path());
    EXPECT_FALSE(foundFiles_) << "no other process made or left these files";
    EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

// The window starts at the cell asked for, on a block boundary or not: the player stays at its
// centre, and the cells come from up to nine blocks.
TEST_F(MapWindow, TheWindowStartsAtTheCellAskedForAndKeepsThePlayerAtItsCentre) {
    const struct { int x, y; } cases[] = {{200, 500}, {180, 1050}, {1024, 640}, {1023, 1025}, {2815, 2816}};
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.x, c.y), 6);
        EXPECT_EQ(tiles_.m_windowOriginX, c.x);
        EXPECT_EQ(tiles_.m_windowOriginY, c.y);
        EXPECT_EQ(tiles_.m_playerWindowX, 128);
        EXPECT_EQ(tiles_.m_playerWindowY, 128);
        for (int column : {0, 1, 127, 128, 200, 254, 255})
            for (int row : {0, 55, 127, 128, 129, 255})
                EXPECT_EQ(Shows(column, row), std::make_pair(c.x + column, c.y + row)) << c.x << " " << c.y;
    }
}

TEST_F(MapWindow, WindowsReachingPastTheWorldsEdgesLeaveThoseCellsEmpty) {
    Load(-5, -3);
    EXPECT_EQ(tiles_.m_windowCutLeft, 5);
    EXPECT_EQ(tiles_.m_windowCutTop, 3);
    EXPECT_EQ(tiles_.m_playerWindowX, 128);
    EXPECT_EQ(Shows(tiles_.m_playerWindowX, tiles_.m_playerWindowY), std::make_pair(123, 125));
    EXPECT_EQ(Shows(5, 3), std::make_pair(0, 0));
    EXPECT_EQ(Shows(4, 10), std::make_pair(-1, -1));
    EXPECT_EQ(Shows(10, 2), std::make_pair(-1, -1));
    EXPECT_EQ(Shows(255, 255), std::make_pair(250, 252));
    EXPECT_EQ(tiles_.GetGroundId(123, 125), 123 / 16 + 1);

    Load(2944, 2944);
    EXPECT_EQ(tiles_.m_windowOriginX, 2944);
    EXPECT_EQ(Shows(127, 127), std::make_pair(3071, 3071));
    EXPECT_EQ(Shows(128, 0), std::make_pair(-1, -1)) << "the right half lies beyond the world";
    EXPECT_EQ(Shows(0, 128), std::make_pair(-1, -1)) << "the lower half too";

    Load(2900, 3000);
    EXPECT_EQ(Shows(171, 71), std::make_pair(3071, 3071));
    EXPECT_EQ(Shows(172, 0), std::make_pair(-1, -1));
    EXPECT_EQ(Shows(0, 72), std::make_pair(-1, -1));

    Load(-300, 5000);  // far outside: nothing is read and nothing is written out of bounds
    for (int row : {0, 128, 255})
        for (int column : {0, 127, 128, 255}) EXPECT_EQ(Shows(column, row), std::make_pair(-1, -1));
}

TEST_F(MapWindow, CellQueriesAnswerTheNearestWindowCell) {
    Load(1024, 1024);
    EXPECT_EQ(tiles_.GetGroundId(1100, 1200), 1100 / 16 + 1);
    EXPECT_EQ(tiles_.GetMusicArea(1100, 1200), 1100 % 16 + 1);
    EXPECT_EQ(tiles_.GetLightColour(1100, 1200), 0x1234);
    EXPECT_EQ(tiles_.GetLightColour(1101, 1200), 0x7FFF);
    EXPECT_EQ(tiles_.GetAmbienceArea(1100, 1200), 1200 % 16 + 1);
    EXPECT_EQ(tiles_.GetGroundId(0, 1200), 1024 / 16 + 1) << "left of the window: its left edge";
    EXPECT_EQ(tiles_.GetMusicArea(9000, -50), 1279 % 16 + 1) << "right of it: its right edge";
}

TEST_F(MapWindow, TheWindowReloadsOnlyWhenTheViewNearsItsEdge) {
    tiles_.SetViewTiles(60, 40);  // 61 x 41 tiles
    tiles_.JumpTo(1152, 1152, 0, false);
    ASSERT_EQ(tiles_.m_playerWindowX, 128);
    for (int step = 1; step <= 65; ++step) Step(1);
    EXPECT_EQ(tiles_.m_playerWindowX, 193);
    EXPECT_EQ(tiles_.m_windowOriginX, 1024) << "62 to 193 keep the window";
    Step(1);
    EXPECT_EQ(tiles_.m_windowOriginX, 1090) << "194 reloads the window centred on the player";
    EXPECT_EQ(tiles_.m_playerWindowX, 128);
    EXPECT_EQ(Shows(tiles_.m_playerWindowX, tiles_.m_playerWindowY), std::make_pair(1152 + 66, 1152));
    EXPECT_EQ(Shows(0, 0), std::make_pair(1090, 1024)) << "the rows keep their blocks";
    for (int step = 0; step < 66; ++step) Step(-1);
    EXPECT_EQ(tiles_.m_playerWindowX, 62);
    EXPECT_EQ(tiles_.m_windowOriginX, 1090);
    Step(-1);
    EXPECT_EQ(tiles_.m_playerWindowX, 128) << "61 reloads";
    EXPECT_EQ(tiles_.m_windowOriginX, 1151 - 128);
    EXPECT_EQ(Shows(tiles_.m_playerWindowX, tiles_.m_playerWindowY), std::make_pair(1151, 1152));
    EXPECT_EQ(Shows(255, 255), std::make_pair(1151 + 127, 1152 + 127));
}

// Client sizes whose view is 57 to 127 tiles high. After the first load of a walk the next load
// comes at the 64th step at the earliest, along a column or a row, wherever in a block the walk
// starts, and a step back after a load does not load it again.
TEST_F(MapWindow, LargeViewsWalkAQuarterWindowBetweenLoads) {
    const int clientW = Global::GetInstance().GetClientWidth(), clientH = Global::GetInstance().GetClientHeight();
    const struct { int width, height; } sizes[] = {{1600, 900}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {3840, 2160}};
    for (const auto& size : sizes)
        for (const bool rows : {true, false}) {
            if (!rows && size.width < 64 * 32) continue;  // narrower views keep the whole-view band
            Global::GetInstance().SetViewSize(size.width, size.height);
            tiles_.SetViewTiles(int8_t(Global::GetInstance().GetViewCellsX()),
                                int8_t(Global::GetInstance().GetViewCellsY()));
            for (int offset = 0; offset < 128; ++offset) {
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                             (rows ? " row " : " column ") + std::to_string(offset));
                tiles_.JumpTo(rows ? 1100 : 1024 + offset, rows ? 1024 + offset : 1100, 0, false);
                int& along = rows ? tiles_.m_playerWindowY : tiles_.m_playerWindowX;
                // One step; true when it loaded the window (the player's window cell jumped).
                const auto step = [&](int d) {
                    const int before = along;
                    tiles_.MovePlayer(tiles_.X() + (rows ? 0 : d), tiles_.Y() + (rows ? d : 0));
                    tiles_.FinishScroll();
                    EXPECT_EQ(Shows(tiles_.m_playerWindowX, tiles_.m_playerWindowY),
                              std::make_pair(tiles_.X(), tiles_.Y()))
                        << "the window holds the player's cell";
                    if (along == before + d) return false;
                    const int left = tiles_.X() - tiles_.m_playerWindowX, top = tiles_.Y() - tiles_.m_playerWindowY;
                    EXPECT_EQ(Shows(0, 0), std::make_pair(left, top));
                    EXPECT_EQ(Shows(255, 255), std::make_pair(left + 255, top + 255));
                    return true;
                };
                int walked = 0;
                while (!step(1) && ++walked < 256) {
                }
                ASSERT_LT(walked, 256) << "a long walk loads the window";
                for (int d : {1, -1}) {
                    const int from = along;
                    for (int n = 1; n < 64; ++n) ASSERT_FALSE(step(d)) << n << " steps from " << from;
                    for (int n = 1; n < 64; ++n) step(-d);  // back to where the load left the player
                }
            }
        }
    Global::GetInstance().SetViewSize(clientW, clientH);
}

TEST_F(MapWindow, AMissingWorldLeavesItsLayersEmpty) {
    tiles_.AddWorld("v2_DungeonMap.Map");
    tiles_.m_playerWindowX = tiles_.m_playerWindowY = 128;
    EXPECT_EQ(tiles_.LoadMapWindow(1024, 1024, 1), 0);
    EXPECT_EQ(Shows(128, 128), std::make_pair(-1, -1));
    EXPECT_EQ(tiles_.GetGroundId(1100, 1100), 0);
}

TEST_F(MapWindow, ALayerFileInNeitherFolderStopsTheLoad) {
    for (int missing : {0, 4, 5}) {
        SCOPED_TRACE(std::string("layer ") + Tileset::kLayerSuffixes[missing] + " missing");
        tiles_.RemoveAllWorlds();
        tiles_.AddWorld("v2_WorldMap.Map");
        tiles_.AddWorld("v2_Lacking" + std::to_string(missing) + ".Map");
        ASSERT_EQ(Load(1024, 1024), 6);
        ASSERT_EQ(Shows(128, 128), std::make_pair(1152, 1152)) << "a whole world first";
        tiles_.m_playerWindowX = tiles_.m_playerWindowY = 128;
        EXPECT_EQ(tiles_.LoadMapWindow(1024, 1024, 1), 0);
        // Nothing of the five files that opened, nor of the window before, is shown.
        int filled = 0;
        for (int k = 0; k < Tileset::kLayers; ++k)
            for (int row = 0; row < 256; row += 5)
                for (int column = 0; column < 256; column += 5) filled += tiles_.WindowLayerCell(k, column, row) != 0;
        EXPECT_EQ(filled, 0);
        EXPECT_EQ(tiles_.GetGroundId(1100, 1100), 0);
    }
}

TEST_F(MapWindow, AreaLinksOfTheWorldMarkTheirCells) {
    Global::GetInstance().SetAreaLinks(0, {{1100, 1101, 0, 0, 0, 0}, {1102, 1101, 3, 0, 0, 0}, {9, 9, 0, 0, 0, 0}});
    Load(1024, 1024);
    Global::GetInstance().ClearAreaLinks();
    EXPECT_EQ(tiles_.GetGroundId(1100, 1101), 1);
    EXPECT_EQ(tiles_.GetGroundId(1102, 1101), 1102 / 16 + 1) << "a link of another world";
}

// Loaders that count their runs.
int g_loaderRuns[3] = {};
void LoaderA() { ++g_loaderRuns[0]; }
void LoaderB() { ++g_loaderRuns[1]; }
void LoaderC() { ++g_loaderRuns[2]; }

TEST_F(MapWindow, TheFirstLoadPreloadsTheListedGraphicsOnce) {
    std::string pattern = (fs::temp_directory_path() / "morvane-map-ids-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string lists = pattern;
    fs::create_directories(lists + "/server");
    fs::create_directories(lists + "/game");
    mapwriter::WriteBytes(lists + "/server/Map.ID1", mapwriter::BuildMapIdList({700, 701, 700}));
    mapwriter::WriteBytes(lists + "/game/Map.ID1", mapwriter::BuildMapIdList({702}));  // not read: the server's is
    mapwriter::WriteBytes(lists + "/game/Map.ID2", mapwriter::BuildMapIdList({701, 702}));
    Tileset::PathSource paths;
    paths.filePath = [lists](const std::string& name, const std::string& server) {
        const bool list = name.rfind("Map.ID", 0) == 0;
        return (list ? lists : *folder_) + (server.empty() ? "/game/" : "/server/") + name;
    };
    tiles_.SetPathSource(paths);
    tiles_.SetGraphicLoader(700, &LoaderA);
    tiles_.SetGraphicLoader(701, &LoaderB);
    tiles_.SetGraphicLoader(702, &LoaderC);
    int resets = 0;
    Tileset::MapLoadHooks hooks;
    hooks.resetReceiveTime = [&] { ++resets; };
    tiles_.SetMapLoadHooks(hooks);
    g_mapIdsPreloaded = false;
    Load(1024, 1024);
    Load(1024, 1024);
    EXPECT_TRUE(g_mapIdsPreloaded.load());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(g_loaderRuns[0], 1);
    EXPECT_EQ(g_loaderRuns[1], 1);
    EXPECT_EQ(g_loaderRuns[2], 1);
    fs::remove_all(lists);
}

// Only the animated world: the suite runs in a process of its own.
class MapAnimations : public MapWindow {
protected:
    static void SetUpTestSuite() {
        MakeFolder();
        if (folder_) WriteAnimatedWorld();
    }
    void SetUp() override {
        MapWindow::SetUp();
        Tileset::PathSource paths;
        paths.filePath = [](const std::string& n, const std::string& server) {
            return server.empty() ? *folder_ + "/anim/" + n : std::string();
        };
        tiles_.SetPathSource(paths);
        tiles_.RemoveAllWorlds();
        tiles_.AddWorld("v2_WorldMap.Map");
    }
};

TEST_F(MapAnimations, AnimatedPiecesOfTheWindowBecomeMapAnimations) {
    CharacterOptions::Instance().SetAnimatedDecors(1);
    Load(1024, 1024);
    ASSERT_EQ(objects_.MapAnimationCount(), 6);
    const MapAnimation* first = objects_.MapAnimationAt(0);
    EXPECT_EQ(first->id, -9000);
    EXPECT_EQ(first->x, 1030);
    EXPECT_EQ(first->y, 1030);
    EXPECT_EQ(first->type, 2000);
    EXPECT_EQ(first->light, 100);
    EXPECT_EQ(objects_.MapAnimationAt(1)->type, 2139);
    EXPECT_EQ(tiles_.WindowLayerCell(1, 1040 - 1024, 1030 - 1024), 77) << "the cell takes its neighbour's value";
    EXPECT_EQ(objects_.MapAnimationAt(5)->id, -9005);
    EXPECT_EQ(objects_.MapAnimationAt(5)->type, 2225);

    CharacterOptions::Instance().SetAnimatedDecors(0);
    Load(1024, 1024);
    EXPECT_EQ(objects_.MapAnimationCount(), 0) << "none while animated decorations are off";
    CharacterOptions::Instance().SetAnimatedDecors(1);
}

}  // namespace
