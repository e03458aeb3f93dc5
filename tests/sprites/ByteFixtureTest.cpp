// Sprite files laid out byte by byte from the formats' own field tables, without the file writer
// of tools/: a misreading that writer and reader share would pass every writer-made fixture, but
// not these. Each fixture writes its fields at their offsets, in little-endian order, masked with
// the settings the data files were made with.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SpriteFileSettings.h"
#include "SpriteTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

void At16(Bytes& b, size_t offset, uint16_t v) {
    b[offset] = uint8_t(v);
    b[offset + 1] = uint8_t(v >> 8);
}
void At32(Bytes& b, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[offset + size_t(i)] = uint8_t(v >> (8 * i));
}

// The index and palette container: 16 bytes not read, u32 U at 16, u32 P at 20, 17 bytes not
// read, the P-byte zlib stream at 41, then the negated 8-bit sum of the stream's first P - 1 bytes.
Bytes Container(Bytes body, uint8_t mask) {
    for (uint8_t& c : body) c ^= mask;
    uLongf packedLength = compressBound(uLong(body.size()));
    Bytes stream(packedLength);
    EXPECT_EQ(compress(stream.data(), &packedLength, body.data(), uLong(body.size())), Z_OK);
    stream.resize(packedLength);
    Bytes file(41 + stream.size(), 0xEE);  // the bytes that are not read hold anything
    At32(file, 16, uint32_t(body.size()));
    At32(file, 20, uint32_t(stream.size()));
    std::copy(stream.begin(), stream.end(), file.begin() + 41);
    uint8_t sum = 0;
    for (size_t i = 0; i + 1 < stream.size(); ++i) sum = uint8_t(sum + stream[i]);
    file.push_back(uint8_t(-sum));
    return file;
}

// One 324-byte index record: the name with its NUL in the first 320 bytes, the u32 offset at 320.
Bytes IndexEntry(const std::string& name, uint32_t offset) {
    Bytes r(324, 0);
    std::memcpy(r.data(), name.data(), name.size());
    At32(r, 320, offset);
    return r;
}

// One 836-byte palette record: 4 bytes not read, the NUL-terminated name at 4, 256 RGB triples at 68.
Bytes PaletteRecord(const std::string& name, uint8_t (*colour)(int index, int channel)) {
    Bytes r(836, 0);
    r[0] = 0x55;
    std::memcpy(r.data() + 4, name.data(), name.size());
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) r[68 + size_t(3 * i + c)] = colour(i, c);
    return r;
}

struct Header {
    uint16_t kind, reserved2, width, height;
    int16_t offsetX, offsetY, mirroredOffsetX, mirroredOffsetY;
    uint32_t reserved16;
    uint16_t type, transparentIndex;
    uint32_t unpackedSize, storedSize;
};

// The 32-byte sprite header, each field XORed with its own mask.
Bytes MaskedHeader(const Header& h, const SpriteFileSettings& s) {
    const uint32_t* m = s.headerMasks;
    Bytes b(32, 0);
    At16(b, 0, uint16_t(h.kind ^ m[0]));
    At16(b, 2, uint16_t(h.reserved2 ^ m[1]));
    At16(b, 4, uint16_t(h.width ^ m[2]));
    At16(b, 6, uint16_t(h.height ^ m[3]));
    At16(b, 8, uint16_t(uint16_t(h.offsetX) ^ m[4]));
    At16(b, 10, uint16_t(uint16_t(h.offsetY) ^ m[5]));
    At16(b, 12, uint16_t(uint16_t(h.mirroredOffsetX) ^ m[6]));
    At16(b, 14, uint16_t(uint16_t(h.mirroredOffsetY) ^ m[7]));
    At32(b, 16, h.reserved16 ^ m[8]);
    At16(b, 20, uint16_t(h.type ^ m[9]));
    At16(b, 22, uint16_t(h.transparentIndex ^ m[10]));
    At32(b, 24, h.unpackedSize ^ m[11]);
    At32(b, 28, h.storedSize ^ m[12]);
    return b;
}

void WriteFile(const std::string& path, const Bytes& b) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Palette "Warm" (the stored name ends in the P that is dropped): entry i is (i, 2i, 255 - i);
// "Bright1", the default: entry i is (255 - i, i, i / 2).
uint8_t Warm(int i, int c) { return uint8_t(c == 0 ? i : c == 1 ? 2 * i : 255 - i); }
uint8_t Bright(int i, int c) { return uint8_t(c == 0 ? 255 - i : c == 1 ? i : i / 2); }
uint16_t Rgb565(uint8_t (*colour)(int, int), int i) {
    return uint16_t((colour(i, 0) >> 3) << 11 | (colour(i, 1) >> 2) << 5 | (colour(i, 2) >> 3));
}

class ByteFixtures : public ::testing::Test {
protected:
    void SetUp() override {
        Bytes palettes = PaletteRecord("Bright1", &Bright);
        const Bytes warm = PaletteRecord("WarmP", &Warm);
        palettes.insert(palettes.end(), warm.begin(), warm.end());
        palettes.resize(palettes.size() + 100, 0x77);  // a remainder short of a record is ignored
        WriteFile(dir.Path() + "/V2ColorI.dpd", Container(palettes, settings.paletteMask));
    }

    TempFolder dir;
    HeadlessDisplay display;
    SpriteFileSettings settings;  // the values the data files are made with
};

TEST_F(ByteFixtures, PaletteRecordsByTheirFields) {
    CV2PalManager palettes(dir.Path());
    ASSERT_EQ(palettes.GetCount(), 2u);
    const uint8_t* warm = palettes.FindPalette("Warm tree", 1);
    ASSERT_NE(warm, nullptr);
    for (int i : {0, 1, 100, 255})
        for (int c = 0; c < 3; ++c) EXPECT_EQ(warm[3 * i + c], Warm(i, c)) << i << "," << c;
    const uint8_t* fallback = palettes.FindPalette("Stone", 1);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback[3 * 7 + 0], Bright(7, 0)) << "no stem matches: the default, Bright1";
}

// A run-coded sprite and a raw one in a data file, found through index entries.
TEST_F(ByteFixtures, IndexEntriesHeadersAndBodiesByTheirFields) {
    // The run code of a 6 x 2 sprite (rows widened to 8 columns), runs laid out field by field:
    //   i16 x, u8 a, u8 b (n = 4a + b), u8 f (0: n pixel bytes follow), then the control byte.
    const Bytes runCode = {1, 0, 0, 3, 0, 10, 11, 12,              // row 0: x 1, three pixels
                           1,                                      // same row
                           5, 0, 0, 1, 0, 13,                      // x 5, one pixel
                           2,                                      // next row
                           0, 0, 1, 2, 0, 20, 21, 22, 23, 24, 25,  // row 1: x 0, six pixels (a 1, b 2)
                           0};                                     // end of the sprite
    const Header rle{
        2, 0xBEEF, 6, 2, -4, 9, 3, -2, 0xCAFEF00Du, 1, 200, uint32_t(runCode.size()), uint32_t(runCode.size())};
    const Bytes rawImage = {1, 2, 3, 4, 5, 6};  // 3 x 2, rows not widened
    const Header raw{1, 0, 3, 2, 0, 0, 0, 0, 0, 1, 4, 6, 6};

    Bytes data = {0xD1, 0xD2, 0xD3, 0xD4};  // offsets count from byte 4
    const uint32_t rleOffset = 0;
    for (const Bytes& part : {MaskedHeader(rle, settings), runCode}) data.insert(data.end(), part.begin(), part.end());
    const uint32_t rawOffset = uint32_t(data.size() - 4);
    for (const Bytes& part : {MaskedHeader(raw, settings), rawImage}) data.insert(data.end(), part.begin(), part.end());
    WriteFile(dir.Path() + "/V2Data00.dda", data);

    Bytes index = IndexEntry("Warm Hedge", rleOffset);
    const Bytes second = IndexEntry("Pebble", rawOffset);
    index.insert(index.end(), second.begin(), second.end());
    WriteFile(dir.Path() + "/V2DataI.did", Container(index, settings.indexMask));

    CV2PalManager palettes(dir.Path());
    CV2Database db;
    db.SetFolder(dir.Path());
    db.SetPaletteManager(&palettes);

    uint32_t offset = 0;
    uint8_t file = 9;
    ASSERT_TRUE(db.GetSpriteInfo("pebble", &offset, &file));
    EXPECT_EQ(offset, rawOffset);
    EXPECT_EQ(file, 0);

    V2SpriteRecord* r = nullptr;
    ASSERT_EQ(db.GetSprite("Warm Hedge", &r, palettes.FindPalette("Warm Hedge", 1), CV2Database::kSurface), 1);
    EXPECT_EQ(r->reserved2, 0xBEEF);
    EXPECT_EQ(r->width, 6);
    EXPECT_EQ(r->height, 2);
    EXPECT_EQ(r->offsetX, -4);
    EXPECT_EQ(r->offsetY, 9);
    EXPECT_EQ(r->mirroredOffsetX, 3);
    EXPECT_EQ(r->mirroredOffsetY, -2);
    EXPECT_EQ(r->reserved16, 0xCAFEF00Du);
    EXPECT_EQ(r->type, 1);
    EXPECT_EQ(r->transparentIndex, 200);
    EXPECT_EQ(r->storedSize, runCode.size());
    ASSERT_NE(r->surface, nullptr);
    ASSERT_EQ(r->surface->GetWidth(), 8);
    const int t = 200;  // columns no run writes
    const int expected[2][8] = {{t, 10, 11, 12, t, 13, t, t}, {20, 21, 22, 23, 24, 25, t, t}};
    const std::vector<uint16_t> px = ReadPixels(r->surface);
    ASSERT_EQ(px.size(), 16u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(px[size_t(y * 8 + x)], Rgb565(&Warm, expected[y][x])) << x << "," << y;

    // A raw sprite is converted through the default palette and keeps its own width.
    ASSERT_EQ(db.GetSprite("Pebble", &r, palettes.FindPalette("Pebble", 1), CV2Database::kSurface), 1);
    ASSERT_NE(r->surface, nullptr);
    ASSERT_EQ(r->surface->GetWidth(), 3);
    const std::vector<uint16_t> rawPx = ReadPixels(r->surface);
    ASSERT_EQ(rawPx.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(rawPx[i], Rgb565(&Bright, rawImage[i])) << i;
    db.Release("Warm Hedge");
    db.Release("Pebble");
}

}  // namespace
