// The named palettes of the palette files "V2ColorI.dpd" and "V2KWSColorI.dpd", loaded once, and
// the choice of a sprite's palette by the longest palette name that begins the sprite's name.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CV2PalManager {
public:
    static constexpr size_t kPaletteBytes = 768;
    static constexpr size_t kRecordSize = 836;
    static constexpr size_t kNameOffset = 4;
    static constexpr size_t kNameSize = 64;
    static constexpr size_t kColoursOffset = 68;
    static constexpr const char* kDefaultName = "Bright1";

    // The single manager, loaded from the sprite data folder on first use.
    static CV2PalManager& Get();

    // Loads the palette files of `folder` with the palette mask of the settings.
    explicit CV2PalManager(const std::string& folder);
    virtual ~CV2PalManager();

    // The palette of a sprite name: mode 1 matches whole palette names; mode 10 or more palette
    // names ending in that two-digit number; any other mode names ending in the digit '0' + mode.
    // The default palette when nothing matches; null when the manager holds no palettes.
    const uint8_t* FindPalette(const std::string& spriteName, int mode) const;
    // A copy of FindPalette's answer owned by the caller (null when there is none).
    uint8_t* CopyPalette(const std::string& spriteName, int mode) const;
    const uint8_t* GetDefaultPalette() const { return defaultPalette_; }
    size_t GetCount() const { return records_.size(); }

private:
    struct Record {
        std::string name;
        uint8_t colours[kPaletteBytes];
    };
    std::vector<Record> records_;
    uint8_t* defaultPalette_ = nullptr;
};
