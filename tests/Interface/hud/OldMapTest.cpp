#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Interface/hud/TmiMap.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/HudOptionChoices.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "core/BinaryFile.h"
#include "core/MapImageFile.h"
#include "input/Mouse.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TextLabel.h"
#include "world/ObjectServices.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "ui/WindowLayout.h"

namespace {

// A world picture whose every tile has its own colour pattern, as the file holds it.
std::vector<uint8_t> WorldContent(uint8_t seed, size_t size = tmimap::kNeededBytes) {
    std::vector<uint8_t> c(size, 0);
    for (size_t y = 0; y < tmimap::kWorldSize && y * tmimap::kWorldSize < size; ++y)
        for (size_t x = 0; x < tmimap::kWorldSize && y * tmimap::kWorldSize + x < size; ++x)
            c[y * tmimap::kWorldSize + x] = uint8_t(x * 3 + y * 5 + seed);
    for (size_t k = 0; k < 768 && tmimap::kPictureBytes + k < size; ++k)
        c[tmimap::kPictureBytes + k] = uint8_t(k % 3 == 1 ? 0x80 | (k / 3) : k / 3 + seed);
    return c;
}

// The picture of world `world` of a file holding these bytes, as the window loads it.
bool ReadWorld(const std::vector<uint8_t>& file, int world, tmimap::WorldPicture& p) {
    // A file of its own: the program opens data files by name, never through a link such as
    // /proc/self/fd/N.
    char path[] = "/tmp/tmimapXXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return false;
    for (size_t done = 0; done < file.size();) {
        const ssize_t n = ::write(fd, file.data() + done, file.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    const tmimap::Load r = tmimap::LoadWorld(path, world, p);
    ::unlink(path);
    return r == tmimap::Load::kOk;
}

const tmimap::WorldPicture& Picture() {
    static const tmimap::WorldPicture picture = [] {
        tmimap::WorldPicture p;
        const std::vector<uint8_t> file = MapImageFile::Build({WorldContent(0)}, 0, 1);
        if (!ReadWorld(file, 0, p)) std::abort();
        return p;
    }();
    return picture;
}

uint16_t Colour(const tmimap::WorldPicture& p, int x, int y) {
    const uint8_t k = p.indexes[size_t(y) * tmimap::kWorldSize + size_t(x)];
    return minimap::Rgb565(uint32_t(p.palette[k * 3u]) | uint32_t(p.palette[k * 3u + 1]) << 8 |
                           uint32_t(p.palette[k * 3u + 2]) << 16);
}

// Cells that show the picture, and cells left black, for a player at (px, py).
void ExpectWindow(const uint16_t* cells, int px, int py) {
    int wrong = 0;
    for (int r = 0; r < 96; ++r)
        for (int c = 0; c < 96; ++c) {
            const int x = px - 48 + c, y = py - 48 + r;
            const bool inside = x >= 0 && y >= 0 && x < 3072 && y < 3072;
            wrong += cells[r * 96 + c] != (inside ? Colour(Picture(), x, y) : 0);
        }
    EXPECT_EQ(wrong, 0) << px << "," << py;
}

TEST(OldMapCompose, TheCellsShowTheTilesAroundThePlayerAndBlackBeyondTheWorld) {
    std::vector<uint16_t> cells(96 * 96);
    struct Case {
        int px, py, firstColumn, firstRow, lastColumn;
    };
    for (const Case& c :
         {Case{1500, 1500, 0, 0, 95}, Case{10, 20, 38, 28, 95}, Case{3071, 700, 0, 0, 48}, Case{0, 3071, 48, 0, 95}}) {
        std::fill(cells.begin(), cells.end(), uint16_t{0x5555});
        tmimap::Compose(cells.data(), Picture(), c.px, c.py, {});
        ExpectWindow(cells.data(), c.px, c.py);
        EXPECT_EQ(cells[48 * 96 + 48], Colour(Picture(), c.px, c.py)) << "the player's own cell";
        EXPECT_NE(cells[48 * 96 + c.firstColumn], 0);
        if (c.firstColumn > 0) {
            EXPECT_EQ(cells[48 * 96 + c.firstColumn - 1], 0);
        }
        if (c.firstRow > 0) {
            EXPECT_EQ(cells[(c.firstRow - 1) * 96 + 48], 0);
        }
        if (c.lastColumn < 95) {
            EXPECT_EQ(cells[48 * 96 + c.lastColumn + 1], 0);
        }
    }
}

TEST(OldMapCompose, SquaresCoverTheirFiveByFiveCellsOnlyWellInsideTheMap) {
    std::vector<uint16_t> cells(96 * 96);
    const int px = 1500, py = 1500;
    const std::vector<minimap::ObjectSquare> squares = {{px + 10, py + 5, 0x04DF},
                                                        {px - 48, py, 0xFD29},
                                                        {px + 43, py, 0xFD29},
                                                        {px, py - 48, 0xFD29},
                                                        {px, py + 43, 0xFD29}};
    tmimap::Compose(cells.data(), Picture(), px, py, squares);
    int ring = 0, centre = 0, other = 0;
    for (int r = 0; r < 96; ++r)
        for (int c = 0; c < 96; ++c) {
            const uint16_t v = cells[r * 96 + c];
            const bool inSquare = c >= 58 && c <= 62 && r >= 53 && r <= 57;
            const bool inner = c >= 59 && c <= 61 && r >= 54 && r <= 56;
            if (inSquare) {
                ring += !inner && v == 0x026F;
                centre += inner && v == 0x04DF;
            } else {
                other += v != Colour(Picture(), px - 48 + c, py - 48 + r);
            }
        }
    EXPECT_EQ(ring, 16);
    EXPECT_EQ(centre, 9);
    EXPECT_EQ(other, 0) << "dx or dy of 0 or 91 marks nothing";
}

// Hostile files: each leaves the picture as it was and reports no picture.
TEST(OldMapFile, HostileFilesGiveNoPicture) {
    const std::vector<uint8_t> good = WorldContent(3);
    const std::vector<uint8_t> valid = MapImageFile::Build({good}, 0, 1);
    auto withHeader = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> f = valid;
        for (int k = 0; k < 4; ++k) f[at + k] = uint8_t(value >> (8 * k));
        return f;
    };
    std::vector<uint8_t> garbage = valid;
    for (size_t k = 68 + 2; k < 68 + 400 && k < garbage.size(); ++k) garbage[k] ^= 0x5A;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"a header of 67 bytes", std::vector<uint8_t>(valid.begin(), valid.begin() + 67)},
        {"an offset past the end", withHeader(36, uint32_t(valid.size()) + 1)},
        {"U below 9,437,952", withHeader(0, 9437951)},
        {"U above 32 MiB", withHeader(0, (32u << 20) + 1)},
        {"a stream that fails", garbage},
        {"a stream that inflates short", MapImageFile::Build({WorldContent(3, tmimap::kNeededBytes - 1)}, 9437952, 1)},
        {"a cut stream", std::vector<uint8_t>(valid.begin(), valid.end() - 10)},
        {"an empty file", {}},
    };
    for (const Case& c : cases) {
        tmimap::WorldPicture p;
        p.palette.fill(7);
        EXPECT_FALSE(ReadWorld(c.file, 0, p)) << c.what;
        EXPECT_EQ(p.palette[100], 7) << c.what;
    }
    tmimap::WorldPicture p;
    ASSERT_TRUE(ReadWorld(valid, 0, p));
    EXPECT_TRUE(std::equal(p.indexes.begin(), p.indexes.end(), good.begin()));
    EXPECT_TRUE(std::equal(p.palette.begin(), p.palette.end(), good.begin() + tmimap::kPictureBytes));
    EXPECT_FALSE(ReadWorld(valid, 1, p)) << "a world without a block";
    const std::vector<uint8_t> largest = MapImageFile::Build({good}, 32u << 20, 1);
    EXPECT_TRUE(ReadWorld(largest, 0, p)) << "U of exactly 32 MiB";
}

// A block whose packed size reaches past the end of the file is read as far as the file goes:
// when the stream ends inside the bytes present, they give the picture.
TEST(OldMapFile, ABlockReachingPastTheEndIsReadAsFarAsTheFileGoes) {
    const std::vector<uint8_t> good = WorldContent(4);
    const std::vector<uint8_t> valid = MapImageFile::Build({good}, 0, 1);
    const uint32_t packed = uint32_t(valid.size() - MapImageFile::kHeaderSize);
    auto claiming = [&](uint32_t size, size_t keep) {
        std::vector<uint8_t> f(valid.begin(), valid.begin() + long(keep));
        for (int k = 0; k < 4; ++k) f[4 + k] = uint8_t(size >> (8 * k));
        return f;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool picture;
    };
    const Case cases[] = {
        {"one byte more than the file holds", claiming(packed + 1, valid.size()), true},
        {"the whole file's size again", claiming(uint32_t(valid.size()), valid.size()), true},
        {"the largest size", claiming(0xFFFFFFFFu, valid.size()), true},
        {"the file cut inside the stream", claiming(packed, valid.size() - 10), false},
        {"the file cut at the block's start", claiming(packed, MapImageFile::kHeaderSize), false},
    };
    for (const Case& c : cases) {
        tmimap::WorldPicture p;
        p.palette.fill(7);
        EXPECT_EQ(ReadWorld(c.file, 0, p), c.picture) << c.what;
        EXPECT_EQ(std::equal(p.indexes.begin(), p.indexes.end(), good.begin()), c.picture) << c.what;
        EXPECT_EQ(p.palette[100], c.picture ? good[tmimap::kPictureBytes + 100] : 7) << c.what;
    }
}

class OldMapWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(view_.Ok());
        ResetChatWorld();
        Global::GetInstance().SetViewSize(1024, 768);
        dir_ = std::filesystem::temp_directory_path() / ("oldmap_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        WindowLayout::Instance().UseFile([this] { return (dir_ / "gui.ini").string(); });
        V3_TMIOldDlg::SetPathResolver([this](const std::string&) {
            return std::vector<std::string>{(dir_ / "server.dat").string(), (dir_ / "game.dat").string()};
        });
        std::string json = "{\"en\": {";
        for (int id : {1267, 1268, 1269, 1270, 1277})
            json += "\"" + std::to_string(id) + "\": \"T" + std::to_string(id) + "\", ";
        json += "\"1278\": \"T1278\"}}";
        LocalizedTextTable::Instance().LoadFromText(json, 0);
        // The options the window reads, whatever a suite before left: RADAR off hides it at its
        // next draw.
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetRadar(1);
        o.SetRadarMonsters(0);
        o.SetRadarNpcs(0);
        o.SetRadarRange(0);
        o.SetCustomizableInterfaces(1);
        TakeLogLines();
    }
    void TearDown() override {
        V3_TMIOldDlg& w = V3_TMIOldDlg::GetInstance();
        if (w.IsMoving()) w.EndMove();
        w.Hide();
        V3_TMIOldDlg::SetPathResolver(nullptr);
        // The radar choice back to its defaults: the old radar makes Tab open the large map.
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetRadar(1);
        o.SetRadarOld(0);
        o.SetRadarMonsters(0);
        WindowLayout::Instance().UseFile(nullptr);
        std::filesystem::remove_all(dir_);
        UiTest::TearDown();
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    HeadlessView view_{1024, 768};
    std::filesystem::path dir_;
};

TEST_F(OldMapWindowTest, APictureIsReadOncePerChangeOfWorldAndAFailureIsNotRetried) {
    V3_TMIOldDlg& w = V3_TMIOldDlg::GetInstance();
    w.LoadWorldImage(7);  // a known start
    const uint32_t opens = w.FileOpens();
    w.LoadWorldImage(6);
    EXPECT_EQ(w.FileOpens(), opens) << "no file: nothing opened";
    EXPECT_EQ(w.Picture().palette[30], 0);
    Write("game.dat", MapImageFile::Build({WorldContent(1), WorldContent(2)}, 0, 1));
    w.LoadWorldImage(6);
    EXPECT_EQ(w.FileOpens(), opens) << "the same world is not read again";
    w.LoadWorldImage(0);
    w.LoadWorldImage(0);
    EXPECT_EQ(w.FileOpens(), opens + 1);
    EXPECT_EQ(w.Picture().indexes[5], WorldContent(1)[5]);
    w.LoadWorldImage(1);
    w.LoadWorldImage(1);
    EXPECT_EQ(w.FileOpens(), opens + 2);
    EXPECT_EQ(w.Picture().indexes[5], WorldContent(2)[5]);
    w.LoadWorldImage(9);
    EXPECT_EQ(w.LoadedWorld(), 0) << "a world outside 0..7 is world 0";
    EXPECT_EQ(w.FileOpens(), opens + 3);
    // The server's file comes first, also when it is bad: the picture goes black.
    Write("server.dat", std::vector<uint8_t>(40, 1));
    w.LoadWorldImage(1);
    EXPECT_EQ(w.FileOpens(), opens + 4);
    EXPECT_TRUE(std::all_of(w.Picture().indexes.begin(), w.Picture().indexes.begin() + 10000,
                            [](uint8_t v) { return v == 0; }));
    w.LoadWorldImage(1);
    EXPECT_EQ(w.FileOpens(), opens + 4);
}

TEST_F(OldMapWindowTest, TheWindowShowsAPictureWhoseBlockClaimsMoreThanTheFileHolds) {
    std::vector<uint8_t> file = MapImageFile::Build({WorldContent(1), WorldContent(2)}, 0, 1);
    // World 1's block is the last one: its size claims a kilobyte more than there is.
    const uint32_t packed = LoadLE32(file.data() + 8) + 1024;
    for (int k = 0; k < 4; ++k) file[8 + k] = uint8_t(packed >> (8 * k));
    Write("game.dat", file);
    V3_TMIOldDlg& w = V3_TMIOldDlg::GetInstance();
    w.LoadWorldImage(0);
    w.LoadWorldImage(1);
    EXPECT_EQ(w.LoadedWorld(), 1);
    EXPECT_TRUE(std::equal(w.Picture().indexes.begin(), w.Picture().indexes.end(), WorldContent(2).begin()));
}

// The canvas takes the composed cells except where it shows its colour key; the player's cell
// lies under the marker; the text gives map x, map y and world.
TEST_F(OldMapWindowTest, TheCanvasGetsTheCellsButKeepsItsColourKeyAndTheTextShowsThePlace) {
    Write("game.dat", MapImageFile::Build({WorldContent(0)}, 0, 1));
    V3_TMIOldDlg& w = V3_TMIOldDlg::GetInstance();
    w.LoadWorldImage(5);  // another world, so that world 0 is read at the refresh
    std::vector<uint8_t> image(96 * 96, 1), palette(768, 255);
    palette[255 * 3 + 1] = 0;  // index 255: the colour key
    for (int r = 0; r < 96; ++r)
        for (int c = 0; c < 96; ++c)
            if (r < 3 || (c + r) % 11 == 0) image[size_t(r) * 96 + size_t(c)] = 255;
    CV2Sprite canvas;
    ASSERT_EQ(canvas.LoadSpriteData(image.data(), palette.data(), 96, 96, 1), DD_OK);
    w.MapControl().SetExternalSprite(&canvas);
    VRKPlayer& player = VRKPlayer::Instance();
    VRKPlayer::Set(player.m_x, 1500);
    VRKPlayer::Set(player.m_y, 1500);
    VRKPlayer::Set(player.m_world, 0);
    w.Open();
    w.RefreshMap();
    EXPECT_EQ(w.LoadedWorld(), 0);
    const minimap::LockedPixels pixels(minimap::SpriteSurface(&canvas));
    ASSERT_TRUE(pixels.Ok());
    int wrong = 0, keys = 0;
    for (int r = 0; r < 96; ++r)
        for (int c = 0; c < 96; ++c) {
            const uint16_t v = pixels.Row(r)[c];
            if (image[size_t(r) * 96 + size_t(c)] == 255) {
                ++keys;
                wrong += pixels.Shown(v);
            } else {
                wrong += v != Colour(Picture(), 1452 + c, 1452 + r);
            }
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(keys, 96 * 3);
    const UIRect map = w.MapControl().GetRect(), marker = w.PlayerMarker().GetRect();
    EXPECT_EQ((UIPoint{marker.left - map.left + 2, marker.top - map.top + 1}), (UIPoint{48, 48}))
        << "the marker covers the player's cell";
    ASSERT_NE(w.PositionText().GetLabel(), nullptr);
    EXPECT_EQ(w.PositionText().GetLabel()->GetText(), "1500,1500,0");
    w.MapControl().SetExternalSprite(nullptr);
}

class OldMapQuietServices : public DetachedObjectServices {
public:
    void Send(const VRKPacket&) override {}
    uint32_t Now() override { return 10000; }
};

// The window's draw composes the map again only when the picture, the player's tile or a square
// changed, and writes the canvas only when the cells changed or the canvas no longer holds what
// the last write left; after every frame the canvas is what a fresh draw leaves: the canvas as it
// was, its colour key kept, every other pixel the cells composed anew from the file.
TEST_F(OldMapWindowTest, TheMapIsBuiltAgainOnlyWhenSomethingItShowsChanged) {
    Write("game.dat", MapImageFile::Build({WorldContent(0), WorldContent(9)}, 0, 1));
    tmimap::WorldPicture worlds[2];
    ASSERT_TRUE(ReadWorld(MapImageFile::Build({WorldContent(0), WorldContent(9)}, 0, 1), 0, worlds[0]));
    ASSERT_TRUE(ReadWorld(MapImageFile::Build({WorldContent(0), WorldContent(9)}, 0, 1), 1, worlds[1]));
    std::vector<uint8_t> image(96 * 96, 1), palette(768, 255);
    palette[255 * 3 + 1] = 0;  // index 255: the colour key
    for (int r = 0; r < 96; ++r)
        for (int c = 0; c < 96; ++c)
            if ((c * 7 + r) % 13 == 0) image[size_t(r) * 96 + size_t(c)] = 255;
    CV2Sprite canvas, otherCanvas;
    ASSERT_EQ(canvas.LoadSpriteData(image.data(), palette.data(), 96, 96, 1), DD_OK);
    ASSERT_EQ(otherCanvas.LoadSpriteData(image.data(), palette.data(), 96, 96, 1), DD_OK);
    CV2Sprite* shown = &canvas;

    OldMapQuietServices services;
    VisualObjectList& list = VisualObjectList::Instance();
    list.SetServices(&services);
    list.SetSkinCatalogue(nullptr);
    list.SetOwnId(1);
    list.SetCentre(1000, 1000);
    list.SetViewRange(60, 60);
    list.SetObjectRange(59, 59);
    auto spawn = [&](uint32_t id, int x, int y, uint8_t kindCode) {
        ObjectSpawn o;
        o.id = id;
        o.type = 12000;
        o.kindCode = kindCode;
        o.x = x;
        o.y = y;
        ASSERT_TRUE(list.AddObject(o));
    };
    spawn(10, 1010, 1004, 1);  // an NPC
    VRKPlayer& player = VRKPlayer::Instance();
    VRKPlayer::Set(player.m_x, 1000);
    VRKPlayer::Set(player.m_y, 1000);
    VRKPlayer::Set(player.m_world, 0);
    V3_TMIOldDlg& w = V3_TMIOldDlg::GetInstance();
    w.MapControl().SetExternalSprite(&canvas);
    w.LoadWorldImage(5);  // another world, so that world 0 is read at the first frame
    w.Open();

    auto pixelsOf = [](CV2Sprite& sprite) {
        std::vector<uint16_t> out;
        const minimap::LockedPixels pixels(minimap::SpriteSurface(&sprite));
        for (int r = 0; r < pixels.Height(); ++r) out.insert(out.end(), pixels.Row(r), pixels.Row(r) + pixels.Width());
        return out;
    };
    auto freshDraw = [&](const std::vector<uint16_t>& before, CV2Sprite& sprite) {
        const int px = VRKPlayer::Get(player.m_x), py = VRKPlayer::Get(player.m_y);
        std::vector<minimap::ObjectSquare> squares;
        minimap::GatherObjectSquares(squares);
        std::vector<uint16_t> cells(96 * 96);
        tmimap::Compose(cells.data(), worlds[VRKPlayer::Get(player.m_world)], px, py, squares);
        const minimap::LockedPixels pixels(minimap::SpriteSurface(&sprite));
        std::vector<uint16_t> out = before;
        for (size_t k = 0; k < out.size(); ++k)
            if (pixels.Shown(out[k])) out[k] = cells[k];
        return out;
    };
    auto drawOver = [](CV2Sprite& sprite) {
        const minimap::LockedPixels pixels(minimap::SpriteSurface(&sprite));
        for (int c = 0; c < 40; ++c) pixels.Row(30)[c] = 0x1234;
    };
    auto changeKey = [](CV2Sprite& sprite) {
        DDCOLORKEY key{0x1234, 0x1234};
        minimap::SpriteSurface(&sprite)->SetColorKey(DDCKEY_SRCBLT, &key);
    };

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool composed, written;
    };
    const Case cases[] = {
        {"the first frame", [] {}, true, true},
        {"nothing", [] {}, false, false},
        {"the window moves", [&] { w.MoveTo(200, 100); }, false, false},
        {"the player steps east", [&] { VRKPlayer::Set(player.m_x, 1001); }, true, true},
        {"the player steps south", [&] { VRKPlayer::Set(player.m_y, 1001); }, true, true},
        {"a monster comes into view", [&] { spawn(11, 990, 1020, 0); }, true, true},
        {"the monster moves", [&] { list.RemoveObject(11), spawn(11, 991, 1020, 0); }, true, true},
        {"the NPC becomes a monster", [&] { list.RemoveObject(10), spawn(10, 1010, 1004, 0); }, true, true},
        {"a monster leaves", [&] { list.RemoveObject(11); }, true, true},
        {"a filter hides the squares", [&] { CharacterOptions::Instance().SetRadarMonsters(1); }, true, true},
        {"the player changes world", [&] { VRKPlayer::Set(player.m_world, 1); }, true, true},
        {"the canvas is drawn over", [&] { drawOver(*shown); }, false, true},
        {"the canvas is another", [&] { w.MapControl().SetExternalSprite(shown = &otherCanvas); }, false, true},
        {"the canvas's colour key changes", [&] { changeKey(*shown); }, false, true},
        {"nothing again", [] {}, false, false},
    };
    for (const Case& c : cases) {
        c.apply();
        const std::vector<uint16_t> before = pixelsOf(*shown);
        const std::vector<uint16_t> expected = freshDraw(before, *shown);
        const uint32_t compositions = w.Compositions(), writes = w.CanvasWrites();
        w.Draw(nullptr);
        EXPECT_EQ(w.Compositions() - compositions, c.composed ? 1u : 0u) << c.change;
        EXPECT_EQ(w.CanvasWrites() - writes, c.written ? 1u : 0u) << c.change;
        EXPECT_TRUE(pixelsOf(*shown) == expected) << c.change;
        ASSERT_NE(w.PositionText().GetLabel(), nullptr);
        EXPECT_EQ(w.PositionText().GetLabel()->GetText(), std::to_string(VRKPlayer::Get(player.m_x)) + "," +
                                                              std::to_string(VRKPlayer::Get(player.m_y)) + "," +
                                                              std::to_string(VRKPlayer::Get(player.m_world)))
            << c.change;
    }
    CharacterOptions::Instance().SetRadarMonsters(0);
    w.MapControl().SetExternalSprite(nullptr);
    list.RemoveAll();
    list.SetServices(nullptr);
}

TEST_F(OldMapWindowTest, FiltersOnlyWhileShownAndTheRangeNeedsALargeView) {
    V3_TMIOldDlg& w = V3_TMIOldDlg::GetInstance();
    w.Hide();
    w.ToggleNpcs(true);
    EXPECT_FALSE(CharacterOptions::Instance().GetRadarNpcs());
    EXPECT_TRUE(TakeLogLines().empty());
    w.Open();
    const uint32_t rebuilds = V3OptionsDlg::GetInstance().RebuildCount();
    w.ToggleNpcs(true);
    EXPECT_TRUE(CharacterOptions::Instance().GetRadarNpcs());
    EXPECT_FALSE(w.NpcButton().IsChecked());
    EXPECT_EQ(V3OptionsDlg::GetInstance().RebuildCount(), rebuilds + 1);
    Global::GetInstance().SetViewSize(1280, 720);
    w.ToggleAttackRange(true);
    EXPECT_FALSE(CharacterOptions::Instance().GetRadarRange());
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"T1269 : on", 0xDCFF}, {"T1278", 0xDCFF}}));
    w.ToggleNpcs(false);
    EXPECT_TRUE(w.NpcButton().IsChecked());
    TakeLogLines();
}

TEST_F(OldMapWindowTest, MovesStayInsideTheViewAndAreStoredAtTheRelease) {
    V3_TMIOldDlg& w = V3_TMIOldDlg::GetInstance();
    WindowLayout::Instance().SetRadarOldPos(300, 300);
    w.Open();
    struct Case {
        int toX, toY;
        UIPoint stored;
    };
    for (const Case& c : {Case{5000, 5000, {876, 616}}, Case{-5000, -5000, {0, 0}}, Case{150, 130, {50, 30}}}) {
        Mouse::SetPosition(100, 100);
        w.BeginMove({100, 100});
        ASSERT_TRUE(w.IsMoving());
        Mouse::SetPosition(c.toX, c.toY);
        w.EndMove();
        EXPECT_EQ(w.StoredPosition(), c.stored);
        EXPECT_EQ(w.GetRect(), UIRect(c.stored.x, c.stored.y, c.stored.x + 148, c.stored.y + 152));
        EXPECT_EQ(WindowLayout::Instance().GetRadarOldX(), c.stored.x);
    }
    CharacterOptions::Instance().SetCustomizableInterfaces(0);
    w.BeginMove({10, 10});
    EXPECT_FALSE(w.IsMoving());
}

TEST_F(OldMapWindowTest, RadarAndRadarOldChooseTheMapWindowShown) {
    struct Case {
        bool radar, radarOld, oldShown, radarShown;
    };
    CharacterOptions& o = CharacterOptions::Instance();
    for (const Case& c : {Case{false, true, false, false}, Case{false, false, false, false},
                          Case{true, true, true, false}, Case{true, false, false, true}}) {
        o.SetRadar(c.radar);
        o.SetRadarOld(c.radarOld);
        options::ApplyRadarChoice();
        EXPECT_EQ(V3_TMIOldDlg::GetInstance().IsVisible(), c.oldShown) << c.radar << c.radarOld;
        EXPECT_EQ(V3_Radar::GetInstance().IsVisible(), c.radarShown) << c.radar << c.radarOld;
    }
    // Shown with RADAR off, the old map window hides itself at its next draw.
    o.SetRadarOld(1);
    options::ApplyRadarChoice();
    o.SetRadar(0);
    V3_TMIOldDlg::GetInstance().Draw(nullptr);
    EXPECT_FALSE(V3_TMIOldDlg::GetInstance().IsVisible());
    o.SetRadar(1);
    V3_Radar::GetInstance().Hide();
}

}  // namespace
