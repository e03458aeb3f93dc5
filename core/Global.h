// The world-data object: view geometry, the item-information record, zone names and the zone map,
// area links, help pictures and a few process-wide values. One process-wide instance
// (GetInstance); its re-entrant lock guards the item-information record, zones and area links.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Locks.h"

struct ItemInfoBonus {
    int8_t kind = 0;
    uint32_t extra = 0;  // carried, not shown
    int32_t value = 0;
};

// The answer to an item-information request (message 122), read under Global's lock.
struct ItemInfoData {
    bool valid = false;
    std::string name;
    uint32_t colour = 0;  // 0x00BBGGRR
    uint16_t secondValue = 0;
    int16_t plainRequirement = 0;
    uint8_t flagByte = 0;
    int16_t bonusBaseA = 0;
    int16_t bonusBaseB = 0;
    int16_t requirement2 = 0;
    int32_t damageMin = 0;
    int32_t damageMax = 0;
    int32_t attackDelay = 0;  // milliseconds
    int16_t skillRequirement = 0;
    int16_t requirement1 = 0;
    int16_t requirement3 = 0;
    int16_t requirement4 = 0;
    int16_t requirement5 = 0;
    uint32_t objectId = 0;
    uint8_t askedFromList = 0;           // 1 item slot or list row, 0 world object
    std::vector<ItemInfoBonus> bonuses;  // descending kind (signed), later equal kinds first

    // Inserts before the first entry whose kind is not greater than the new one.
    void InsertBonus(const ItemInfoBonus& b);
    // True when any figure the window shows is non-zero or there are bonuses.
    bool HasInformation() const;
};

// Six 16-bit values of one area link; the map window reads x, y and world.
struct AreaLink {
    uint16_t x = 0, y = 0, world = 0, extra1 = 0, extra2 = 0, extra3 = 0;
};

struct HelpBitmap {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
    std::vector<uint8_t> palette;  // 768 bytes (256 x R, G, B) for 8-bit pictures, else empty
    std::vector<uint8_t> pixels;   // bottom-up rows, each padded to 4 bytes
};

class Global {
public:
    static constexpr int kReferenceWidth = 1600;
    static constexpr int kReferenceHeight = 800;
    static constexpr int kCellWidth = 32;
    static constexpr int kCellHeight = 16;
    static constexpr int kWorldCount = 8;
    static constexpr int kMaxViewCells = 126;  // the view's largest width and height in cells
    static constexpr int kWorldTiles = 3072;   // tiles per side of a world
    static constexpr size_t kZoneMapSize = size_t(kWorldTiles) * kWorldTiles;  // one u8 zone per tile
    static constexpr const char* kZoneNamesFile = "ZoneMapInfo.zfn";
    static constexpr const char* kZoneMapFile = "Zone_Map.dat";
    static constexpr uint32_t kGmLabelColour = 0x009DDF;
    // Results of LoadHelpBitmap.
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kErrorPointer = static_cast<int32_t>(0x80004003u);  // file cannot be opened
    static constexpr int32_t kErrorFail = static_cast<int32_t>(0x80004005u);     // not a usable picture
    static constexpr int32_t kMaxHelpBitmapSide = 8192;

    // The process-wide object; its data files are looked for in the current server's folder, then in
    // "Game Files" (UserSettings).
    static Global& GetInstance();
    Global();
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;

    void Lock() { lock_.Enter(); }
    void Unlock() { lock_.Leave(); }
    CriticalSectionWrapper& GetLock() { return lock_; }

    // 1 << n for n in 0..31, else 1.
    static uint32_t BitForIndex(int n) { return (n >= 0 && n <= 31) ? (1u << n) : 1u; }

    // --- view geometry, from the drawing area's size (negative sizes count as 0) ---
    void SetViewSize(int width, int height);
    int32_t GetClientWidth() const { return clientW_.load(std::memory_order_relaxed); }
    int32_t GetClientHeight() const { return clientH_.load(std::memory_order_relaxed); }
    int32_t GetHalfClientWidth() const { return GetClientWidth() / 2; }
    int32_t GetHalfClientHeight() const { return GetClientHeight() / 2; }
    int32_t GetViewCellsX() const { return cellsX_.load(std::memory_order_relaxed); }
    int32_t GetViewCellsY() const { return cellsY_.load(std::memory_order_relaxed); }
    // Cut down to whole 32 x 16 cells.
    int32_t GetViewWidth() const { return GetViewCellsX() * kCellWidth; }
    int32_t GetViewHeight() const { return GetViewCellsY() * kCellHeight; }
    int32_t GetHalfViewWidth() const { return GetViewWidth() / 2; }
    int32_t GetHalfViewHeight() const { return GetViewHeight() / 2; }
    // Half the view in cells, an odd count rounded up (41 -> 21): the player's view cell.
    int16_t GetHalfViewTilesX() const { return static_cast<int16_t>((GetViewCellsX() + 1) / 2); }
    int16_t GetHalfViewTilesY() const { return static_cast<int16_t>((GetViewCellsY() + 1) / 2); }
    int16_t GetHalfViewCellsX() const { return GetHalfViewTilesX(); }
    int16_t GetHalfViewCellsY() const { return GetHalfViewTilesY(); }
    int32_t GetReferenceWidth() const { return kReferenceWidth; }
    int32_t GetReferenceHeight() const { return kReferenceHeight; }
    bool IsLargeView() const { return GetViewWidth() >= kReferenceWidth && GetViewHeight() >= kReferenceHeight; }

    // --- other values ---
    int GetInterfaceAlpha() const { return interfaceAlpha_.load(std::memory_order_relaxed); }
    void SetInterfaceAlpha(int alpha) { interfaceAlpha_.store(alpha, std::memory_order_relaxed); }
    int32_t GetMouseTileX() const { return mouseTileX_.load(std::memory_order_relaxed); }
    int32_t GetMouseTileY() const { return mouseTileY_.load(std::memory_order_relaxed); }
    void SetMouseTile(int32_t x, int32_t y) {
        mouseTileX_.store(x, std::memory_order_relaxed);
        mouseTileY_.store(y, std::memory_order_relaxed);
    }
    uint32_t GetGmLabelColour() const { return kGmLabelColour; }
    // 1 while the game window has the input focus (set by the focus handlers; starts at 1).
    std::atomic<uint8_t> hasFocus{1};
    void OnAppFocus() { hasFocus.store(1); }
    void OnAppFocusLost() { hasFocus.store(0); }

    // --- item information ---
    // The record; read and write it only between Lock and Unlock.
    ItemInfoData& GetItemInfo() { return itemInfo_; }
    // Frees the name, empties the bonuses, marks the record not valid; id, flag and figures stay.
    void ClearItemInfo();
    void SetItemInfoId(uint32_t id);
    void SetItemInfoFlag(uint8_t flag);

    // --- area links, one list per world 0..7 (other worlds count as 0) ---
    void SetAreaLinks(int world, std::vector<AreaLink> links);
    void ClearAreaLinks();
    std::vector<AreaLink> GetAreaLinks(int world) const;

    // --- data files ---
    // Gives the paths to try for a data file name, in order (the server's folder, then the game
    // folder). Unset: nothing is found.
    using DataPathResolver = std::function<std::vector<std::string>(const std::string& fileName)>;
    void SetDataPathResolver(DataPathResolver resolver);
    // The settings' rule: "Server Files/<folder of the current server>/<name>" when a server is
    // chosen, then "Game Files/<name>".
    static std::vector<std::string> ServerThenGameFiles(const std::string& fileName);
    static std::vector<std::string> ServerThenGameFiles(const class UserSettings& settings,
                                                        const std::string& fileName);
    std::vector<std::string> ResolveDataPaths(const std::string& fileName) const;

    // --- zones ---
    // "ZoneMapInfo.zfn": one zone per line, "world;index;name" (world 0..7, index 0..255); blank
    // lines and lines starting with '#' are skipped, malformed lines are logged and skipped.
    bool LoadZoneNames();
    size_t ParseZoneNames(std::string_view text);
    std::string GetZoneName(int world, int index) const;
    // Loads the world's zone map from "Zone_Map.dat" unless it is the loaded world or a load is
    // under way. The world counts as loaded even when the file is missing or corrupt (no zones then).
    void LoadZoneMap(int world);
    int GetZoneMapWorld() const;  // -1 before the first load
    bool HasZoneMap() const;
    // Zone index at a tile of the loaded world, -1 when none.
    int GetZoneAt(int x, int y) const;
    // Zone check at a tile: a zone different from the current one becomes current and is reported
    // once by TakeZoneChange. SetZonePosition is the check after a jump, TrackZone after a step.
    void SetZonePosition(int x, int y);
    void TrackZone(int x, int y);
    int TakeZoneChange();
    std::string GetCurrentZoneName() const;
    int GetCurrentZone() const;

    // --- help pictures ---
    // Reads a BMP: kErrorPointer when the file cannot be opened; kErrorFail when it does not start
    // with "BM" or its headers, colour table or pixel rows are not all there; kOk otherwise, with
    // out replaced. On failure out is left as it was.
    static int32_t LoadHelpBitmap(const std::string& path, HelpBitmap& out);

private:
    void CheckZone(int x, int y);

    mutable CriticalSectionWrapper lock_;
    std::atomic<int32_t> clientW_{0}, clientH_{0}, cellsX_{0}, cellsY_{0};
    std::atomic<int> interfaceAlpha_{200};
    std::atomic<int32_t> mouseTileX_{0}, mouseTileY_{0};

    ItemInfoData itemInfo_;
    std::array<std::vector<AreaLink>, kWorldCount> areaLinks_;
    DataPathResolver resolver_;

    std::array<std::array<std::string, 256>, kWorldCount> zoneNames_;
    std::vector<uint8_t> zoneMap_;  // empty: no zones
    int zoneWorld_ = -1;
    std::atomic<bool> zoneLoading_{false};
    int currentZone_ = -1;
    std::string currentZoneName_;
    int pendingZoneChange_ = -1;
};
