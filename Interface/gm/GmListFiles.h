// The three files the server's operators supply for the game-master panel (all integers
// little-endian, packed blocks are zlib streams):
//   map index "UseMapBDI.dat": i32 count, u32 packed size, packed block of at most 54000 bytes
//     (1000 u32 image offsets, then 1000 names of 50 bytes);
//   map images "UseMapBDD.dat": at each offset u32 packed size and a block that unpacks to exactly
//     624 x 380 palette indexes (bottom row first) and a 768-byte red-green-blue palette;
//   draw patterns "gmtdr.bin": i32 count, then records of a 100-byte name and 46 x 36 i32 cells.
// Nothing here reads or writes past a buffer: counts above 1000 and packed sizes beyond the end of
// the file refuse the file, an image block must unpack to its exact size, and a pattern file
// shorter than its count keeps the whole records it holds.
//
// The files are looked for in places given by a locator: by default the folder of the server
// chosen at login under "Server Files", then "Game Files"; the first place that opens is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gmfiles {

constexpr int kMapWidth = 624, kMapHeight = 380;
constexpr size_t kPixelBytes = size_t(kMapWidth) * kMapHeight;  // 237120
constexpr size_t kPaletteBytes = 768;
constexpr size_t kImageBytes = kPixelBytes + kPaletteBytes;  // 237888
constexpr int kMaxEntries = 1000;
constexpr size_t kIndexNameBytes = 50;
constexpr size_t kIndexUnpackedBytes = 4 * kMaxEntries + kIndexNameBytes * kMaxEntries;  // 54000
constexpr int kGridRows = 46, kGridColumns = 36;
constexpr size_t kPatternNameBytes = 100;
constexpr size_t kPatternRecordBytes = kPatternNameBytes + 4 * kGridRows * kGridColumns;  // 6724
// No operator file is read past this size.
constexpr uint64_t kMaxFileBytes = 64ull << 20;
constexpr const char* kMapIndexFile = "UseMapBDI.dat";
constexpr const char* kMapImageFile = "UseMapBDD.dat";
constexpr const char* kPatternFile = "gmtdr.bin";

}  // namespace gmfiles

struct GmMapIndexEntry {
    char name[256] = {};
    uint32_t offset = 0;
};

struct GmDrawPattern {
    char name[128] = {};
    int32_t cells[gmfiles::kGridRows][gmfiles::kGridColumns] = {};
};

namespace gmfiles {

// The map index from the file's bytes; false (out empty) for a refused file.
bool ParseMapIndex(const uint8_t* data, size_t size, std::vector<GmMapIndexEntry>& out);
// The index entry of world w ("GMMap%02d", letter case ignored, the first of equal names); -1 when
// there is none.
int FindWorld(const std::vector<GmMapIndexEntry>& index, int world);
// The image record at `offset` of an in-memory image file: pixels top row first and palette. False
// leaves both buffers untouched.
bool ReadImageRecord(const uint8_t* data, size_t size, uint64_t offset, uint8_t* pixels, uint8_t* palette);
// The same from the open file `fd`, reading only the record (the caller closes `fd`).
bool LoadImageRecord(int fd, uint64_t offset, uint8_t* pixels, uint8_t* palette);
// The patterns from the file's bytes: out holds the whole records read; false for a refused file.
bool ParsePatterns(const uint8_t* data, size_t size, std::vector<GmDrawPattern>& out);

// ---- where the files are found ----
// Where a file is looked for, in order (null restores the default places). Safe from any thread.
void SetFileLocator(std::function<std::vector<std::string>(const std::string& file)> locate);
std::vector<std::string> FilePlaces(const std::string& file);
// The first of the file's places that opens for reading; empty when none does.
std::string FindFile(const std::string& file);
// The files below are read through the open that found them, never opened again by name.
// The map index from the first place that opens (empty when none does or the file is refused).
std::vector<GmMapIndexEntry> LoadMapIndex();
// World w's image from the image file into the buffers; false leaves both untouched.
bool LoadWorldImage(const std::vector<GmMapIndexEntry>& index, int world, uint8_t* pixels, uint8_t* palette);
// The patterns from the first place that opens (empty when none does or the file is refused).
std::vector<GmDrawPattern> LoadPatterns();

// File builders for tests and the demo data: the same layouts, blocks packed with compress().
struct IndexSlot {
    std::string name;
    uint32_t offset = 0;
};
std::vector<uint8_t> BuildMapIndex(const std::vector<IndexSlot>& slots, int32_t count);
// One image record: pixels top row first (kPixelBytes) and palette (kPaletteBytes).
std::vector<uint8_t> BuildImageRecord(const std::vector<uint8_t>& pixelsTopFirst, const std::vector<uint8_t>& palette);
// The same for pictures of another size (the item pictures' file has the same record form).
std::vector<uint8_t> BuildImageRecord(const std::vector<uint8_t>& pixelsTopFirst, const std::vector<uint8_t>& palette,
                                      int width, int height);
std::vector<uint8_t> BuildPatterns(const std::vector<GmDrawPattern>& patterns, int32_t count);

}  // namespace gmfiles
