// The operator's map index, map images and draw patterns: files made the way the operators make
// them (blocks packed with compress()), the lookups the panel does, damaged files that must be
// refused without reading or writing past a buffer, and where the files are found.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "Interface/gm/GmListFiles.h"
#include "core/BinaryFile.h"

namespace {

std::vector<uint8_t> Packed(const std::vector<uint8_t>& raw) {
    uLongf n = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(n);
    EXPECT_EQ(compress(out.data(), &n, raw.data(), uLong(raw.size())), Z_OK);
    out.resize(n);
    return out;
}

// Pixels whose top row is all `top` and the rest `rest`; a grey palette.
struct Image {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(gmfiles::kPixelBytes, 0),
                         palette = std::vector<uint8_t>(gmfiles::kPaletteBytes, 0);
    Image(uint8_t top, uint8_t rest) {
        std::fill(pixels.begin(), pixels.end(), rest);
        std::fill(pixels.begin(), pixels.begin() + gmfiles::kMapWidth, top);
        for (size_t i = 0; i < gmfiles::kPaletteBytes; ++i) palette[i] = uint8_t(i / 3);
    }
};

GmDrawPattern Pattern(const std::string& name) {
    GmDrawPattern p;
    std::memcpy(p.name, name.data(),
                name.size() < gmfiles::kPatternNameBytes ? name.size() : gmfiles::kPatternNameBytes);
    return p;
}

TEST(GmMapIndex, NamesAndOffsetsComeFromTheirSlotsAndWorldsAreFoundIgnoringCase) {
    const auto file = gmfiles::BuildMapIndex({{"GMMap00", 10}, {"gmmap03", 500}, {"GMMap03", 900}, {"Other", 7}}, 4);
    std::vector<GmMapIndexEntry> index;
    ASSERT_TRUE(gmfiles::ParseMapIndex(file.data(), file.size(), index));
    ASSERT_EQ(index.size(), 4u);
    EXPECT_STREQ(index[1].name, "gmmap03");
    EXPECT_EQ(index[1].offset, 500u);
    struct Case {
        int world, entry;
    } cases[] = {{0, 0}, {3, 1}, {1, -1}, {7, -1}};
    for (const Case& c : cases) EXPECT_EQ(gmfiles::FindWorld(index, c.world), c.entry) << c.world;
}

TEST(GmMapIndex, ACountBeyondTheNamesGivesEmptyNamesAtOffsetZero) {
    const auto file = gmfiles::BuildMapIndex({{"GMMap00", 10}}, 3);
    std::vector<GmMapIndexEntry> index;
    ASSERT_TRUE(gmfiles::ParseMapIndex(file.data(), file.size(), index));
    ASSERT_EQ(index.size(), 3u);
    EXPECT_STREQ(index[2].name, "");
    EXPECT_EQ(index[2].offset, 0u);
}

TEST(GmMapIndex, HostileFilesAreRefused) {
    const auto good = gmfiles::BuildMapIndex({{"GMMap00", 10}}, 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
        size_t entries;
    };
    std::vector<Case> cases;
    cases.push_back({"count above 1000", gmfiles::BuildMapIndex({{"GMMap00", 10}}, 1001), false, 0});
    cases.push_back({"exactly 1000", gmfiles::BuildMapIndex({{"GMMap00", 10}}, 1000), true, 1000});
    cases.push_back({"zero count", gmfiles::BuildMapIndex({}, 0), true, 0});
    cases.push_back({"negative count", gmfiles::BuildMapIndex({}, -5), true, 0});
    auto past = good;
    past[4] = uint8_t(past[4] + 1);  // packed size one byte past the end
    cases.push_back({"packed size past the end", past, false, 0});
    auto huge = good;
    huge[4] = huge[5] = huge[6] = huge[7] = 0xFF;
    cases.push_back({"packed size 4 GiB", huge, false, 0});
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 7), false, 0});
    // A block that unpacks to more than the 54000 bytes the index holds.
    std::vector<uint8_t> big(gmfiles::kIndexUnpackedBytes + 1, 0);
    auto bigPacked = Packed(big);
    std::vector<uint8_t> oversize;
    AppendLE32(oversize, 1);
    AppendLE32(oversize, uint32_t(bigPacked.size()));
    AppendBytes(oversize, bigPacked.data(), bigPacked.size());
    cases.push_back({"block unpacks past 54000 bytes", oversize, false, 0});
    auto garbage = good;
    for (size_t i = 8; i < garbage.size(); ++i) garbage[i] ^= 0x5A;
    cases.push_back({"block is not a zlib stream", garbage, false, 0});
    for (const Case& c : cases) {
        std::vector<GmMapIndexEntry> index(2);
        EXPECT_EQ(gmfiles::ParseMapIndex(c.bytes.data(), c.bytes.size(), index), c.accepted) << c.what;
        EXPECT_EQ(index.size(), c.entries) << c.what;
    }
}

TEST(GmMapImage, TheRecordAtItsOffsetIsTurnedTopRowFirst) {
    const Image image(7, 9);
    std::vector<uint8_t> file(33, 0xEE);  // other bytes before the record
    const auto record = gmfiles::BuildImageRecord(image.pixels, image.palette);
    file.insert(file.end(), record.begin(), record.end());
    std::vector<uint8_t> pixels(gmfiles::kPixelBytes, 1), palette(gmfiles::kPaletteBytes, 1);
    ASSERT_TRUE(gmfiles::ReadImageRecord(file.data(), file.size(), 33, pixels.data(), palette.data()));
    EXPECT_EQ(pixels, image.pixels);
    EXPECT_EQ(palette, image.palette);
    // The file itself holds the bottom row first.
    std::vector<uint8_t> raw(gmfiles::kImageBytes);
    uLongf n = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &n, record.data() + 4, uLong(record.size() - 4)), Z_OK);
    EXPECT_EQ(raw[0], 9);
    EXPECT_EQ(raw[gmfiles::kPixelBytes - 1], 7);
}

TEST(GmMapImage, DamagedRecordsLeaveTheBuffersAsTheyWere) {
    const Image image(7, 9);
    const auto record = gmfiles::BuildImageRecord(image.pixels, image.palette);
    std::vector<uint8_t> shortRaw(gmfiles::kImageBytes - 1, 3);
    std::vector<uint8_t> shortRecord;
    const auto shortPacked = Packed(shortRaw);
    AppendLE32(shortRecord, uint32_t(shortPacked.size()));
    AppendBytes(shortRecord, shortPacked.data(), shortPacked.size());
    std::vector<uint8_t> longRaw(gmfiles::kImageBytes + 1, 3);
    std::vector<uint8_t> longRecord;
    const auto longPacked = Packed(longRaw);
    AppendLE32(longRecord, uint32_t(longPacked.size()));
    AppendBytes(longRecord, longPacked.data(), longPacked.size());
    auto past = record;
    past[0] = uint8_t(past[0] + 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        uint64_t offset;
    } cases[] = {{"inflates short", shortRecord, 0},
                 {"inflates long", longRecord, 0},
                 {"packed size past the end", past, 0},
                 {"offset past the end", record, record.size() + 1},
                 {"offset leaves no size", record, record.size() - 3},
                 {"offset far away", record, 1ull << 31}};
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels(gmfiles::kPixelBytes, 1), palette(gmfiles::kPaletteBytes, 1);
        EXPECT_FALSE(gmfiles::ReadImageRecord(c.file.data(), c.file.size(), c.offset, pixels.data(), palette.data()))
            << c.what;
        EXPECT_EQ(pixels, std::vector<uint8_t>(gmfiles::kPixelBytes, 1)) << c.what;
        EXPECT_EQ(palette, std::vector<uint8_t>(gmfiles::kPaletteBytes, 1)) << c.what;
    }
}

TEST(GmDrawPatterns, NamesOfAHundredBytesStayWholeAndEveryNonZeroCellMarks) {
    GmDrawPattern full = Pattern(std::string(100, 'p'));
    full.cells[0][0] = -1;
    full.cells[45][35] = 7;
    full.cells[10][3] = 0;
    const auto file = gmfiles::BuildPatterns({Pattern("cross"), full}, 2);
    std::vector<GmDrawPattern> patterns;
    ASSERT_TRUE(gmfiles::ParsePatterns(file.data(), file.size(), patterns));
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_STREQ(patterns[0].name, "cross");
    EXPECT_EQ(std::string(patterns[1].name), std::string(100, 'p'));
    EXPECT_EQ(patterns[1].cells[0][0], -1);
    EXPECT_EQ(patterns[1].cells[45][35], 7);
    EXPECT_EQ(patterns[1].cells[10][3], 0);
}

TEST(GmDrawPatterns, ShortFilesKeepTheWholeRecordsAndLargeCountsAreRefused) {
    const auto three = gmfiles::BuildPatterns({Pattern("a"), Pattern("b"), Pattern("c")}, 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
        size_t kept;
    };
    std::vector<Case> cases = {
        {"count above the records", gmfiles::BuildPatterns({Pattern("a"), Pattern("b")}, 5), true, 2},
        {"last record cut", std::vector<uint8_t>(three.begin(), three.end() - 1), true, 2},
        {"count above 1000", gmfiles::BuildPatterns({Pattern("a")}, 1001), false, 0},
        {"negative count", gmfiles::BuildPatterns({Pattern("a")}, -1), true, 0},
        {"no count", std::vector<uint8_t>(three.begin(), three.begin() + 3), false, 0},
    };
    for (const Case& c : cases) {
        std::vector<GmDrawPattern> patterns(1);
        EXPECT_EQ(gmfiles::ParsePatterns(c.bytes.data(), c.bytes.size(), patterns), c.accepted) << c.what;
        EXPECT_EQ(patterns.size(), c.kept) << c.what;
    }
}

// Files in two folders of a temporary directory, found in the order the locator gives.
class GmFilePlaces : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("morvane-gm-places-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "server");
        std::filesystem::create_directories(dir_ / "game");
        gmfiles::SetFileLocator([d = dir_](const std::string& file) {
            return std::vector<std::string>{(d / "server" / file).string(), (d / "game" / file).string()};
        });
    }
    void TearDown() override {
        gmfiles::SetFileLocator(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(dir_ / folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // An image file of one record per world (top row of the given colour) and its index.
    void WriteMaps(const std::string& folder, const std::vector<std::pair<int, uint8_t>>& worlds) {
        std::vector<uint8_t> images(16, 0);
        std::vector<gmfiles::IndexSlot> slots;
        for (auto [world, colour] : worlds) {
            char name[16];
            std::snprintf(name, sizeof name, "GMMap%02d", world);
            slots.push_back({name, uint32_t(images.size())});
            const Image image(colour, 0);
            const auto record = gmfiles::BuildImageRecord(image.pixels, image.palette);
            images.insert(images.end(), record.begin(), record.end());
        }
        Write(folder, gmfiles::kMapImageFile, images);
        Write(folder, gmfiles::kMapIndexFile, gmfiles::BuildMapIndex(slots, int32_t(slots.size())));
    }

    std::filesystem::path dir_;
};

TEST_F(GmFilePlaces, TheFirstPlaceThatOpensIsReadAndNoneGivesNothing) {
    EXPECT_EQ(gmfiles::FindFile(gmfiles::kPatternFile), "");
    EXPECT_TRUE(gmfiles::LoadMapIndex().empty());
    EXPECT_TRUE(gmfiles::LoadPatterns().empty());

    Write("game", gmfiles::kPatternFile, gmfiles::BuildPatterns({Pattern("game")}, 1));
    EXPECT_EQ(gmfiles::FindFile(gmfiles::kPatternFile), (dir_ / "game" / gmfiles::kPatternFile).string());
    Write("server", gmfiles::kPatternFile, gmfiles::BuildPatterns({Pattern("server"), Pattern("two")}, 2));
    EXPECT_EQ(gmfiles::FindFile(gmfiles::kPatternFile), (dir_ / "server" / gmfiles::kPatternFile).string());
    const std::vector<GmDrawPattern> patterns = gmfiles::LoadPatterns();
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_STREQ(patterns[0].name, "server");

    // A refused file in the first place is not passed over for the next one.
    Write("server", gmfiles::kPatternFile, gmfiles::BuildPatterns({Pattern("a")}, 1001));
    EXPECT_TRUE(gmfiles::LoadPatterns().empty());
}

// How many times each file of `folder` was opened while `work` ran (the kernel's own count of
// the opens, queued as they happen; the closes are watched too, else two opens in a row would be
// queued as one).
std::map<std::string, int> OpensDuring(const std::filesystem::path& folder, const std::function<void()>& work) {
    std::map<std::string, int> opens;
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    if (watch < 0) return opens;
    EXPECT_GE(::inotify_add_watch(watch, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
    work();
    alignas(inotify_event) char buffer[16384];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((event->mask & IN_OPEN) && event->len > 0) ++opens[event->name];
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    ::close(watch);
    return opens;
}

// Each file is read through the open that found it, never opened again by its name: a file put at
// the name between the finding and the reading cannot be read in place of the one found.
TEST_F(GmFilePlaces, EachFileIsReadThroughTheOpenThatFoundIt) {
    WriteMaps("server", {{2, 40}});
    Write("server", gmfiles::kPatternFile, gmfiles::BuildPatterns({Pattern("server")}, 1));
    const std::vector<GmMapIndexEntry> index = gmfiles::LoadMapIndex();
    ASSERT_EQ(index.size(), 1u);
    std::vector<uint8_t> pixels(gmfiles::kPixelBytes, 1), palette(gmfiles::kPaletteBytes, 1);
    struct Case {
        const char* file;
        std::function<bool()> load;
    };
    const Case cases[] = {
        {gmfiles::kMapIndexFile, [] { return gmfiles::LoadMapIndex().size() == 1; }},
        {gmfiles::kPatternFile, [] { return gmfiles::LoadPatterns().size() == 1; }},
        {gmfiles::kMapImageFile, [&] { return gmfiles::LoadWorldImage(index, 2, pixels.data(), palette.data()); }},
    };
    for (const Case& c : cases) {
        const std::map<std::string, int> opens =
            OpensDuring(dir_ / "server", [&c] { EXPECT_TRUE(c.load()) << c.file << " read"; });
        EXPECT_EQ(opens, (std::map<std::string, int>{{c.file, 1}})) << c.file;
    }
    EXPECT_EQ(pixels[0], 40);
}

TEST_F(GmFilePlaces, AWorldsImageComesFromTheServerFolderBeforeTheGameFilesOne) {
    WriteMaps("game", {{2, 20}, {3, 30}});
    WriteMaps("server", {{2, 40}});
    const std::vector<GmMapIndexEntry> index = gmfiles::LoadMapIndex();
    ASSERT_EQ(index.size(), 1u);
    std::vector<uint8_t> pixels(gmfiles::kPixelBytes, 1), palette(gmfiles::kPaletteBytes, 1);
    ASSERT_TRUE(gmfiles::LoadWorldImage(index, 2, pixels.data(), palette.data()));
    EXPECT_EQ(pixels[0], 40);
    // A world the index does not name leaves the buffers as they were.
    std::fill(pixels.begin(), pixels.end(), 1);
    EXPECT_FALSE(gmfiles::LoadWorldImage(index, 3, pixels.data(), palette.data()));
    EXPECT_EQ(pixels, std::vector<uint8_t>(gmfiles::kPixelBytes, 1));
    // So does a missing image file.
    std::filesystem::remove(dir_ / "server" / gmfiles::kMapImageFile);
    std::filesystem::remove(dir_ / "game" / gmfiles::kMapImageFile);
    EXPECT_FALSE(gmfiles::LoadWorldImage(index, 2, pixels.data(), palette.data()));
    EXPECT_EQ(pixels, std::vector<uint8_t>(gmfiles::kPixelBytes, 1));
}

}  // namespace
