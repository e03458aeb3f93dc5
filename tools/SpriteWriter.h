// Writes sprite index, data and palette files in the game's formats: every sprite kind, both index
// files and both palette files. Used by the tests and by morvane_make_sprites.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sprites/SpriteFileSettings.h"

namespace spritewriter {

struct SpriteSpec {
    std::string name;
    uint16_t kind = 1;  // 1 raw, 2 run-coded, 3 empty, 10 enciphered, any other deflated
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t offsetX = 0;
    int16_t offsetY = 0;
    int16_t mirroredOffsetX = 0;
    int16_t mirroredOffsetY = 0;
    uint16_t reserved2 = 0;
    uint32_t reserved16 = 0;
    uint16_t type = 0;
    uint16_t transparentIndex = 0;
    // height rows of width palette indexes (the writer widens rows to a multiple of 4 where the
    // kind wants it, with the transparent index).
    std::vector<uint8_t> image;
    // Run-coded sprites: pixels with a non-zero entry here become shadow runs (no pixel bytes).
    std::vector<uint8_t> shadow;
    // Run-coded sprites: this exact run code instead of one made from the image.
    std::vector<uint8_t> runCode;
    // Replaces the whole stored body (bad-input fixtures); the header sizes then describe it as
    // given by storedSize/unpackedSize below when those are non-zero.
    std::vector<uint8_t> rawBody;
    uint32_t storedSizeOverride = 0;
    uint32_t unpackedSizeOverride = 0;
};

struct PaletteSpec {
    std::string name;
    uint8_t colours[768] = {};
    bool trailingP = false;  // store the name with a trailing capital P
};

struct IndexEntry {
    std::string name;  // written into the 320-byte field as is (no NUL when it fills the field)
    uint32_t offset = 0;
};

// Run code for an image with rows of `rowWidth` bytes: runs of non-transparent pixels.
std::vector<uint8_t> EncodeRunCode(const std::vector<uint8_t>& image, const std::vector<uint8_t>& shadow,
                                   uint32_t width, uint32_t rowWidth, uint32_t height, uint8_t transparent);
// A container file: plain body masked, deflated, with lengths and checksum.
std::vector<uint8_t> BuildContainer(const std::vector<uint8_t>& plainBody, uint8_t mask);
// One sprite as it stands in a data file: its masked 32-byte header and its body.
std::vector<uint8_t> BuildSprite(const SpriteSpec& sprite, const SpriteFileSettings& settings);
std::vector<uint8_t> BuildIndexBody(const std::vector<IndexEntry>& entries);
std::vector<uint8_t> BuildPaletteBody(const std::vector<PaletteSpec>& palettes);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Writes a set's index ("V2DataI.did" or "V2KWSDataI.did") and its data file 00 ("V2Data00.dda" or
// "V2KWSData00.dda"); answers the offsets given to the sprites in `offsets` when asked.
bool WriteSpriteSet(const std::string& folder, int set, const std::vector<SpriteSpec>& sprites,
                    const SpriteFileSettings& settings, std::vector<uint32_t>* offsets = nullptr);
// Writes "V2ColorI.dpd" (set 0) or "V2KWSColorI.dpd" (set 1).
bool WritePaletteFile(const std::string& folder, int set, const std::vector<PaletteSpec>& palettes,
                      const SpriteFileSettings& settings);

}  // namespace spritewriter
