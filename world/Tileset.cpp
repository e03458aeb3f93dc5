#include "world/Tileset.h"

#include <algorithm>
#include <filesystem>

#include "core/ProcessState.h"
#include "display/DDraw.h"
#include "display/IDirectXDraw.h"
#include "world/LockOrder.h"
#include "world/VisualObjectList.h"

namespace {

// Floor division for pixel-to-cell conversion of negative offsets.
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

constexpr uint16_t kGround[4] = {
    static_cast<uint16_t>((46 >> 3) << 11 | (92 >> 2) << 5 | (40 >> 3)),
    static_cast<uint16_t>((52 >> 3) << 11 | (100 >> 2) << 5 | (44 >> 3)),
    static_cast<uint16_t>((58 >> 3) << 11 | (88 >> 2) << 5 | (42 >> 3)),
    static_cast<uint16_t>((40 >> 3) << 11 | (84 >> 2) << 5 | (36 >> 3)),
};

}  // namespace

// The World lock as a scope, seen by the lock-order observer.
class WorldHold {
public:
    explicit WorldHold(Tileset& t) : t_(t) { t_.Lock(); }
    ~WorldHold() { t_.Unlock(); }
    WorldHold(const WorldHold&) = delete;
    WorldHold& operator=(const WorldHold&) = delete;

private:
    Tileset& t_;
};

class ObjectsHold {
public:
    explicit ObjectsHold(VisualObjectList& o) : o_(o) { o_.Lock(); }
    ~ObjectsHold() { o_.Unlock(); }
    ObjectsHold(const ObjectsHold&) = delete;
    ObjectsHold& operator=(const ObjectsHold&) = delete;

private:
    VisualObjectList& o_;
};

Tileset& Tileset::Instance() {
    static Tileset tileset(&VisualObjectList::Instance());
    return tileset;
}

Tileset::Tileset(VisualObjectList* objects) : objects_(objects) {}

VisualObjectList& Tileset::Objects() { return objects_ ? *objects_ : VisualObjectList::Instance(); }

void Tileset::Lock() {
    lock_.Enter();
    NotifyWorldLock(WorldLockId::World, true);
}

void Tileset::Unlock() {
    NotifyWorldLock(WorldLockId::World, false);
    lock_.Leave();
}

bool Tileset::AddWorld(const std::string& baseName) {
    WorldHold l(*this);
    if (worlds_.size() >= kMaxWorlds) return false;
    worlds_.push_back(baseName);
    worldCount_ = static_cast<uint8_t>(worlds_.size());
    return true;
}

std::array<std::string, Tileset::kLayers> Tileset::LayerFiles(int world) const {
    std::array<std::string, kLayers> files;
    if (world < 0 || world >= static_cast<int>(worldCount_.load())) return files;
    for (int i = 0; i < kLayers; ++i) files[size_t(i)] = worlds_[size_t(world)] + ".l" + std::to_string(i + 1);
    return files;
}

void Tileset::RemoveAllWorlds() {
    WorldHold l(*this);
    worlds_.clear();
    worldCount_ = 0;
}

void Tileset::SetMapLoadingHook(void (*hook)()) { mapLoadingHook_.store(hook); }

void Tileset::JumpTo(int32_t x, int32_t y, uint16_t world, int, int) {
    WorldHold l(*this);
    x_ = x;
    y_ = y;
    world_ = world;
    scrollDx_ = scrollDy_ = 0;
    scrollSteps_ = 0;
    scrolling_ = 0;
    // The map window around the cell.
    if (GetClientState().inGame.load())
        if (auto hook = mapLoadingHook_.load()) hook();
    bool all = world < worldCount_.load();
    if (all) {
        std::error_code ec;
        for (const std::string& f : LayerFiles(world)) all = all && std::filesystem::is_regular_file(f, ec);
    }
    terrainLoaded_ = all;
    jumps_.fetch_add(1);
}

uint8_t Tileset::MovePlayer(int32_t dx, int32_t dy) {
    WorldHold l(*this);
    dx = std::clamp(dx, -1, 1);
    dy = std::clamp(dy, -1, 1);
    if (dx == 0 && dy == 0) return 0;
    x_ = x_.load() + dx;
    y_ = y_.load() + dy;
    scrollDx_ = static_cast<int16_t>(dx);
    scrollDy_ = static_cast<int16_t>(dy);
    scrollSteps_ = scrollSteps_.load() + 1;
    scrolling_ = 1;
    if (dy == 0) return dx > 0 ? 6 : 4;
    if (dx == 0) return dy > 0 ? 2 : 8;
    if (dx > 0) return dy > 0 ? 3 : 9;
    return dy > 0 ? 1 : 7;
}

void Tileset::FinishScroll() {
    WorldHold l(*this);
    scrollDx_ = scrollDy_ = 0;
    scrolling_ = 0;
}

void Tileset::ResetScrollState() {
    WorldHold l(*this);
    scrollSteps_ = 0;
    scrollDirection_ = 1;
    scrolling_ = 0;
}

void Tileset::DrawGround(uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, int32_t ox, int32_t oy) {
    const int32_t cx = width / 2 + ox, cy = height / 2 + oy;
    const int32_t px = x_.load(), py = y_.load();
    for (int32_t row = 0; row < height; ++row) {
        uint16_t* line = pixels + static_cast<ptrdiff_t>(row) * pitch;
        const int32_t cellY = py + FloorDiv(row - cy + kCellHeight / 2, kCellHeight);
        const bool edge = ((row - cy + kCellHeight / 2) & (kCellHeight - 1)) == 0;
        int32_t col = 0;
        while (col < width) {
            const int32_t rel = col - cx + kCellWidth / 2;
            const int32_t cellX = px + FloorDiv(rel, kCellWidth);
            const int32_t spanEnd = std::min(width, col + (kCellWidth - (rel - FloorDiv(rel, kCellWidth) * kCellWidth)));
            uint16_t colour = kGround[static_cast<uint32_t>(cellX * 7 + cellY * 13) & 3];
            if (edge) colour = kGround[3];
            std::fill(line + col, line + spanEnd, colour);
            col = spanEnd;
        }
    }
}

void Tileset::DrawFrameToPixels(uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, int32_t ox,
                                int32_t oy, bool fullRateTick) {
    if (!pixels || width <= 0 || height <= 0 || pitch < width) return;
    WorldHold world(*this);
    DrawGround(pixels, width, height, pitch, ox, oy);
    VisualObjectList& objects = Objects();
    std::vector<ObjectMark>& marks = marks_;
    marks.clear();
    {
        ObjectsHold held(objects);
        objects.CollectMarks(width / 2 + ox, height / 2 + oy, marks);
    }
    for (const ObjectMark& m : marks) {
        const int32_t x0 = std::max(m.x, 0), y0 = std::max(m.y, 0);
        const int32_t x1 = std::min(m.x + m.w, width), y1 = std::min(m.y + m.h, height);
        for (int32_t y = y0; y < y1; ++y)
            std::fill(pixels + static_cast<ptrdiff_t>(y) * pitch + x0,
                      pixels + static_cast<ptrdiff_t>(y) * pitch + std::max(x0, x1), m.colour);
    }
}

void Tileset::DrawFrameTo(DDrawSurface* surface, int32_t ox, int32_t oy, bool fullRateTick) {
    if (!surface) return;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK || !desc.lpSurface) return;
    DrawFrameToPixels(static_cast<uint16_t*>(desc.lpSurface), static_cast<int32_t>(desc.dwWidth),
                      static_cast<int32_t>(desc.dwHeight), desc.lPitch / 2, ox, oy, fullRateTick);
    surface->Unlock(nullptr);
}

void Tileset::DrawFrame(bool, int32_t ox, int32_t oy, bool fullRateTick) {
    IDirectXDraw* display = GetDirectXDraw();
    if (!display) return;
    DrawFrameTo(display->GetBackBuffer(), ox, oy, fullRateTick);
}

void Tileset::RaiseBanner(uint32_t nowMs) {
    bannerStartMs_ = nowMs;
    bannerUp_ = true;
}

bool Tileset::ExpireBanner(uint32_t nowMs) {
    if (!bannerUp_.load() || nowMs - bannerStartMs_.load() <= kBannerMs) return false;
    bannerUp_ = false;
    return true;
}
