// The map view: the registered worlds, the player's place in them, the scroll state of a step and
// the drawing of a frame (terrain, then the world objects).
//
// The World lock (Lock/Unlock, re-entrant) guards everything here. Paths that also take the
// Objects lock (VisualObjectList) take World first.
//
// The layer files of a world are looked for at each jump (the map-loading indicator shows the
// load); their terrain format is read by the full map view. Until then, and whenever they are
// missing, the view is drawn as a plain ground of cells, so the program runs without map data.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Locks.h"
#include "world/VisualObjectList.h"

class DDrawSurface;

class Tileset {
public:
    static constexpr int kLayers = 6;
    static constexpr int kMaxWorlds = 255;  // the loaded-world count is one byte
    static constexpr int32_t kCellWidth = 32, kCellHeight = 16;

    static Tileset& Instance();
    explicit Tileset(VisualObjectList* objects = nullptr);

    // The World lock.
    void Lock();
    void Unlock();
    CriticalSectionWrapper& LockObject() { return lock_; }

    // Registers the next world (0 first) with the six layer files made from the base name
    // ("<base>.l1" ... "<base>.l6"). False when the table is full.
    bool AddWorld(const std::string& baseName);
    int LoadedWorlds() const { return static_cast<int>(worldCount_.load()); }
    std::array<std::string, kLayers> LayerFiles(int world) const;
    void RemoveAllWorlds();

    // Jumps the view to a cell: resets scrolling, loads the map window around it and rebuilds
    // the view. World lock held.
    void JumpTo(int32_t x, int32_t y, uint16_t world, int placementFlag, int updateZone);
    // One step of the player: the view moves by (dx, dy) (each -1, 0 or 1) and the pending
    // scroll offsets take the step. Returns the keypad facing of the step (0 for none).
    uint8_t MovePlayer(int32_t dx, int32_t dy);
    // Completes a pending scroll at once.
    void FinishScroll();
    // Placement resets: scroll-step count 0, direction 1, not scrolling.
    void ResetScrollState();

    int32_t X() const { return x_.load(); }
    int32_t Y() const { return y_.load(); }
    uint16_t World() const { return world_.load(); }
    int16_t ScrollDx() const { return scrollDx_.load(); }
    int16_t ScrollDy() const { return scrollDy_.load(); }
    int32_t ScrollSteps() const { return scrollSteps_.load(); }
    uint8_t Scrolling() const { return scrolling_.load(); }
    bool TerrainLoaded() const { return terrainLoaded_.load(); }
    uint32_t Jumps() const { return jumps_.load(); }

    // Draws terrain and objects into the display's back buffer. The Objects lock is taken inside.
    void DrawFrame(bool fullRedraw, int32_t originX, int32_t originY, bool fullRateTick);
    // The same into a surface.
    void DrawFrameTo(DDrawSurface* surface, int32_t originX, int32_t originY, bool fullRateTick);
    // The same into RGB565 pixels (pitch in pixels).
    void DrawFrameToPixels(uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, int32_t originX,
                           int32_t originY, bool fullRateTick);

    // The banner of the map view: raised with its start time, shown while up, cleared by the
    // game loop once more than kBannerMs have passed.
    static constexpr uint32_t kBannerMs = 5000;
    void RaiseBanner(uint32_t nowMs);
    // Clears the banner when its time is over; true when it was cleared now.
    bool ExpireBanner(uint32_t nowMs);
    bool BannerUp() const { return bannerUp_.load(); }

    // Called with true while the map window loads in game (the map-loading indicator).
    void SetMapLoadingHook(void (*hook)());

private:
    void DrawGround(uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, int32_t originX, int32_t originY);
    VisualObjectList& Objects();

    CriticalSectionWrapper lock_;
    VisualObjectList* objects_;
    std::vector<std::string> worlds_;
    std::atomic<uint8_t> worldCount_{0};
    std::atomic<int32_t> x_{0}, y_{0};
    std::atomic<uint16_t> world_{0};
    std::atomic<int16_t> scrollDx_{0}, scrollDy_{0};
    std::atomic<int32_t> scrollSteps_{0};
    std::atomic<uint8_t> scrollDirection_{1};
    std::atomic<uint8_t> scrolling_{0};
    std::atomic<bool> terrainLoaded_{false};
    std::atomic<uint32_t> jumps_{0};
    std::atomic<bool> bannerUp_{false};
    std::atomic<uint32_t> bannerStartMs_{0};
    std::atomic<void (*)()> mapLoadingHook_{nullptr};
    std::vector<ObjectMark> marks_;  // reused by each frame (World lock held)
};
