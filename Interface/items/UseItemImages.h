// The pictures that some items carry: "UseItemBDI.dat" names them and gives each one's place in
// "UseItemBDD.dat", which holds the packed 608 x 455 pictures with 256 colours.
//
// Index file (little-endian): u32 count N, u32 packed size P, P bytes of a zlib stream that
// unpacks to at most 54,000 bytes: 1000 u32 offsets, then 1000 name slots of 50 bytes.
// Picture file: at each offset a u32 packed size S and S bytes of a zlib stream that unpacks to
// exactly 277,408 bytes: 455 rows of 608 palette indices, bottom row first, then 768 bytes of
// palette (red, green, blue).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct UseItemImage {
    std::string name;  // at most 49 characters (its slot)
    uint32_t offset = 0;
};

namespace useitem {
constexpr size_t kMaxEntries = 1000;
constexpr size_t kNameSlot = 50;
constexpr size_t kIndexBlock = 54000;
constexpr int32_t kWidth = 608, kHeight = 455;
constexpr size_t kPixelBytes = size_t(kWidth) * size_t(kHeight);
constexpr size_t kPaletteBytes = 768;
constexpr size_t kPictureBlock = kPixelBytes + kPaletteBytes;  // 277,408
}  // namespace useitem

// The index from the file's bytes; empty for anything that does not unpack.
std::vector<UseItemImage> ParseUseItemIndex(const std::vector<uint8_t>& file);
// The picture at the offset of the file's bytes, top row first, and its palette. False (both
// buffers untouched) when the offset, the sizes or the stream are wrong.
bool ParseUseItemImage(const std::vector<uint8_t>& file, uint32_t offset, uint8_t* pixels, uint8_t* palette);

// The server folder's file, else the game folder's (a server name that is not one plain path
// component uses the game folder alone). Empty when neither can be read.
std::vector<uint8_t> ReadUseItemFile(bool pictures, const std::string& serverName);
// The bytes of the first path that can be read (empty paths skipped); empty when none.
std::vector<uint8_t> ReadFirstUseItemFile(const std::vector<std::string>& paths);
// The picture at `offset` of the first of `paths` that opens as a regular file (empty paths
// skipped), reading only that picture's bytes (its packed size, then its stream), never the file.
bool ReadFirstUseItemImage(const std::vector<std::string>& paths, uint32_t offset, uint8_t* pixels, uint8_t* palette);
std::vector<UseItemImage> LoadUseItemIndex(const std::string& serverName);
bool ReadUseItemImage(const std::string& serverName, uint32_t offset, uint8_t* pixels, uint8_t* palette);
// The first entry whose name equals the item's without regard to case; null for none.
const UseItemImage* FindUseItemImage(const std::vector<UseItemImage>& index, const std::string& name);
