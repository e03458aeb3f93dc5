// The generated stand-in data: what the client loads from it and that it never replaces a file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/LocalizedTextTable.h"
#include "game/FrontEndLayout.h"
#include "game/LoginScreen.h"
#include "game/RenderFrame.h"
#include "Interface/items/UseItemImages.h"
#include "catalogue/CreatureSkins.h"
#include "sprites/AppearanceTables.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "tools/demodata/DemoData.h"
#include "ui/GameIcons.h"
#include "world/SmoothTile.h"
#include "platform/CodePage.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"
#include "SpriteTestSupport.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every sprite name the loading, login and character screens, the cursors and the frame ask for.
std::set<std::string> NamesTheClientLoads() {
    std::vector<std::string> names;
    for (int i = 0; i < kFrontEndSpriteCount; ++i) names.push_back(FrontEndSpriteName(FrontEndSprite(i), 1));
    for (int id = 2; id <= 4; ++id) names.push_back(FrontEndSpriteName(FrontEndSprite::Background, id));
    for (int id = 1; id <= 2; ++id) names.push_back("back-startup-" + std::to_string(id));
    for (const char* n : {"V3_LoginBackEmptyNew", "V3_LoginBackEmptyNewMask", "V3_Btn92x24_N", "V3_Btn92x24_H",
                          "V3_LoginBackNew", "V3_LoginBackNewMask"})
        names.push_back(n);
    for (int c = 0; c <= 18; ++c) {
        const CursorSpec spec = CursorSpecOf(c);
        if (spec.sprite) names.push_back(spec.sprite);
        if (spec.mask) names.push_back(spec.mask);
    }
    for (const char* n : {render::kBannerSprite, render::kDiskAccessSprite, render::kMapLoadingSprite,
                          render::kNetworkAccessSprite, GameIcons::kDefaultIcon})
        names.push_back(n);
    return std::set<std::string>(names.begin(), names.end());
}

class DemoData : public ::testing::Test {
protected:
    std::string GameFiles() const { return dir.Path() + "/Game Files"; }
    TempFolder dir;
    HeadlessDisplay display;
};

// One full set written once and shared by the tests that only read it (the art takes a while).
class WrittenDemoData : public DemoData {
protected:
    static void SetUpTestSuite() {
        shared = new TempFolder;
        first = new demodata::Result(demodata::WriteDemoData(shared->Path()));
    }
    static void TearDownTestSuite() {
        delete first;
        delete shared;
    }
    static std::string SharedFiles() { return shared->Path() + "/Game Files"; }
    // The written map's window of 256 x 256 cells around the start (122, 341), read from the shared
    // files; answers the layers loaded.
    static int LoadWindowAroundTheStart(Tileset& tiles) {
        Tileset::PathSource paths;
        paths.filePath = [](const std::string& name, const std::string& server) {
            return server.empty() ? SharedFiles() + "/" + name : std::string();
        };
        paths.serverName = [] { return std::string("none"); };
        tiles.SetPathSource(paths);
        tiles.SetWindowSize(256, 256);
        tiles.SetWorldSize(3072, 3072);
        tiles.SetMaxWorlds(8);
        tiles.AddWorld(Tileset::kWorldMapNames[0]);
        for (int k = 0; k < Tileset::kLayers; ++k) tiles.Layer(k).Allocate(256 * 256);
        tiles.m_playerWindowX = tiles.m_playerWindowY = 128;
        return tiles.LoadMapWindow(122 - 128, 341 - 128, 0);
    }
    static inline TempFolder* shared = nullptr;
    static inline demodata::Result* first = nullptr;
};

// The demo's texts are one table per language, each number written once: a second entry for a
// number is refused with the number named, so two windows cannot share a number unnoticed.
TEST(DemoTexts, EachNumberIsWrittenOnce) {
    EXPECT_NO_THROW(demodata::EnglishTexts());
    EXPECT_NO_THROW(demodata::FrenchTexts());
    demodata::DemoTextTable table;
    table.Add({{1112, "Armour"}, {1113, "Leggings"}});
    try {
        table.Add(1112, "Weapons");
        ADD_FAILURE() << "a second text 1112 was taken";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("1112"), std::string::npos) << e.what();
    }
    EXPECT_EQ(table.Take().at(1112), "Armour");
}

// The language file is UTF-8, as every JSON file: the French letters are written as UTF-8, never
// as the code page's bytes, and the table reads them back as the code page's letters.
TEST_F(WrittenDemoData, TheLanguageFileHoldsItsLettersInUtf8) {
    ASSERT_TRUE(first->ok);
    const std::string bytes = ReadAll(SharedFiles() + "/translations.json");
    // Well formed: every byte above ASCII belongs to a UTF-8 sequence of its length.
    ASSERT_TRUE(qyx::platform::HoldsUtf8(bytes));
    LocalizedTextTable french(SharedFiles() + "/translations.json", [] { return 1; });
    ASSERT_TRUE(french.Load());
    int accented = 0;
    for (const auto& [id, text] : demodata::FrenchTexts()) {
        if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            continue;
        ++accented;
        if (text.find_first_of("\"\\") == std::string::npos) {  // (those two are written escaped)
            EXPECT_NE(bytes.find(text), std::string::npos) << id << ": the text's UTF-8 as it stands";
        }
        char mnemonic = 0;
        EXPECT_EQ(french.Text(id), LocalizedTextTable::StripMnemonic(qyx::platform::Utf8ToCp1252(text), mnemonic))
            << id;
        EXPECT_EQ(french.Text(id).find('\xC3'), std::string::npos) << id << ": no UTF-8 read as the code page";
    }
    EXPECT_GT(accented, 0) << "the French texts hold accented letters";
}

TEST_F(WrittenDemoData, TextsLoadAndCoverTheScreens) {
    ASSERT_TRUE(first->ok);
    LocalizedTextTable table(SharedFiles() + "/translations.json", [] { return 0; });
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(table.Size(), demodata::EnglishTexts().size());
    // A sample across the screens: loading, login, handshake, menu, list, creation, the game.
    for (int id : {1, 9,   82,  84,  586, 430, 591, 2,  3,   5,   6,   687, 690, 4,
                   7, 105, 106, 153, 697, 701, 709, 98, 497, 500, 529, 558, 842, 1331}) {
        const std::string text = table.Text(id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_EQ(text.find(LocalizedTextTable::kMissingTextPrefix), std::string::npos) << id;
    }
    // The menu keys and the list keys are letters, and different on one screen.
    for (const std::vector<int>& screen : std::vector<std::vector<int>>{{2, 3, 5, 6}, {4, 7, 105, 21}, {20, 21}}) {
        std::string keys;
        for (int id : screen) {
            const char m = table.Mnemonic(id);
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(m))) << id;
            EXPECT_EQ(keys.find(char(std::tolower(m))), std::string::npos) << id;
            keys += char(std::tolower(m));
        }
    }
    EXPECT_NE(std::tolower(table.Text(178)[0]), std::tolower(table.Text(179)[0]));
}

TEST_F(WrittenDemoData, EverySpriteTheScreensAskForLoads) {
    ASSERT_TRUE(first->ok);
    CV2PalManager palettes(SharedFiles());
    ASSERT_NE(palettes.GetDefaultPalette(), nullptr);
    CV2Database db;
    db.SetFolder(SharedFiles());
    db.SetPaletteManager(&palettes);
    for (const std::string& name : NamesTheClientLoads()) {
        V2SpriteRecord* r = nullptr;
        ASSERT_EQ(db.GetSprite(name, &r, nullptr, CV2Database::kSurface), 1) << name;
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->kind, kSpriteRaw) << name;
        EXPECT_NE(r->surface, nullptr) << name;
        EXPECT_GT(r->width, 0) << name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "Mask") == 0) {
            EXPECT_NE(r->data, nullptr) << name << ": a mask keeps its 8-bit image";
        }
        db.Release(name);
    }
    // The login panel holds its button where the login screen puts it.
    V2SpriteRecord* panel = nullptr;
    ASSERT_EQ(db.GetSprite("V3_LoginBackEmptyNew", &panel, nullptr, CV2Database::kSurface), 1);
    EXPECT_GE(panel->width, 150 + 92);
    EXPECT_GE(panel->height, 185 + 24);
    db.Release("V3_LoginBackEmptyNew");
}

// The characters in the world wear nothing until the server dresses them: every layer of the bare
// figures has its frames, so no layer draws the black stand-in tile of a missing sprite.
TEST_F(WrittenDemoData, TheBareFiguresOfTheWorldHaveEveryLayerFrame) {
    ASSERT_TRUE(first->ok);
    CV2PalManager palettes(SharedFiles());
    CV2Database db;
    db.SetFolder(SharedFiles());
    db.SetPaletteManager(&palettes);
    struct Recorder : AppearanceLayerLoader {
        void LoadLayer(const LayerLoad& load) override {
            if (load.baseName) bases.insert(load.baseName);
        }
        std::set<std::string> bases;
    };
    for (const uint16_t type : {uint16_t(10011), uint16_t(10012)}) {
        std::array<uint8_t, 32> record{};
        ApplyWornAppearance(record, type, {});
        Recorder loader;
        ChooseAppearance(type, record.data(), loader);
        ASSERT_FALSE(loader.bases.empty()) << type;
        for (const std::string& base : loader.bases)
            for (const char* direction : {"000", "045", "090", "135", "180"}) {
                const std::string name = base + direction + "-a";
                V2SpriteRecord* r = nullptr;
                EXPECT_EQ(db.GetSprite(name, &r, nullptr, CV2Database::kSurface), 1) << name;
                if (r) db.Release(name);
            }
    }
}

// The item the test server hands out with a picture finds it in the written picture files.
TEST_F(WrittenDemoData, TheItemPictureFilesHoldThePortrait) {
    ASSERT_TRUE(first->ok);
    const std::vector<UseItemImage> index =
        ParseUseItemIndex(ReadFirstUseItemFile({SharedFiles() + "/UseItemBDI.dat"}));
    const UseItemImage* portrait = FindUseItemImage(index, demodata::kPortraitItem);
    ASSERT_NE(portrait, nullptr);
    std::vector<uint8_t> pixels(useitem::kPixelBytes, 255), palette(useitem::kPaletteBytes, 0);
    ASSERT_TRUE(ParseUseItemImage(ReadFirstUseItemFile({SharedFiles() + "/UseItemBDD.dat"}), portrait->offset,
                                  pixels.data(), palette.data()));
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), uint8_t(255)), 0) << "no pixel is see-through";
    EXPECT_NE(std::count(palette.begin(), palette.end(), uint8_t(0)), std::ptrdiff_t(palette.size()));
}

TEST_F(WrittenDemoData, TheGeneratedMapNamesOnlyGroundsAndTransitionsItProvides) {
    ASSERT_TRUE(first->ok);
    g_mapIdsPreloaded = true;
    VisualObjectList objects;
    Tileset tiles(&objects);
    ASSERT_EQ(LoadWindowAroundTheStart(tiles), Tileset::kLayers);
    tiles.LoadSmoothTiles();
    ASSERT_EQ(g_smoothTiles.size(), 5u);

    CV2PalManager palettes(SharedFiles());
    CV2Database db;
    db.SetFolder(SharedFiles());
    db.SetPaletteManager(&palettes);
    std::set<uint16_t> grounds, transitions;
    // The window reaches past the world's left edge: its cells from the cut on.
    for (int row = tiles.m_windowCutTop; row < 256; ++row)
        for (int column = tiles.m_windowCutLeft; column < 256; ++column) {
            grounds.insert(tiles.WindowLayerCell(0, column, row));
            transitions.insert(tiles.WindowLayerCell(2, column, row));
            EXPECT_EQ(tiles.WindowLayerCell(4, column, row), 0x7FFF) << "white light: the clock decides";
        }
    EXPECT_GE(grounds.size(), 5u) << "grass, earth, beach, river and road";
    for (uint16_t ground : grounds) {
        int index = 0, columns = 0, rows = 0, firstRow = 0;
        ASSERT_TRUE(Tileset::GroundPatternOf(ground, index, columns, rows, firstRow)) << ground;
    }
    // The floors laid over the ground as map objects, and the high grass with its winter snow.
    std::set<uint16_t> floors;
    for (int row = tiles.m_windowCutTop; row < 256; ++row)
        for (int column = tiles.m_windowCutLeft; column < 256; ++column)
            floors.insert(tiles.WindowLayerCell(1, column, row));
    // House walls stand among them (ids 5300 to 6026), each family with all its sprites.
    std::set<uint16_t> walls;
    for (auto it = floors.begin(); it != floors.end();)
        it = ((*it >= 5300 && *it <= 5801) || (*it >= 6000 && *it <= 6026)) ? (walls.insert(*it), floors.erase(it))
                                                                            : ++it;
    // The dungeon pieces: rock and dark rock walls, ice-cavern floor and stalagmite, crypt and
    // Dungeon01 walls; beside them the open land: trees, bushes, grass, flowers, cactus and a
    // bridge deck.
    std::set<uint16_t> laid{0, 10, 12, 14, 3189 /* the palisade */, 3593, 3594, 4081, 4085, 5804, 5944};
    for (uint16_t id : demodata::OpenLandIds()) laid.insert(id);
    // West of the start the town walls: brick, cemetery fence and gate, castle and stucco.
    for (uint16_t id : demodata::TownWallIds()) laid.insert(id);
    // South of the road the furniture: lanterns, a carpet, a table, a sign, stairs.
    for (uint16_t id : demodata::FurnitureIds()) laid.insert(id);
    for (uint16_t id : {2000, 1255, 3130, 3500}) EXPECT_TRUE(floors.count(id)) << id;
    // South of the road by the river the outdoor decor (trees, a rock, tall grass, wheat, a pond);
    // on the river a boat and a bridge's pieces.
    for (uint16_t id : demodata::OutdoorDecorIds()) laid.insert(id);
    for (uint16_t id : {3171, 4321, 5012, 5201, 5225, 10018, 10004, 5082}) EXPECT_TRUE(floors.count(id)) << id;
    for (uint16_t id : {3088, 3089, 3087, 3440, 3442, 4197, 4212, 3053}) EXPECT_TRUE(floors.count(id)) << id;
    for (uint16_t id : floors) EXPECT_TRUE(laid.count(id)) << id;
    for (uint16_t id : {0, 10, 12, 14, 3189, 3593, 3594, 4081, 4085, 5804, 5944, 7500, 7502, 7505, 7515, 15057})
        EXPECT_TRUE(floors.count(id)) << id;
    for (uint16_t wall : {5300, 5301, 5678, 5784, 5739, 5507, 5622, 5392, 5654, 5473, 6000})
        EXPECT_TRUE(walls.count(wall)) << wall;
    for (const char* piece : {"GRTleft0", "GRTRightbigwindows3", "castle_LP3d", "castle_SmallPatch09",
                              "CWood01_CornerRightPatch", "hsw0_patch7b", "wh_patch11d", "ggX_3", "GRTXFix"}) {
        V2SpriteRecord* r = nullptr;
        EXPECT_EQ(db.GetSprite(piece, &r, nullptr, CV2Database::kSurface), 1) << piece;
        db.Release(piece);
    }
    EXPECT_TRUE(grounds.count(84));
    for (const char* piece : {"KWRPF_Grass2Low (16, 16)",
                              "KWRPF_River2 (1, 1)",
                              "KWRPF_RockTown0 (8, 3)",
                              "Black Tile",
                              "KWRPF_Grass2High (16, 1)",
                              "KWRPF_Snow2 (1, 16)",
                              "TownRoadDale (4, 4)",
                              "DungeonFloorTorch5 5",
                              "DungeonFloorTorch1 1",
                              "Dtm1 5",
                              "Dtm5 5",
                              "Floor: Wooden 5",
                              "Floor: Wooden Separation",
                              "CavernG (16, 16)",
                              "64kDungeonRockWall 5",
                              "crypt_128_left3",
                              "Dungeon01_128_Ld",
                              "Gate",
                              "Cemetery Gates \\v",
                              "BrickWall 3",
                              "Castle_SE_4",
                              "Caltle_Poutre",
                              "StuccoDarkWindowC"}) {
        V2SpriteRecord* r = nullptr;
        EXPECT_EQ(db.GetSprite(piece, &r, nullptr, CV2Database::kSurface), 1) << piece;
        if (r) {
            EXPECT_EQ(r->width, 32) << piece;
        }
        db.Release(piece);
    }
    EXPECT_EQ(transitions, (std::set<uint16_t>{0, 1, 2, 3, 4}));
    for (uint16_t id = 1; id <= 4; ++id) {
        ASSERT_EQ(g_smoothTiles[id].m_layers.size(), 2u);
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 32; ++c)
                EXPECT_EQ(g_smoothTiles[id].m_layers[0].GetAlpha(c, r) + g_smoothTiles[id].m_layers[1].GetAlpha(c, r),
                          255);
    }
    g_smoothTiles.clear();
}

// The map's music layer: the open land's music at the start and the woods' beyond the river's
// middle, a short walk east along the start's row; no ambience.
TEST_F(WrittenDemoData, AShortWalkEastOfTheStartChangesTheMusic) {
    ASSERT_TRUE(first->ok);
    VisualObjectList objects;
    Tileset tiles(&objects);
    ASSERT_EQ(LoadWindowAroundTheStart(tiles), Tileset::kLayers);
    std::vector<int> codes;
    int meadow = 0;
    for (int x = 122; x <= 160; ++x) {
        const int code = tiles.GetMusicArea(x, 341);
        if (codes.empty() || codes.back() != code) codes.push_back(code);
        if (code == 2 && meadow == 0) meadow = x;
        EXPECT_EQ(tiles.GetAmbienceArea(x, 341), 0) << x;
    }
    EXPECT_EQ(codes, (std::vector<int>{1, 2})) << "the open land, then beyond the river";
    EXPECT_LE(meadow - 122, 20) << "a short walk";
}

TEST_F(WrittenDemoData, TheLocalObjectsAreReadInTheFirstWorldAroundTheStart) {
    ASSERT_TRUE(first->ok);
    const std::string bytes = ReadAll(SharedFiles() + "/CliItmPD.bin");
    VisualObjectList list;
    const size_t n = list.ReadLocalObjects(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(n, (bytes.size() - 4) / 9) << "the count matches the records";
    ASSERT_GT(n, 10u);
    for (const LocalObject& o : list.LocalObjects()) {
        EXPECT_EQ(o.world, 0);
        EXPECT_TRUE(o.type == 214 || o.type == 215);
        EXPECT_EQ(o.light, 100);
        EXPECT_LT(std::abs(o.x - 122) + std::abs(o.y - 341), 200);
    }
}

TEST_F(WrittenDemoData, ASecondRunChangesNothing) {
    ASSERT_TRUE(first->ok);
    EXPECT_EQ(first->written.size(), 35u)
        << "texts, two sprite sets, two palettes, eleven light images, the map's nine files, the local objects, "
           "the two world pictures, the game-master panel's three files and the two item picture files";
    std::map<std::string, std::pair<std::string, long>> before;
    for (const auto& e : std::filesystem::directory_iterator(SharedFiles())) {
        struct stat st {};
        ASSERT_EQ(stat(e.path().c_str(), &st), 0);
        before[e.path().filename()] = {ReadAll(e.path()), long(st.st_ino)};
    }
    const demodata::Result second = demodata::WriteDemoData(shared->Path());
    EXPECT_TRUE(second.ok);
    EXPECT_TRUE(second.written.empty());
    EXPECT_EQ(second.kept.size(), 35u);
    std::map<std::string, std::pair<std::string, long>> after;
    for (const auto& e : std::filesystem::directory_iterator(SharedFiles())) {
        struct stat st {};
        ASSERT_EQ(stat(e.path().c_str(), &st), 0);
        after[e.path().filename()] = {ReadAll(e.path()), long(st.st_ino)};
    }
    EXPECT_EQ(before, after);  // same names, bytes and files; no working folder left behind
}

TEST_F(DemoData, ExistingFilesAreKeptWhateverTheirCase) {
    std::filesystem::create_directories(GameFiles());
    const std::string ownTexts = R"({"en": {"9": "Own version text"}})";
    std::ofstream(GameFiles() + "/translations.json") << ownTexts;
    std::ofstream(GameFiles() + "/v2data00.dda") << "own data";  // the data file of set 0 alone
    const demodata::Result r = demodata::WriteDemoData(dir.Path());
    EXPECT_EQ(ReadAll(GameFiles() + "/translations.json"), ownTexts);
    EXPECT_EQ(ReadAll(GameFiles() + "/v2data00.dda"), "own data");
    EXPECT_FALSE(std::filesystem::exists(GameFiles() + "/V2DataI.did"));  // no index over another data file
    EXPECT_FALSE(std::filesystem::exists(GameFiles() + "/V2Data00.dda"));
    EXPECT_FALSE(r.errors.empty());
    // What was missing is there.
    for (const char* n : {"V2KWSDataI.did", "V2KWSData00.dda", "V2ColorI.dpd", "V2KWSColorI.dpd"})
        EXPECT_TRUE(std::filesystem::exists(GameFiles() + "/" + n)) << n;
}

TEST_F(DemoData, TheRulesTextsAreWrittenBesideTheProgramOnlyWhereMissing) {
    std::ofstream(dir.Path() + "/qyx_eula_tos_privacy_fr.txt") << "own rules";
    const demodata::Result r = demodata::WriteDemoRules(dir.Path());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.written, std::vector<std::string>{"QYX_EULA_TOS_PRIVACY_EN.txt"});
    EXPECT_EQ(r.kept, std::vector<std::string>{"QYX_EULA_TOS_PRIVACY_FR.txt"});
    EXPECT_EQ(ReadAll(dir.Path() + "/qyx_eula_tos_privacy_fr.txt"), "own rules");
    const std::string english = ReadAll(dir.Path() + "/QYX_EULA_TOS_PRIVACY_EN.txt");
    EXPECT_NE(english.find("\n\n"), std::string::npos) << "paragraphs apart";
    EXPECT_EQ(english.find('\r'), std::string::npos);
    EXPECT_TRUE(demodata::WriteDemoRules(dir.Path()).written.empty()) << "a second run changes nothing";
    EXPECT_FALSE(demodata::WriteDemoRules(dir.Path() + "/missing").ok);
}

// Small file sets whose bytes a test chooses: a pair written together and a single file.
std::vector<demodata::FileSet> SmallSets(const std::string& pairBytes, const std::string& singleBytes) {
    const auto put = [](const std::string& path, const std::string& bytes) {
        return spritewriter::WriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    };
    return {{{"PairI.did", "Pair00.dda"},
             [=](const std::string& f) {
                 return put(f + "/PairI.did", "index " + pairBytes) && put(f + "/Pair00.dda", pairBytes);
             }},
            {{"Single.bin"}, [=](const std::string& f) { return put(f + "/Single.bin", singleBytes); }}};
}

TEST_F(DemoData, FilesAnotherGeneratorWroteAreBroughtUpToDateUnlessChanged) {
    const demodata::Result first = demodata::WriteFileSets(dir.Path(), SmallSets("old pair", "old single"), 1);
    EXPECT_EQ(first.written.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(GameFiles() + "/" + demodata::kWrittenListFile));

    // The same generator makes nothing anew, whatever it would make now.
    EXPECT_TRUE(demodata::WriteFileSets(dir.Path(), SmallSets("new pair", "new single"), 1).replaced.empty());
    EXPECT_EQ(ReadAll(GameFiles() + "/Pair00.dda"), "old pair");

    // Somebody edits the single file; another generator brings the pair up to date only.
    std::ofstream(GameFiles() + "/Single.bin", std::ios::trunc) << "hand-made";
    const demodata::Result second = demodata::WriteFileSets(dir.Path(), SmallSets("new pair", "new single"), 2);
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(second.replaced, (std::vector<std::string>{"PairI.did", "Pair00.dda"}));
    EXPECT_EQ(ReadAll(GameFiles() + "/PairI.did"), "index new pair");
    EXPECT_EQ(ReadAll(GameFiles() + "/Pair00.dda"), "new pair");
    EXPECT_EQ(ReadAll(GameFiles() + "/Single.bin"), "hand-made");

    // A third generator that makes the same bytes changes nothing; no working folder is left.
    const demodata::Result third = demodata::WriteFileSets(dir.Path(), SmallSets("new pair", "newer single"), 3);
    EXPECT_TRUE(third.replaced.empty());
    EXPECT_TRUE(third.written.empty());
    EXPECT_EQ(ReadAll(GameFiles() + "/Single.bin"), "hand-made");
    for (const auto& e : std::filesystem::directory_iterator(GameFiles()))
        EXPECT_EQ(e.path().filename().string().rfind(".demodata-", 0) == 0,
                  e.path().filename() == demodata::kWrittenListFile)
            << e.path();
}

TEST_F(DemoData, FilesNotWrittenByTheGeneratorAreNeverReplaced) {
    std::filesystem::create_directories(GameFiles());
    // A set partly present (another case), and a garbled or hostile list claiming the files.
    std::ofstream(GameFiles() + "/pair00.dda") << "own data";
    std::ofstream(GameFiles() + "/Single.bin") << "own single";
    const char* zero = "0000000000000000";
    for (const std::string& garbage :
         std::vector<std::string>{std::string("\0\xff zz\n../x\n", 12), std::string(4000, 'f'),
                                  "0123456789abcdeg Single.bin\n", std::string(zero) + " ../Game Files/Single.bin\n",
                                  "cbf29ce484222325 Single.bin\n" /* the hash of no bytes */}) {
        std::ofstream(GameFiles() + "/" + demodata::kWrittenListFile, std::ios::trunc | std::ios::binary) << garbage;
        const demodata::Result r = demodata::WriteFileSets(dir.Path(), SmallSets("pair", "single"), 7);
        EXPECT_TRUE(r.replaced.empty());
        EXPECT_TRUE(r.written.empty());
        EXPECT_EQ(ReadAll(GameFiles() + "/pair00.dda"), "own data");
        EXPECT_EQ(ReadAll(GameFiles() + "/Single.bin"), "own single");
        EXPECT_FALSE(std::filesystem::exists(GameFiles() + "/PairI.did"));  // no index over another data file
    }
}

TEST_F(DemoData, AnUnwritableFolderIsReported) {
    const demodata::Result r = demodata::WriteDemoData(dir.Path() + "/missing/deeper");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.errors.empty());
}

}  // namespace
