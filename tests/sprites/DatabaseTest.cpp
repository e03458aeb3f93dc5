#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "core/DataFile.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SpriteContainer.h"
#include "tools/SpriteWriter.h"
#include "SpriteTestSupport.h"

namespace {

using spritewriter::PaletteSpec;
using spritewriter::SpriteSpec;

// Palette entry i is (i, 255 - i, 2i): every index gives a different RGB565 pixel.
PaletteSpec Ramp(const std::string& name) {
    PaletteSpec p;
    p.name = name;
    for (int i = 0; i < 256; ++i) {
        p.colours[3 * i] = uint8_t(i);
        p.colours[3 * i + 1] = uint8_t(255 - i);
        p.colours[3 * i + 2] = uint8_t(2 * i);
    }
    return p;
}
// "Other": entry i is (255 - i, i, 0).
PaletteSpec Other() {
    PaletteSpec p;
    p.name = "Other";
    for (int i = 0; i < 256; ++i) {
        p.colours[3 * i] = uint8_t(255 - i);
        p.colours[3 * i + 1] = uint8_t(i);
    }
    return p;
}
uint16_t Pack(const uint8_t* palette, uint8_t i) {
    return uint16_t((palette[3 * i] >> 3) << 11 | (palette[3 * i + 1] >> 2) << 5 | (palette[3 * i + 2] >> 3));
}

SpriteSpec Sprite(const std::string& name, uint16_t kind, uint16_t w, uint16_t h, uint8_t seed = 1) {
    SpriteSpec s;
    s.name = name;
    s.kind = kind;
    s.width = w;
    s.height = h;
    s.type = 1;
    s.transparentIndex = 0;
    s.offsetX = -3;
    s.offsetY = 7;
    s.mirroredOffsetX = 5;
    s.mirroredOffsetY = -9;
    s.image.resize(size_t(w) * h);
    for (size_t i = 0; i < s.image.size(); ++i)
        s.image[i] = uint8_t((i * 13 + seed) % 7 == 0 ? 0 : (i * 31 + seed) % 256);
    return s;
}

class SpriteDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(spritewriter::WritePaletteFile(dir.Path(), 0, {Ramp("Bright1"), Other()}, settings));
        palettes = std::make_unique<CV2PalManager>(dir.Path());
        db.SetFolder(dir.Path());
        db.SetPaletteManager(palettes.get());
    }
    void WriteSets(const std::vector<SpriteSpec>& set0, const std::vector<SpriteSpec>& set1 = {}) {
        ASSERT_TRUE(spritewriter::WriteSpriteSet(dir.Path(), 0, set0, settings));
        if (!set1.empty()) {
            ASSERT_TRUE(spritewriter::WriteSpriteSet(dir.Path(), 1, set1, settings));
        }
    }
    const uint8_t* Palette(const char* name) { return palettes->FindPalette(name, 1); }

    // The surface shows `s`'s image through `palette`, widened to `surfaceWidth` columns whose
    // extra columns hold the transparent index.
    void ExpectImage(const V2SpriteRecord* r, const SpriteSpec& s, const uint8_t* palette, int surfaceWidth) {
        ASSERT_NE(r->surface, nullptr);
        ASSERT_EQ(r->surface->GetWidth(), surfaceWidth);
        ASSERT_EQ(r->surface->GetHeight(), s.height);
        const std::vector<uint16_t> px = ReadPixels(r->surface);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < surfaceWidth; ++x) {
                const uint8_t index = x < s.width ? s.image[size_t(y) * s.width + x] : uint8_t(s.transparentIndex);
                ASSERT_EQ(px[size_t(y) * surfaceWidth + x], Pack(palette, index)) << s.name << " at " << x << "," << y;
            }
        DDCOLORKEY key{};
        ASSERT_EQ(r->surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        EXPECT_EQ(key.dwColorSpaceLowValue, Pack(palette, uint8_t(s.transparentIndex)));
    }

    TempFolder dir;
    HeadlessDisplay display;
    SpriteFileSettings settings;
    std::unique_ptr<CV2PalManager> palettes;
    CV2Database db;
};

struct KindCase {
    uint16_t kind;
    uint16_t width;
    uint16_t height;
};

TEST_F(SpriteDatabase, EveryKindDecodesToItsSurface) {
    const KindCase cases[] = {{1, 5, 9},    {2, 5, 9},   {10, 5, 9},   {4, 5, 9},      {1, 181, 3},  {2, 181, 3},
                              {10, 181, 3}, {4, 181, 3}, {2, 10, 181}, {10, 180, 180}, {7, 180, 180}};
    std::vector<SpriteSpec> sprites;
    for (const KindCase& c : cases)
        sprites.push_back(
            Sprite("K" + std::to_string(c.kind) + "_" + std::to_string(c.width) + "x" + std::to_string(c.height),
                   c.kind, c.width, c.height, uint8_t(c.width)));
    WriteSets(sprites);
    for (const SpriteSpec& s : sprites) {
        SCOPED_TRACE(s.name);
        V2SpriteRecord* r = nullptr;
        // Raw sprites always use the default palette; the others the caller's.
        ASSERT_EQ(db.GetSprite(s.name, &r, Palette("Other"), CV2Database::kSurface), 1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, kSpriteRaw);
        EXPECT_EQ(r->width, s.width);
        EXPECT_EQ(r->offsetX, -3);
        EXPECT_EQ(r->offsetY, 7);
        EXPECT_EQ(r->mirroredOffsetX, 5);
        EXPECT_EQ(r->mirroredOffsetY, -9);
        EXPECT_EQ(r->data, nullptr);
        const int surfaceWidth = s.kind == 1 ? s.width : (s.width + 3) & ~3;
        ExpectImage(r, s, s.kind == 1 ? Palette("Bright1") : Palette("Other"), surfaceWidth);
    }
}

TEST_F(SpriteDatabase, EmptyKindHasNeitherDataNorSurface) {
    SpriteSpec empty;
    empty.name = "Nothing";
    empty.kind = 3;
    WriteSets({empty});
    V2SpriteRecord* r = nullptr;
    ASSERT_EQ(db.GetSprite("Nothing", &r, nullptr, 1), 1);
    EXPECT_EQ(r->kind, kSpriteEmpty);
    EXPECT_EQ(r->data, nullptr);
    EXPECT_EQ(r->surface, nullptr);
}

TEST_F(SpriteDatabase, SecondIndexOverridesAndNamesIgnoreCase) {
    SpriteSpec first = Sprite("Black Tile", 1, 8, 4, 1), second = Sprite("Black Tile", 1, 12, 6, 2);
    SpriteSpec onlyFirst = Sprite("Grass", 1, 4, 4, 3);
    WriteSets({onlyFirst, first}, {Sprite("Filler", 1, 2, 2), second});
    uint32_t offset = 0;
    uint8_t file = 0;
    ASSERT_TRUE(db.GetSpriteInfo("BLACK TILE", &offset, &file));
    EXPECT_EQ(file, 20);
    ASSERT_TRUE(db.GetSpriteInfo("grass", &offset, &file));
    EXPECT_EQ(file, 0);
    EXPECT_FALSE(db.GetSpriteInfo("Missing", &offset, &file));
    EXPECT_EQ(offset, 0u);

    V2SpriteRecord* r = nullptr;
    ASSERT_EQ(db.GetSprite("black tile", &r, nullptr, 1), 1);
    EXPECT_EQ(r->width, 12);
    ExpectImage(r, second, Palette("Bright1"), 12);
    V2SpriteRecord* again = nullptr;
    ASSERT_EQ(db.GetSprite("Black Tile", &again, nullptr, 1), 1);
    EXPECT_EQ(again, r);
    EXPECT_EQ(db.GetReferenceCount("BLACK tile"), 2);
    EXPECT_EQ(db.GetSprite("Missing", &r, nullptr, 1), 0);
    EXPECT_EQ(db.GetReferenceCount("Missing"), 0);
}

TEST_F(SpriteDatabase, ConcurrentFetchesDecodeOnce) {
    WriteSets({Sprite("Big", 4, 400, 300)});
    db.LoadIndex();
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<V2SpriteRecord*> got(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            ++ready;
            while (ready.load() < kThreads) std::this_thread::yield();
            EXPECT_EQ(db.GetSprite("Big", &got[i], nullptr, 1), 1);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(db.GetDecodeCount(), 1u);
    for (V2SpriteRecord* r : got) EXPECT_EQ(r, got[0]);
    EXPECT_EQ(db.GetReferenceCount("Big"), kThreads);
}

TEST_F(SpriteDatabase, ReferenceCountsAndRelease) {
    WriteSets({Sprite("Tree", 2, 20, 20)});
    V2SpriteRecord *a = nullptr, *b = nullptr, *c = nullptr;
    ASSERT_EQ(db.GetSprite("Tree", &a, nullptr, 1), 1);
    ASSERT_EQ(db.GetSprite("Tree", &b, nullptr, 1), 1);
    EXPECT_EQ(a, b);
    db.Release("Tree");
    EXPECT_EQ(db.GetReferenceCount("Tree"), 1);
    ASSERT_EQ(db.GetSprite("Tree", &c, nullptr, 1), 1);
    EXPECT_EQ(c, a) << "still cached after one of two releases";
    EXPECT_EQ(db.GetDecodeCount(), 1u);
    db.Release("Tree");
    db.Release("Tree");
    EXPECT_EQ(db.GetReferenceCount("Tree"), 0);
    ASSERT_EQ(db.GetSprite("Tree", &c, nullptr, 1), 1);
    EXPECT_EQ(db.GetDecodeCount(), 2u) << "the last release freed it: decoded again";
    // A release of a name whose count is already 0 frees its cached record; more do nothing.
    db.Release("Tree");
    db.Release("Tree");
    db.Release("Nobody");
    EXPECT_EQ(db.GetReferenceCount("Tree"), 0);
}

TEST_F(SpriteDatabase, CompactModeKeepsRunCodeUnlessTheDrawTypeNeedsASurface) {
    SpriteSpec rle = Sprite("Rle", 2, 9, 5);
    SpriteSpec mask = Sprite("Mask", 10, 9, 5);
    mask.type = 10;
    SpriteSpec maskRle = Sprite("MaskRle", 2, 9, 5);
    maskRle.type = 10;
    SpriteSpec packed = Sprite("Packed", 4, 9, 5);
    WriteSets({rle, mask, maskRle, packed});

    V2SpriteRecord* r = nullptr;
    ASSERT_EQ(db.GetSprite("Rle", &r, Palette("Other"), CV2Database::kKeepCompact), 1);
    EXPECT_EQ(r->kind, kSpriteRunCoded);
    EXPECT_EQ(r->surface, nullptr);
    ASSERT_NE(r->data, nullptr);
    std::vector<uint8_t> image(12 * 5, 0);
    ASSERT_TRUE(spritefile::ExpandRunCode(r->data, r->dataSize, image.data(), 12, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(image[size_t(y) * 12 + x], rle.image[size_t(y) * 9 + x]);
    V2SpriteRecord* same = nullptr;
    ASSERT_EQ(db.GetSprite("Rle", &same, nullptr, CV2Database::kKeepCompact), 1);
    EXPECT_EQ(same, r);

    ASSERT_EQ(db.GetSprite("Packed", &r, nullptr, CV2Database::kKeepCompact), 1);
    EXPECT_EQ(r->kind, 4);
    EXPECT_EQ(r->surface, nullptr);

    // Draw type 10: a surface and a copy of the 8-bit image, reused in both modes.
    for (const char* name : {"Mask", "MaskRle"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(db.GetSprite(name, &r, Palette("Other"), CV2Database::kKeepCompact), 1);
        EXPECT_EQ(r->kind, kSpriteRaw);
        ASSERT_NE(r->surface, nullptr);
        ASSERT_NE(r->data, nullptr);
        if (std::string(name) == "Mask") {
            // The deciphered bytes whole: 60 image bytes in 8 blocks of 8.
            ASSERT_EQ(r->unpackedSize, 64u);
            ASSERT_EQ(r->dataSize, r->unpackedSize);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 9; ++x) EXPECT_EQ(r->data[y * 12 + x], mask.image[size_t(y) * 9 + x]);
        }
        const uint64_t decodes = db.GetDecodeCount();
        ASSERT_EQ(db.GetSprite(name, &same, nullptr, CV2Database::kKeepCompact), 1);
        ASSERT_EQ(db.GetSprite(name, &same, nullptr, CV2Database::kSurface), 1);
        EXPECT_EQ(same, r);
        EXPECT_EQ(db.GetDecodeCount(), decodes);
        db.Release(name);
        db.Release(name);
        db.Release(name);  // frees surface and data both (ASan checks the leak)
    }
}

// Run code written by hand: a control byte of 3 or more is the next run's first byte, on the same
// row; a shadow run leaves its columns transparent.
TEST_F(SpriteDatabase, RunCodeControlBytesAndShadows) {
    SpriteSpec s;
    s.name = "Hand";
    s.kind = 2;
    s.width = 8;
    s.height = 2;
    s.transparentIndex = 9;
    s.runCode = {0, 0, 0, 2, 0, 11, 12,          // row 0: x 0, two pixels
                 4, 0, 1, 0, 0, 33, 34, 35, 36,  // control byte 4 is not consumed: x 4, four pixels (a = 1)
                 2,                              // next row
                 1, 0, 0, 3, 1,                  // x 1, three shadow columns, no pixel bytes
                 1,                              // same row
                 6, 0, 0, 1, 0, 77,              // x 6, one pixel
                 0};
    WriteSets({s});
    V2SpriteRecord* r = nullptr;
    ASSERT_EQ(db.GetSprite("Hand", &r, Palette("Bright1"), 1), 1);
    const std::vector<uint16_t> px = ReadPixels(r->surface);
    ASSERT_EQ(px.size(), 16u);
    const uint8_t expected[2][8] = {{11, 12, 9, 9, 33, 34, 35, 36}, {9, 9, 9, 9, 9, 9, 77, 9}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(px[y * 8 + x], Pack(Palette("Bright1"), expected[y][x])) << x << "," << y;
}

// Windows built at start-up take their pictures before the palettes and the display are ready.
// Such a record is built again for the next taker once what was missing is there, and only once;
// the first taker keeps its old record until the entry goes.
TEST_F(SpriteDatabase, ARecordBuiltBeforeThePalettesOrTheDisplayIsBuiltAgainOnceTheyAreThere) {
    const SpriteSpec bar = Sprite("Bar", 2, 12, 5, 3);
    const SpriteSpec mask = Sprite("BarMask", 2, 12, 5, 4);
    WriteSets({bar, mask});

    V2SpriteRecord *early = nullptr, *later = nullptr, *again = nullptr;
    ASSERT_EQ(db.GetSprite("Bar", &early, nullptr, CV2Database::kSurface), 1);
    ASSERT_EQ(db.GetSprite("Bar", &later, Palette("Other"), CV2Database::kSurface), 1);
    EXPECT_NE(later, early);
    ExpectImage(later, bar, Palette("Other"), 12);
    EXPECT_EQ(early->width, 12) << "the early taker's record stays alive";
    ASSERT_EQ(db.GetSprite("Bar", &again, Palette("Other"), CV2Database::kSurface), 1);
    EXPECT_EQ(again, later) << "built properly once: shared from then on";
    EXPECT_EQ(db.GetDecodeCount(), 2u);

    SetDirectXDraw(nullptr);
    V2SpriteRecord* noDisplay = nullptr;
    ASSERT_EQ(db.GetSprite("BarMask", &noDisplay, Palette("Other"), CV2Database::kSurface), 1);
    EXPECT_EQ(noDisplay->surface, nullptr);
    V2SpriteRecord* stillNone = nullptr;
    ASSERT_EQ(db.GetSprite("BarMask", &stillNone, Palette("Other"), CV2Database::kSurface), 1);
    EXPECT_EQ(stillNone, noDisplay) << "nothing to gain while there is no display";
    SetDirectXDraw(&display.Get());
    V2SpriteRecord* withDisplay = nullptr;
    ASSERT_EQ(db.GetSprite("BarMask", &withDisplay, Palette("Other"), CV2Database::kSurface), 1);
    ExpectImage(withDisplay, mask, Palette("Other"), 12);
    EXPECT_EQ(db.GetDecodeCount(), 4u);
}

TEST_F(SpriteDatabase, TheDefaultPaletteComesFromTheManager) { EXPECT_EQ(palettes->GetDefaultPalette()[3 * 5], 5); }

struct BadCase {
    const char* what;
    SpriteSpec sprite;
    const char* logPart;
    int expectedResult;  // GetSprite's answer
};

// The reader's index-error path, recorded.
std::vector<std::pair<int, std::string>> g_indexErrors;
void RecordIndexError(int code, const char* text) { g_indexErrors.emplace_back(code, text); }

// An enciphered mask whose image is one row: its data is every deciphered byte (8), not the
// 4-byte image, and masks read it with rows of the widened width.
TEST_F(SpriteDatabase, AnEncipheredMaskKeepsItsUnpackedSize) {
    for (uint16_t width : {3, 4, 9}) {
        SpriteSpec s = Sprite("Mask" + std::to_string(width), 10, width, 1);
        s.type = 10;
        WriteSets({s});
        CV2Database fresh;
        fresh.SetFolder(dir.Path());
        fresh.SetPaletteManager(palettes.get());
        V2SpriteRecord* r = nullptr;
        ASSERT_EQ(fresh.GetSprite(s.name, &r, Palette("Other"), CV2Database::kSurface), 1);
        const uint32_t w4 = (width + 3u) & ~3u;
        EXPECT_EQ(r->unpackedSize, (w4 + 7u) & ~7u) << width;
        ASSERT_EQ(r->dataSize, r->unpackedSize) << width;
        for (int x = 0; x < width; ++x) EXPECT_EQ(r->data[x], s.image[size_t(x)]) << width;
        fresh.Release(s.name);
    }
}

TEST_F(SpriteDatabase, BadBodiesBecomeEmptyWithALogLine) {
    LogCapture log;
    g_indexErrors.clear();
    DataFile::SetIndexErrorHandler(&RecordIndexError);
    std::vector<SpriteSpec> sprites;
    SpriteSpec leavesRow = Sprite("LeavesRow", 2, 4, 2);
    leavesRow.runCode = {2, 0, 1, 0, 0, 1, 2, 3, 4, 0};  // x 2 + 4 columns > 4
    SpriteSpec leavesBuffer = Sprite("LeavesBuffer", 2, 8, 2);
    leavesBuffer.runCode = {0, 0, 2, 0, 0, 1, 2};  // claims 8 pixel bytes, holds 2
    SpriteSpec negative = Sprite("NegativeX", 2, 8, 2);
    negative.runCode = {0xFF, 0xFF, 0, 1, 0, 5, 0};
    SpriteSpec longBody = Sprite("LongBody", 1, 4, 4);
    longBody.storedSizeOverride = 1u << 30;
    SpriteSpec ragged = Sprite("Ragged", 10, 8, 2);
    ragged.rawBody = std::vector<uint8_t>(4 + 13, 0x5A);  // not whole blocks
    ragged.unpackedSizeOverride = 13;
    SpriteSpec shortRaw = Sprite("ShortRaw", 1, 16, 16);
    shortRaw.rawBody = std::vector<uint8_t>(10, 3);
    SpriteSpec packedGarbage = Sprite("PackedGarbage", 4, 8, 8);
    packedGarbage.rawBody = {64, 0, 0, 0, 1, 2, 3, 4, 5};
    SpriteSpec huge = Sprite("Huge", 1, 1, 1);
    huge.width = 65535;
    huge.height = 65535;
    huge.image.clear();
    huge.rawBody = {1, 2, 3};
    SpriteSpec zeroWide = Sprite("ZeroWide", 2, 0, 4);
    sprites = {leavesRow, leavesBuffer, negative, longBody, ragged, shortRaw, packedGarbage, huge, zeroWide};
    WriteSets(sprites);

    for (const char* name : {"LeavesRow", "LeavesBuffer", "NegativeX", "LongBody", "Huge", "ZeroWide"}) {
        SCOPED_TRACE(name);
        V2SpriteRecord* r = nullptr;
        ASSERT_EQ(db.GetSprite(name, &r, nullptr, 1), 1);
        EXPECT_EQ(r->kind, kSpriteEmpty);
        EXPECT_EQ(r->surface, nullptr);
        EXPECT_EQ(r->data, nullptr);
        EXPECT_TRUE(log.Contains(std::string("SPRITE [") + name + "]"));
    }
    for (int mode : {0, 1}) {  // run code that fails its check is empty in the compact mode too
        V2SpriteRecord* r = nullptr;
        db.Release("LeavesRow");
        db.Release("LeavesRow");
        ASSERT_EQ(db.GetSprite("LeavesRow", &r, nullptr, mode), 1);
        EXPECT_EQ(r->kind, kSpriteEmpty);
    }
    // Bodies that read but hold too little: a surface with what there is, the rest transparent.
    for (const char* name : {"Ragged", "ShortRaw", "PackedGarbage"}) {
        SCOPED_TRACE(name);
        V2SpriteRecord* r = nullptr;
        ASSERT_EQ(db.GetSprite(name, &r, nullptr, 1), 1);
        EXPECT_EQ(r->kind, kSpriteRaw);
        EXPECT_NE(r->surface, nullptr);
    }
    EXPECT_TRUE(log.Contains("not whole blocks"));
    EXPECT_TRUE(log.Contains("SPRITE [ShortRaw]: image holds 10 of 256 bytes"));
    // Only the body past the end of its file is a damaged installation: exit code 1 and the text.
    const std::vector<std::pair<int, std::string>> indexErrors = {{1, "Error in Database Index."}};
    EXPECT_EQ(g_indexErrors, indexErrors);
    DataFile::SetIndexErrorHandler(nullptr);
}

TEST_F(SpriteDatabase, IndexEntriesOutsideTheirFileOrWithoutANameEnd) {
    LogCapture log;
    g_indexErrors.clear();
    DataFile::SetIndexErrorHandler(&RecordIndexError);
    WriteSets({Sprite("Good", 1, 4, 4)});
    // Rewrite the index with extra records: a 320-byte name without NUL, a name of 256 characters,
    // and a name whose offset lies beyond the data file.
    std::vector<spritewriter::IndexEntry> entries = {
        {"Good", 0}, {std::string(320, 'N'), 0}, {std::string(256, 'L'), 0}, {"FarAway", 0xFFFFFFF0u}};
    ASSERT_TRUE(spritewriter::WriteFile(
        dir.Path() + "/V2DataI.did",
        spritewriter::BuildContainer(spritewriter::BuildIndexBody(entries), settings.indexMask)));
    V2SpriteRecord* r = nullptr;
    EXPECT_EQ(db.GetSprite("Good", &r, nullptr, 1), 1);
    EXPECT_EQ(db.GetSprite(std::string(320, 'N'), &r, nullptr, 1), 0);
    EXPECT_EQ(db.GetSprite(std::string(256, 'L'), &r, nullptr, 1), 0);
    EXPECT_TRUE(log.Contains("without its end is skipped"));
    EXPECT_EQ(db.GetSprite("FarAway", &r, nullptr, 1), 0) << "an unreadable header is not a sprite";
    EXPECT_EQ(db.GetReferenceCount("FarAway"), 0);
    EXPECT_TRUE(log.Contains("SPRITE [FarAway]: header"));
    const std::vector<std::pair<int, std::string>> indexErrors = {{1, "Error in Database Index."}};
    EXPECT_EQ(g_indexErrors, indexErrors) << "a header past the end of its file ends the program";
    DataFile::SetIndexErrorHandler(nullptr);
}

TEST_F(SpriteDatabase, IndexChecksumLeavesOutTheLastByteAndDamageStopsTheLoad) {
    const uint8_t body[] = {10, 20, 30, 40};
    EXPECT_EQ(CV2Database::Checksum(body, 4), uint8_t(-(10 + 20 + 30)));
    const uint8_t changed[] = {10, 20, 30, 41};
    EXPECT_EQ(CV2Database::Checksum(changed, 4), CV2Database::Checksum(body, 4));
    EXPECT_EQ(CV2Database::Checksum(nullptr, 4), 0);
    EXPECT_EQ(CV2Database::Checksum(body, 0), 0);

    WriteSets({Sprite("A", 1, 4, 4)}, {Sprite("B", 1, 4, 4)});
    // The second index damaged: set 0 is known, the load is not complete and is tried again.
    std::vector<uint8_t> second;
    {
        FILE* f = fopen((dir.Path() + "/V2KWSDataI.did").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        uint8_t buf[4096];
        size_t n = fread(buf, 1, sizeof buf, f);
        fclose(f);
        second.assign(buf, buf + n);
    }
    std::vector<uint8_t> damaged = second;
    damaged[41] ^= 0xFF;
    ASSERT_TRUE(spritewriter::WriteFile(dir.Path() + "/V2KWSDataI.did", damaged));
    uint32_t offset;
    uint8_t file;
    EXPECT_TRUE(db.GetSpriteInfo("A", &offset, &file));
    EXPECT_FALSE(db.GetSpriteInfo("B", &offset, &file));
    EXPECT_FALSE(db.IsLoaded());
    ASSERT_TRUE(spritewriter::WriteFile(dir.Path() + "/V2KWSDataI.did", second));
    V2SpriteRecord* r = nullptr;
    EXPECT_EQ(db.GetSprite("B", &r, nullptr, 1), 1);
    EXPECT_TRUE(db.IsLoaded());
}

TEST_F(SpriteDatabase, MasksAndKeySuffixAreSettings) {
    SpriteFileSettings other;
    other.indexMask = 0x11;
    for (uint32_t& m : other.headerMasks) m ^= 0x0F0F0F0Fu;
    other.cipherKeySuffix = "1234567";
    ASSERT_TRUE(spritewriter::WriteSpriteSet(dir.Path(), 0, {Sprite("Secret", 10, 6, 6)}, other));
    const SpriteFileSettings saved = GetSpriteFileSettings();
    SetSpriteFileSettings(other);
    {
        CV2Database matching;
        matching.SetFolder(dir.Path());
        matching.SetPaletteManager(palettes.get());
        V2SpriteRecord* r = nullptr;
        ASSERT_EQ(matching.GetSprite("Secret", &r, Palette("Other"), 1), 1);
        SpriteSpec expected = Sprite("Secret", 10, 6, 6);
        ExpectImage(r, expected, Palette("Other"), 8);
    }
    SetSpriteFileSettings(saved);
    V2SpriteRecord* r = nullptr;
    EXPECT_EQ(db.GetSprite("Secret", &r, nullptr, 1), 0) << "index read with another mask";
}

TEST_F(SpriteDatabase, ShutdownFreesEverythingAndLaterFetchesFindNothing) {
    WriteSets({Sprite("A", 2, 5, 5), Sprite("B", 10, 5, 5)});
    V2SpriteRecord* r = nullptr;
    ASSERT_EQ(db.GetSprite("A", &r, nullptr, 0), 1);
    ASSERT_EQ(db.GetSprite("B", &r, nullptr, 1), 1);
    db.Shutdown();
    EXPECT_EQ(db.GetSprite("A", &r, nullptr, 1), 0);
    db.Release("A");
}

}  // namespace
