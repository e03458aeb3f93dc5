#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/MapImageFile.h"
#include "core/UserSettings.h"
#include "core/WorldMapCache.h"
#include "tests/DebugLogCapture.h"
#include "tests/core/WorldDataFixtures.h"

namespace {

TEST(GlobalView, SetViewSizeTable) {
    const struct {
        int w, h;
        int viewW, viewH, cellsX, cellsY;
        int16_t halfX, halfY;
        bool large;
    } cases[] = {
        {1600, 800, 1600, 800, 50, 50, 25, 25, true},
        {1615, 815, 1600, 800, 50, 50, 25, 25, true},   // cut down to whole cells
        {1599, 800, 1568, 800, 49, 50, 25, 25, false},  // odd cell count rounds up
        {1312, 656, 1312, 656, 41, 41, 21, 21, false},  // 41 cells -> 21
        {1920, 1080, 1920, 1072, 60, 67, 30, 34, true},
        {31, 15, 0, 0, 0, 0, 0, 0, false},
        {33, 17, 32, 16, 1, 1, 1, 1, false},
        {0, 0, 0, 0, 0, 0, 0, 0, false},
        {-40, -1, 0, 0, 0, 0, 0, 0, false},
    };
    Global g;
    for (const auto& c : cases) {
        g.SetViewSize(c.w, c.h);
        EXPECT_EQ(g.GetViewWidth(), c.viewW) << c.w;
        EXPECT_EQ(g.GetViewHeight(), c.viewH) << c.h;
        EXPECT_EQ(g.GetViewCellsX(), c.cellsX) << c.w;
        EXPECT_EQ(g.GetViewCellsY(), c.cellsY) << c.h;
        EXPECT_EQ(g.GetHalfViewTilesX(), c.halfX) << c.w;
        EXPECT_EQ(g.GetHalfViewCellsY(), c.halfY) << c.h;
        EXPECT_EQ(g.IsLargeView(), c.large) << c.w << "x" << c.h;
        EXPECT_EQ(g.GetHalfViewWidth(), c.viewW / 2);
    }
    g.SetViewSize(1615, 815);
    EXPECT_EQ(g.GetClientWidth(), 1615);
    EXPECT_EQ(g.GetHalfClientWidth(), 807);
    EXPECT_EQ(g.GetHalfClientHeight(), 407);
}

TEST(GlobalValues, BitForIndexAndDefaults) {
    const struct {
        int n;
        uint32_t bit;
    } cases[] = {{0, 1}, {1, 2}, {5, 32}, {31, 0x80000000u}, {32, 1}, {-1, 1}, {1000, 1}};
    for (const auto& c : cases) EXPECT_EQ(Global::BitForIndex(c.n), c.bit) << c.n;
    Global g;
    EXPECT_EQ(g.GetInterfaceAlpha(), 200);
    EXPECT_EQ(g.GetGmLabelColour(), 0x009DDFu);
    g.OnAppFocusLost();
    EXPECT_EQ(g.hasFocus.load(), 0);
    g.OnAppFocus();
    EXPECT_EQ(g.hasFocus.load(), 1);
}

TEST(GlobalItemInfo, ClearKeepsIdFlagAndFigures) {
    Global g;
    g.Lock();
    ItemInfoData& info = g.GetItemInfo();
    info.valid = true;
    info.name = "Sword";
    info.damageMax = 12;
    info.requirement3 = 4;
    info.bonuses.push_back({3, 0, 5});
    g.Unlock();
    g.SetItemInfoId(0xDEADBEEF);
    g.SetItemInfoFlag(1);
    g.ClearItemInfo();
    g.Lock();
    EXPECT_FALSE(info.valid);
    EXPECT_TRUE(info.name.empty());
    EXPECT_TRUE(info.bonuses.empty());
    EXPECT_EQ(info.objectId, 0xDEADBEEFu);
    EXPECT_EQ(info.askedFromList, 1);
    EXPECT_EQ(info.damageMax, 12);
    EXPECT_TRUE(info.HasInformation());  // the figures are still there
    g.Unlock();
}

TEST(GlobalItemInfo, BonusesDescendWithLaterEqualKindsFirst) {
    ItemInfoData info;
    const ItemInfoBonus in[] = {{3, 0, 100}, {1, 0, 200}, {3, 0, 300}, {-1, 0, 400}, {-128, 0, 500}, {127, 0, 600}};
    for (const auto& b : in) info.InsertBonus(b);
    std::vector<int32_t> values;
    for (const auto& b : info.bonuses) values.push_back(b.value);
    EXPECT_EQ(values, (std::vector<int32_t>{600, 300, 100, 200, 400, 500}));
    ItemInfoData empty;
    empty.plainRequirement = 9;  // not counted
    EXPECT_FALSE(empty.HasInformation());
}

TEST(GlobalAreaLinks, WorldsOutsideRangeCountAsZero) {
    Global g;
    g.SetAreaLinks(3, {{10, 20, 3, 0, 0, 0}});
    g.SetAreaLinks(9, {{1, 2, 0, 0, 0, 0}, {3, 4, 0, 0, 0, 0}});
    EXPECT_EQ(g.GetAreaLinks(3).size(), 1u);
    EXPECT_EQ(g.GetAreaLinks(0).size(), 2u);
    EXPECT_EQ(g.GetAreaLinks(-1).size(), 2u);
    g.SetAreaLinks(3, {});
    EXPECT_TRUE(g.GetAreaLinks(3).empty());
    g.ClearAreaLinks();
    EXPECT_TRUE(g.GetAreaLinks(0).empty());
}

// Zone fixture: world 2 is zone 5 left of x = 1536 and zone 7 from there; world 4 is all zone 0.
std::vector<uint8_t> ZoneWorld(uint8_t left, uint8_t right) {
    std::vector<uint8_t> cells(Global::kZoneMapSize, left);
    for (size_t y = 0; y < 3072; ++y) std::memset(cells.data() + y * 3072 + 1536, right, 1536);
    return cells;
}

class GlobalZones : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::vector<uint8_t>> worlds(8);
        worlds[2] = ZoneWorld(5, 7);
        worlds[4] = ZoneWorld(0, 0);
        auto file = MapImageFile::Build(worlds, 0, 1);
        // World 3: a block that is not a zlib stream.
        const uint32_t junkOffset = static_cast<uint32_t>(file.size());
        for (int i = 0; i < 64; ++i) file.push_back(static_cast<uint8_t>(i * 37));
        std::memcpy(file.data() + 4 + 4 * 3, "\x40\0\0\0", 4);
        std::memcpy(file.data() + 36 + 4 * 3, &junkOffset, 4);
        ASSERT_TRUE(WriteFileBytes(dir_.File("Zone_Map.dat"), file));
        const std::string names =
            "# world;index;name\r\n2;5;Old Harbour\r\n2;7;Greywood\n\nbad line\n9;1;Nowhere\n4;0;Plains\n2;300;Too "
            "big\n";
        ASSERT_TRUE(WriteFileBytes(dir_.File("ZoneMapInfo.zfn"), std::vector<uint8_t>(names.begin(), names.end())));
        const std::string folder = dir_.Path();
        g_.SetDataPathResolver([folder](const std::string& name) {
            return std::vector<std::string>{folder + "/server/" + name, folder + "/" + name};
        });
    }
    ScratchDir dir_;
    Global g_;
};

TEST_F(GlobalZones, ChangesAreReportedOnceAndNamed) {
    ASSERT_TRUE(g_.LoadZoneNames());
    EXPECT_EQ(g_.GetZoneName(2, 5), "Old Harbour");
    EXPECT_EQ(g_.GetZoneName(4, 0), "Plains");
    EXPECT_EQ(g_.GetZoneName(2, 44), "");
    EXPECT_EQ(g_.TakeZoneChange(), -1);

    g_.LoadZoneMap(2);
    ASSERT_TRUE(g_.HasZoneMap());
    g_.SetZonePosition(100, 100);
    EXPECT_EQ(g_.TakeZoneChange(), 5);
    EXPECT_EQ(g_.TakeZoneChange(), -1);
    EXPECT_EQ(g_.GetCurrentZoneName(), "Old Harbour");
    g_.TrackZone(1535, 3071);  // same zone
    EXPECT_EQ(g_.TakeZoneChange(), -1);
    g_.TrackZone(1536, 0);
    EXPECT_EQ(g_.TakeZoneChange(), 7);
    EXPECT_EQ(g_.GetCurrentZoneName(), "Greywood");
    g_.TrackZone(3072, 3072);  // outside the map: no zone, no change
    g_.TrackZone(-1, 5);
    EXPECT_EQ(g_.TakeZoneChange(), -1);
    EXPECT_EQ(g_.GetCurrentZone(), 7);

    // Same world again: nothing reloaded, the current zone stays.
    g_.LoadZoneMap(2);
    g_.SetZonePosition(2000, 5);
    EXPECT_EQ(g_.TakeZoneChange(), -1);

    // A new world reports its zone even when the index is the same as before.
    g_.LoadZoneMap(4);
    g_.SetZonePosition(0, 0);
    EXPECT_EQ(g_.TakeZoneChange(), 0);
    EXPECT_EQ(g_.GetCurrentZoneName(), "Plains");
}

TEST_F(GlobalZones, CorruptOrMissingBlocksGiveNoZonesAndALogLine) {
    DebugLogCapture log;
    g_.LoadZoneMap(3);  // junk block
    EXPECT_FALSE(g_.HasZoneMap());
    EXPECT_EQ(g_.GetZoneMapWorld(), 3);
    EXPECT_TRUE(log.Contains("world 3: corrupt block"));
    g_.SetZonePosition(10, 10);
    EXPECT_EQ(g_.TakeZoneChange(), -1);
    EXPECT_EQ(g_.GetZoneAt(10, 10), -1);
    g_.LoadZoneMap(6);  // no block at all
    EXPECT_FALSE(g_.HasZoneMap());
    EXPECT_TRUE(log.Contains("world 6: bad header"));
    g_.LoadZoneMap(42);  // taken as world 0, which has no block either
    EXPECT_EQ(g_.GetZoneMapWorld(), 0);
}

TEST(GlobalDataPaths, ServerFolderFirstThenGameFiles) {
    ScratchDir dir;
    UserSettings::Environment env;
    env.installFolder = dir.File("install");
    env.dataHome = dir.File("data");
    env.home = dir.Path();
    std::filesystem::create_directories(env.installFolder);
    UserSettings settings(env);
    EXPECT_EQ(Global::ServerThenGameFiles(settings, "RT_Map.dat"),
              (std::vector<std::string>{env.installFolder + "/Game Files/RT_Map.dat"}));
    settings.SetServerName("Main");
    EXPECT_EQ(Global::ServerThenGameFiles(settings, "RT_Map.dat"),
              (std::vector<std::string>{env.installFolder + "/Server Files/Main/RT_Map.dat",
                                        env.installFolder + "/Game Files/RT_Map.dat"}));
    settings.SetServerName("../evil");
    EXPECT_EQ(Global::ServerThenGameFiles(settings, "Zone_Map.dat"),
              (std::vector<std::string>{env.installFolder + "/Game Files/Zone_Map.dat"}));
}

TEST(GlobalZoneNames, ParseSkipsWhatIsNotAZoneLine) {
    Global g;
    EXPECT_EQ(g.ParseZoneNames("0;1;A\n1;255;B;with;semicolons\n8;1;X\n1;-1;Y\n;;\n1;2\n0;01;Lead\n"), 3u);
    EXPECT_EQ(g.GetZoneName(1, 255), "B;with;semicolons");
    EXPECT_EQ(g.GetZoneName(0, 1), "Lead");  // a later line replaces an earlier one
    EXPECT_FALSE(g.LoadZoneNames());         // no resolver: nothing found
}

// The container's bytes read from a file, as the program reads it.
MapImageFile::Result LoadFromFile(const std::vector<uint8_t>& file, int world, size_t need, std::vector<uint8_t>& out) {
    // A file of its own: the program opens game files by name and never through a link (such as
    // /proc/self/fd/N).
    char path[] = "/tmp/mapimageXXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return MapImageFile::Result::OpenFailed;
    for (size_t done = 0; done < file.size();) {
        const ssize_t n = ::write(fd, file.data() + done, file.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    const MapImageFile::Result r = MapImageFile::LoadWorld(path, world, need, out);
    ::unlink(path);
    return r;
}

TEST(MapImageFileHeader, EveryHeaderFieldIsChecked) {
    const size_t need = 1000;
    std::vector<std::vector<uint8_t>> worlds(8);
    worlds[1] = std::vector<uint8_t>(need + 24, 9);
    const auto good = MapImageFile::Build(worlds);
    std::vector<uint8_t> out;
    ASSERT_EQ(LoadFromFile(good, 1, need, out), MapImageFile::Result::Ok);
    EXPECT_EQ(out.size(), need);
    EXPECT_EQ(out[need - 1], 9);

    auto patched = [&](size_t at, uint32_t v) {
        auto f = good;
        std::memcpy(f.data() + at, &v, 4);
        return f;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        int world;
        MapImageFile::Result expect;
    } cases[] = {
        {"oversized U", patched(0, 0xFFFFFFFFu), 1, MapImageFile::Result::BadHeader},
        {"U above the cap", patched(0, static_cast<uint32_t>(MapImageFile::kMaxUnpackedSize + 1)), 1,
         MapImageFile::Result::BadHeader},
        {"U below the needed size", patched(0, need - 1), 1, MapImageFile::Result::BadHeader},
        {"U below the content", patched(0, need + 1), 1, MapImageFile::Result::BadBlock},
        {"packed size past the end", patched(4 + 4, 0xFFFFFFF0u), 1, MapImageFile::Result::BadHeader},
        {"offset wraps in 32 bits", patched(36 + 4, 0xFFFFFFFFu), 1, MapImageFile::Result::BadHeader},
        {"offset inside the header", patched(36 + 4, 10), 1, MapImageFile::Result::BadHeader},
        {"packed size cut short", patched(4 + 4, 8), 1, MapImageFile::Result::BadBlock},
        {"world without a block", good, 0, MapImageFile::Result::BadHeader},
        {"world 8", good, 8, MapImageFile::Result::BadHeader},
        {"world -1", good, -1, MapImageFile::Result::BadHeader},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 67), 1, MapImageFile::Result::BadHeader},
    };
    for (const auto& c : cases) {
        out.assign(3, 1);
        EXPECT_EQ(LoadFromFile(c.file, c.world, need, out), c.expect) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
    // Content shorter than needed.
    worlds[1].resize(need - 1);
    const auto small = MapImageFile::Build(worlds, need);
    EXPECT_EQ(LoadFromFile(small, 1, need, out), MapImageFile::Result::BadBlock);
    // A flipped byte inside the stream fails the checksum.
    worlds[1] = std::vector<uint8_t>(need, 3);
    auto flipped = MapImageFile::Build(worlds, 0, 0);  // stored blocks: the flip hits the data
    flipped[flipped.size() - 10] ^= 0xFF;
    EXPECT_EQ(LoadFromFile(flipped, 1, need, out), MapImageFile::Result::BadBlock);
}

// RT_Map fixture: zero-filled pictures (they compress to almost nothing) with a marked pixel.
class WorldMapCacheTest : public ::testing::Test {
protected:
    std::vector<uint8_t> World(uint8_t mark) {
        std::vector<uint8_t> w(WorldMapPicture::kPixelCount + WorldMapPicture::kPaletteSize, 0);
        w[size_t(3071) * 6144 + 6143] = mark;
        w[WorldMapPicture::kPixelCount + 3] = 0xAA;  // palette entry 1, red
        return w;
    }
    void UseFolder() {
        const std::string folder = dir_.Path();
        cache_.SetPathResolver([folder](const std::string& name) {
            return std::vector<std::string>{folder + "/server/" + name, folder + "/" + name};
        });
    }
    ScratchDir dir_;
    WorldMapCache cache_;
};

TEST_F(WorldMapCacheTest, GoodWorldCorruptWorldAndOversizedHeader) {
    std::vector<std::vector<uint8_t>> worlds(8);
    worlds[0] = World(7);
    worlds[5] = World(9);
    auto file = MapImageFile::Build(worlds, 0, 1);
    // World 5's block corrupted in its middle.
    uint32_t off5;
    std::memcpy(&off5, file.data() + 36 + 4 * 5, 4);
    file[off5 + 20] ^= 0x55;
    ASSERT_TRUE(WriteFileBytes(dir_.File("RT_Map.dat"), file));
    UseFolder();
    DebugLogCapture log;

    const WorldMapPicture& w0 = cache_.Get(0);
    ASSERT_TRUE(w0.HasPicture());
    EXPECT_EQ(w0.IndexAt(6143, 3071), 7);
    EXPECT_EQ(w0.IndexAt(6144, 0), 0);
    EXPECT_EQ(w0.palette[3], 0xAA);
    EXPECT_EQ(&cache_.Get(0), &w0);  // kept

    const WorldMapPicture& w5 = cache_.Get(5);
    EXPECT_FALSE(w5.HasPicture());
    EXPECT_EQ(w5.palette[3], 0);
    EXPECT_TRUE(log.Contains("world 5: corrupt block"));
    // The failure sticks even if the file is repaired.
    ASSERT_TRUE(WriteFileBytes(dir_.File("RT_Map.dat"), MapImageFile::Build(worlds, 0, 1)));
    EXPECT_FALSE(cache_.Get(5).HasPicture());
    EXPECT_FALSE(cache_.Get(8).HasPicture());
    EXPECT_FALSE(cache_.Get(-1).HasPicture());

    // Oversized U in a file found first (server folder): refused, no attempt to allocate it.
    ASSERT_TRUE(std::filesystem::create_directories(dir_.File("server")));
    auto big = MapImageFile::Build(worlds, 0, 1);
    const uint32_t huge = 0xFFFFFF00u;
    std::memcpy(big.data(), &huge, 4);
    ASSERT_TRUE(WriteFileBytes(dir_.File("server/RT_Map.dat"), big));
    EXPECT_FALSE(cache_.Get(1).HasPicture());
    EXPECT_TRUE(log.Contains("world 1: bad header"));
}

TEST_F(WorldMapCacheTest, MissingFileGivesNoPictureAndConcurrentCallersShareOneLoad) {
    UseFolder();
    const WorldMapPicture* seen[4] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { seen[i] = &cache_.Get(2); });
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_FALSE(seen[0]->HasPicture());
    EXPECT_TRUE(cache_.IsLoaded(2));
    EXPECT_FALSE(cache_.IsLoaded(3));
}

// A BMP written field by field.
std::vector<uint8_t> Bmp(int32_t w, int32_t h, uint16_t bits, uint32_t colours, size_t pixelBytes,
                         const char* magic = "BM") {
    std::vector<uint8_t> b;
    PutBytes(b, magic, 2);
    const uint32_t table = bits <= 8 ? (colours ? colours : (1u << bits)) * 4 : colours * 4;
    PutU32(b, static_cast<uint32_t>(14 + 40 + table + pixelBytes));
    PutU32(b, 0);
    PutU32(b, 14 + 40 + table);
    PutU32(b, 40);
    PutU32(b, static_cast<uint32_t>(w));
    PutU32(b, static_cast<uint32_t>(h));
    PutU16(b, 1);
    PutU16(b, bits);
    PutU32(b, 0);
    PutU32(b, static_cast<uint32_t>(pixelBytes));
    PutU32(b, 2835);
    PutU32(b, 2835);
    PutU32(b, colours);
    PutU32(b, 0);
    for (uint32_t i = 0; i < table / 4; ++i) {
        const uint8_t bgrx[4] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 2), 0};
        PutBytes(b, bgrx, 4);
    }
    for (size_t i = 0; i < pixelBytes; ++i) b.push_back(static_cast<uint8_t>(i));
    return b;
}

TEST(GlobalHelpBitmap, SizesAreCheckedAgainstTheFile) {
    ScratchDir dir;
    HelpBitmap out;
    ASSERT_TRUE(WriteFileBytes(dir.File("p8.bmp"), Bmp(3, 2, 8, 0, 8)));  // rows of 4 bytes
    ASSERT_EQ(Global::LoadHelpBitmap(dir.File("p8.bmp"), out), Global::kOk);
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    EXPECT_EQ(out.bitCount, 8);
    ASSERT_EQ(out.palette.size(), 768u);
    EXPECT_EQ(out.palette[3 * 10 + 0], 12);  // red from the third byte of entry 10
    EXPECT_EQ(out.palette[3 * 10 + 2], 10);  // blue from the first
    EXPECT_EQ(out.pixels.size(), 8u);

    ASSERT_TRUE(WriteFileBytes(dir.File("p24.bmp"), Bmp(2, 2, 24, 0, 16)));
    ASSERT_EQ(Global::LoadHelpBitmap(dir.File("p24.bmp"), out), Global::kOk);
    EXPECT_TRUE(out.palette.empty());
    EXPECT_EQ(out.pixels.size(), 16u);

    const HelpBitmap before = out;
    auto cut = [](std::vector<uint8_t> v, size_t n) {
        v.resize(n);
        return v;
    };
    EXPECT_EQ(Global::LoadHelpBitmap(dir.File("missing.bmp"), out), Global::kErrorPointer);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {"not BM", Bmp(2, 2, 24, 0, 16, "XX")},
        {"shorter than 14 bytes", {'B', 'M', 0}},
        {"info header cut", cut(Bmp(2, 2, 24, 0, 16), 30)},
        {"pixels cut", Bmp(2, 2, 24, 0, 15)},
        {"colour table cut", cut(Bmp(2, 2, 8, 0, 0), 60)},
        {"width x height overflows", Bmp(0x7FFFFFFF, 0x7FFFFFFF, 32, 0, 16)},
        {"zero width", Bmp(0, 2, 24, 0, 16)},
        {"negative height", Bmp(2, -2, 24, 0, 16)},
        {"bit count 7", Bmp(2, 2, 7, 0, 16)},
        {"too many colours", Bmp(2, 2, 24, 100000, 16)},
    };
    for (const auto& c : bad) {
        ASSERT_TRUE(WriteFileBytes(dir.File("bad.bmp"), c.bytes));
        EXPECT_EQ(Global::LoadHelpBitmap(dir.File("bad.bmp"), out), Global::kErrorFail) << c.what;
        EXPECT_EQ(out.pixels, before.pixels) << c.what;
    }
}

// An 8-bit 3 x 2 BMP whose info header is `infoSize` bytes (40; 108 and 124 for the later header
// versions) and whose pixels start `gap` bytes after the colour table, where the file header's
// pixel offset (`offsetDelta` added to the true one) says.
std::vector<uint8_t> BmpWithHeader(uint32_t infoSize, uint32_t gap, int32_t offsetDelta = 0) {
    constexpr uint32_t kColours = 4, kPixelBytes = 8;
    const uint32_t offset = 14 + infoSize + kColours * 4 + gap;
    std::vector<uint8_t> b;
    PutBytes(b, "BM", 2);
    PutU32(b, offset + kPixelBytes);
    PutU32(b, 0);
    PutU32(b, static_cast<uint32_t>(static_cast<int32_t>(offset) + offsetDelta));
    PutU32(b, infoSize);
    PutU32(b, 3);
    PutU32(b, 2);
    PutU16(b, 1);
    PutU16(b, 8);
    PutU32(b, 0);
    PutU32(b, kPixelBytes);
    PutU32(b, 2835);
    PutU32(b, 2835);
    PutU32(b, kColours);
    PutU32(b, 0);
    b.resize(14 + infoSize, 0x5A);  // the later versions' masks, colour space and profile fields
    for (uint32_t i = 0; i < kColours; ++i) {
        const uint8_t bgrx[4] = {static_cast<uint8_t>(i * 10), static_cast<uint8_t>(i * 10 + 1),
                                 static_cast<uint8_t>(i * 10 + 2), 0};
        PutBytes(b, bgrx, 4);
    }
    b.resize(b.size() + gap, 0xEE);
    for (uint32_t i = 0; i < kPixelBytes; ++i) b.push_back(static_cast<uint8_t>(100 + i));
    return b;
}

TEST(GlobalHelpBitmap, TheColourTableFollowsTheHeaderAndThePixelsStartAtTheirOffset) {
    ScratchDir dir;
    const std::vector<uint8_t> pixels = {100, 101, 102, 103, 104, 105, 106, 107};
    for (const uint32_t infoSize : {40u, 108u, 124u}) {
        for (const uint32_t gap : {0u, 2u, 64u}) {
            SCOPED_TRACE("header " + std::to_string(infoSize) + ", gap " + std::to_string(gap));
            ASSERT_TRUE(WriteFileBytes(dir.File("v.bmp"), BmpWithHeader(infoSize, gap)));
            HelpBitmap out;
            ASSERT_EQ(Global::LoadHelpBitmap(dir.File("v.bmp"), out), Global::kOk);
            ASSERT_EQ(out.palette.size(), 768u);
            EXPECT_EQ(out.palette[3 * 2 + 0], 22);  // red: the third byte of entry 2
            EXPECT_EQ(out.palette[3 * 2 + 2], 20);  // blue: the first
            EXPECT_EQ(out.pixels, pixels);
        }
    }
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {"header smaller than the 40-byte form", BmpWithHeader(12, 0)},
        {"header larger than the file",
         [] {
             std::vector<uint8_t> v = BmpWithHeader(124, 0);
             v[14] = 0xFF;
             v[15] = 0xFF;
             return v;
         }()},
        {"pixels starting inside the colour table", BmpWithHeader(40, 0, -4)},
        {"pixels starting past the end", BmpWithHeader(40, 0, 4)},
    };
    for (const auto& c : bad) {
        ASSERT_TRUE(WriteFileBytes(dir.File("bad.bmp"), c.bytes));
        HelpBitmap out;
        EXPECT_EQ(Global::LoadHelpBitmap(dir.File("bad.bmp"), out), Global::kErrorFail) << c.what;
    }
}

}  // namespace
