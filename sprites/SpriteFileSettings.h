// Settings that must match the sprite, index and palette files: the byte masks of the index and
// palette containers, the thirteen sprite-header field masks and the key suffix of enciphered
// sprites, and the folder the files are read from. The built-in values are the defaults.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct SpriteFileSettings {
    static constexpr int kHeaderFields = 13;

    uint8_t indexMask = 0x6B;
    uint8_t paletteMask = 0x3D;
    // One mask per header field, in header order; 16-bit fields use the low 16 bits.
    uint32_t headerMasks[kHeaderFields] = {0x5A3C, 0x1E2D,      0x7C41, 0x0B96, 0x3E5F,      0x62A1,     0x4D17,
                                           0x2B88, 0x9C3A5E71u, 0x6D0E, 0x11C7, 0xA5F03C96u, 0x3C69E1B4u};
    // Appended to a sprite's name to make the key of an enciphered sprite (seven characters).
    std::string cipherKeySuffix = "#Qv2Bf!";
    // The folder of the sprite files; empty means "Game Files" beside the executable.
    std::string dataFolder;
};

SpriteFileSettings GetSpriteFileSettings();
void SetSpriteFileSettings(const SpriteFileSettings& settings);
// The folder the sprite files are read from (the setting, or "Game Files" beside the executable).
std::string GetSpriteDataFolder();
// The path of a file of the data folder, its name matched without regard to case.
std::string SpritePath(const std::string& folder, const std::string& name);
// Opens a file of the data folder, matching its name without regard to case when the exact name
// does not exist. Null when it does not open.
FILE* OpenSpriteFile(const std::string& folder, const std::string& name);
