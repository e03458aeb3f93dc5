#include "world/Tileset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "display/DDraw.h"
#include "display/IDirectXDraw.h"
#include "platform/ThreadName.h"
#include "world/LightMap.h"
#include "world/LockOrder.h"
#include "world/NTime.h"
#include "world/ObjectMapView.h"
#include "world/Weather.h"
#include "world/VisualObjectList.h"

DDrawSurface* g_terrainBackSurface = nullptr;
DDrawSurface* g_zoomSurface = nullptr;
std::atomic<bool> g_mapIdsPreloaded{false};

const std::array<const char*, Tileset::kWorldSlots> Tileset::kWorldMapNames = {
    "v2_WorldMap.Map", "v2_DungeonMap.Map",  "v2_CavernMap.Map",   "v2_Underworld.Map",
    "v2_VexWorld.Map", "v2_Extension01.Map", "v2_Extension02.Map", "v2_Extension03.Map"};

namespace {

// Floor division for pixel-to-cell conversion of negative offsets.
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

constexpr uint16_t kGround[4] = {
    static_cast<uint16_t>((46 >> 3) << 11 | (92 >> 2) << 5 | (40 >> 3)),
    static_cast<uint16_t>((52 >> 3) << 11 | (100 >> 2) << 5 | (44 >> 3)),
    static_cast<uint16_t>((58 >> 3) << 11 | (88 >> 2) << 5 | (42 >> 3)),
    static_cast<uint16_t>((40 >> 3) << 11 | (84 >> 2) << 5 | (36 >> 3)),
};

constexpr int kWeatherArraySize = 2;
constexpr size_t kBlendScratchBytes = 1024;
constexpr uint32_t kPreloadKeepAliveMs = 1000;

// Loaders of one function run one at a time: a loader shared by many ids loads the same sprites
// for each of them. The function's address picks one of these locks.
std::mutex& LoaderLock(Tileset::GraphicLoader loader) {
    static std::array<std::mutex, 64> locks;
    const auto bits = reinterpret_cast<uintptr_t>(loader);
    return locks[(bits >> 4) % locks.size()];
}

Tileset* g_tileset = nullptr;
std::once_flag g_tilesetOnce;

// A map view as the world objects ask it (ObjectMapView): the step in progress, the lift of a
// cell, the foreground in front of an object, the fir's base and the ground of a cell.
class TilesetObjectMapView final : public ObjectMapView {
public:
    explicit TilesetObjectMapView(Tileset& tiles) : tiles_(tiles) {}
    bool StepInProgress(int16_t& stepX, int16_t& stepY) override {
        stepX = tiles_.m_stepX;
        stepY = tiles_.m_stepY;
        return tiles_.Scrolling() != 0;
    }
    void GetStandOffset(int16_t column, int16_t row, int16_t& offsetX, int16_t& offsetY, int16_t& height) override {
        tiles_.GetStandOffset(column, row, &offsetX, &offsetY, &height);
    }
    void DrawOverlap(int32_t column, int32_t row, int32_t x, int32_t y, SurfaceSprite* image, FrameBounds& bounds,
                     int32_t ownerId) override {
        tiles_.DrawOverlap(column, row, 0, 0, x, y, image, 2, &bounds, ownerId);
    }
    CV2Sprite* FirBase() override { return tiles_.FirBase(); }
    uint16_t GroundId(int32_t x, int32_t y) override { return tiles_.GetGroundId(x, y); }

private:
    Tileset& tiles_;
};

}  // namespace

void Tileset::Create() {
    // Lives for the whole run, with the objects' view of it: threads may draw until the process
    // ends.
    std::call_once(g_tilesetOnce, [] {
        g_tileset = new Tileset(&VisualObjectList::Instance());
        SetObjectMapView(g_tileset->objectView_.get());
    });
}

Tileset& Tileset::Instance() {
    Create();
    return *g_tileset;
}

Tileset::Tileset(VisualObjectList* objects)
    : m_variantTable(0, 65535, static_cast<uint32_t>(std::time(nullptr))), objects_(objects) {
    objectView_ = std::make_unique<TilesetObjectMapView>(*this);
    if (objects_) objects_->SetMapView(objectView_.get());
    for (int i = 0; i < kGroundArrays; ++i) {
        int rows = 0, columns = 0;
        GroundPatternShape(i, rows, columns);
        m_groundPatterns[static_cast<size_t>(i)].Allocate(rows * columns);
    }
    for (SpriteArray& a : m_weatherArrays) a.Allocate(kWeatherArraySize);
    m_weatherSprites = std::make_unique<CV2Sprite[]>(kWeatherSingles);
    m_furtherSprites = std::make_unique<CV2Sprite[]>(kFurtherSingles);
    // Until the graphics set-up sizes them, each layer is one cell.
    for (CellBuffer& layer : m_layers) layer.Allocate(1);
    // The first filling is never read.
    m_variantTable.Reseed(1, 12, 65498478u, 0);
    m_objectSprites.Allocate(kObjectSprites);
    m_treeSprites.Allocate(kTreeSprites);
    m_drawCases = std::make_unique<GraphicDrawTable>();
    m_graphicLoaded = std::make_unique<std::atomic<uint8_t>[]>(kGraphicIds);
    for (int i = 0; i < kGraphicIds; ++i) m_graphicLoaded[static_cast<size_t>(i)].store(0, std::memory_order_relaxed);
    for (auto& scratch : m_blendScratch) scratch = std::make_unique<uint8_t[]>(kBlendScratchBytes);
    m_paths.filePath = [](const std::string& name, const std::string& server) {
        return UserSettings::Instance().GetServerFilePath(name, server);
    };
    m_paths.serverName = [] { return UserSettings::Instance().GetServerName(); };
}

Tileset::~Tileset() {
    if (objects_ && objects_->MapView() == objectView_.get()) objects_->SetMapView(nullptr);
    // The surfaces are released by ReleaseSurfaces at shutdown; the wall sets, their sprites, the
    // layers and buffers go with their owners.
    m_wallSetById.fill(nullptr);
}

VisualObjectList& Tileset::Objects() { return objects_ ? *objects_ : VisualObjectList::Instance(); }

void Tileset::Lock() {
    m_worldLock.Enter();
    NotifyWorldLock(WorldLockId::World, true);
}

void Tileset::Unlock() {
    NotifyWorldLock(WorldLockId::World, false);
    m_worldLock.Leave();
}

// ---- Sizes ----

void Tileset::SetTileSize(int8_t width, int8_t height) {
    m_tileWidth = width;
    m_tileHeight = height;
    if (width > 0 && height > 0)
        m_tileSprite.Create(static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0, 0, 0, 0, 0, 0);
}

void Tileset::SetViewTiles(int8_t columns, int8_t rows) {
    WorldHold l(*this);
    // Being signed 8-bit, the view is at most 126 tiles plus one.
    const int8_t x = static_cast<int8_t>(std::clamp<int>(columns, 0, kMaxViewTiles) + 1);
    const int8_t y = static_cast<int8_t>(std::clamp<int>(rows, 0, kMaxViewTiles) + 1);
    m_viewTilesX = m_shownTilesX = x;
    m_viewTilesY = m_shownTilesY = y;
    VisualObjectList& objects = Objects();
    ObjectsHold o(objects);
    objects.SetViewRange(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
}

void Tileset::SetWindowSize(int16_t width, int16_t height) {
    m_windowWidth = width;
    m_windowHeight = height;
}

void Tileset::SetWorldSize(int16_t width, int16_t height) {
    m_worldWidth = width;
    m_worldHeight = height;
}

void Tileset::SetMaxWorlds(int8_t count) {
    WorldHold l(*this);
    m_maxWorlds = count;
    m_worldCount = 0;
}

// ---- Worlds ----

void Tileset::SetPathSource(PathSource source) {
    WorldHold l(*this);
    if (source.filePath) m_paths.filePath = std::move(source.filePath);
    if (source.serverName) m_paths.serverName = std::move(source.serverName);
}

bool Tileset::AddWorld(const std::string& baseName) {
    WorldHold l(*this);
    const int w = m_worldCount.load();
    if (w < 0 || w >= kWorldSlots) {
        DEBUG_LOG("Tileset::AddWorld --> %s refused: all %d world slots are taken", baseName.c_str(), kWorldSlots);
        return false;
    }
    const std::string server = m_paths.serverName ? m_paths.serverName() : std::string();
    const std::string gamePath = m_paths.filePath(baseName, "");
    const std::string serverPath = m_paths.filePath(baseName, server);
    for (int k = 0; k < kLayers; ++k) {
        m_layerPaths[static_cast<size_t>(k)][static_cast<size_t>(w)] = gamePath + kLayerSuffixes[k];
        m_layerPaths[static_cast<size_t>(k + kLayers)][static_cast<size_t>(w)] = serverPath + kLayerSuffixes[k];
    }
    m_worldCount = static_cast<int8_t>(w + 1);
    return true;
}

const std::string& Tileset::LayerPath(int k, int world) const {
    static const std::string empty;
    if (k < 0 || k >= 2 * kLayers || world < 0 || world >= m_worldCount.load()) return empty;
    return m_layerPaths[static_cast<size_t>(k)][static_cast<size_t>(world)];
}

void Tileset::RemoveAllWorlds() {
    WorldHold l(*this);
    for (auto& row : m_layerPaths)
        for (std::string& p : row) p.clear();
    m_worldCount = 0;
}

// ---- Graphics tables ----

void Tileset::SetGraphicLoader(int32_t id, GraphicLoader loader) {
    if (ValidId(id)) m_graphicLoaders[static_cast<size_t>(id)] = loader;
}

Tileset::GraphicLoader Tileset::GetGraphicLoader(int32_t id) const {
    return ValidId(id) ? m_graphicLoaders[static_cast<size_t>(id)] : nullptr;
}

void Tileset::ClearGraphicLoaders() {
    m_graphicLoaders.fill(nullptr);
    m_secondLoaders.clear();
}

void Tileset::SetSecondLoader(int32_t id, GraphicLoader loader) {
    if (!ValidId(id)) return;
    for (auto it = m_secondLoaders.begin(); it != m_secondLoaders.end(); ++it)
        if (it->first == id) {
            if (loader)
                it->second = loader;
            else
                m_secondLoaders.erase(it);
            return;
        }
    if (loader) m_secondLoaders.emplace_back(id, loader);
}

Tileset::GraphicLoader Tileset::GetSecondLoader(int32_t id) const {
    for (const auto& [k, loader] : m_secondLoaders)
        if (k == id) return loader;
    return nullptr;
}

bool Tileset::RegisterWallSet(int32_t firstId, const char* prefix, int32_t variantCount, int32_t exceptionCount) {
    const int32_t lastId = firstId + 13 + 2 * std::max(exceptionCount, 0);
    const char* refusal = nullptr;
    if (m_wallSetCount >= kMaxWallSets)
        refusal = "no free slot";
    else if (variantCount < 1)
        refusal = "variant count below 1";
    else if (exceptionCount < 0 || exceptionCount > WallSet::kMaxExceptions)
        refusal = "exception count outside 0 to 5";
    else if (!prefix || std::strlen(prefix) > WallSet::kMaxPrefix)
        refusal = "no prefix or one too long";
    else if (!ValidId(firstId) || !ValidId(std::max(lastId, firstId + 9)))
        refusal = "ids outside the table";
    for (int t = 0; !refusal && t < kWallSetTables; ++t)
        if (m_wallSetSprites.Count(t) >= kWallSetTableSize) refusal = "a group table is full";
    if (refusal) {
        DEBUG_LOG("Tileset::RegisterWallSet --> refused (%s): first id %d, prefix \"%s\", %d variants, %d exceptions",
                  refusal, firstId, prefix ? prefix : "", variantCount, exceptionCount);
        return false;
    }
    // Every set takes the next slot of all fourteen tables, so the counts stay equal.
    const int32_t slot = m_wallSetSprites.Count(0);
    AddWallSetSprites(WallSet::kCorner, WallSet::kCornerSprites);
    AddWallSetSprites(WallSet::kBorder, WallSet::kBorderSprites);
    AddWallSetSprites(WallSet::kPlain, variantCount);
    AddWallSetSprites(WallSet::kDark, variantCount);
    for (int t = WallSet::kException1; t < kWallSetTables; ++t)
        AddWallSetSprites(t, (t - WallSet::kException1) / 2 < exceptionCount ? variantCount : 0);
    auto set =
        std::make_unique<WallSet>(m_wallSetSprites, firstId, std::string(prefix), variantCount, exceptionCount, slot);
    WallSet* s = set.get();
    for (int32_t k = 0; k <= 9; ++k) m_wallSetById[static_cast<size_t>(firstId + k)] = s;
    for (int32_t k = 1; k <= exceptionCount; ++k) {
        m_wallSetById[static_cast<size_t>(firstId + 12 + 2 * k)] = s;
        m_wallSetById[static_cast<size_t>(firstId + 13 + 2 * k)] = s;
    }
    m_wallSets.push_back(std::move(set));
    ++m_wallSetCount;
    return true;
}

WallSet* Tileset::GetWallSet(int32_t id) const {
    return ValidId(id) ? m_wallSetById[static_cast<size_t>(id)] : nullptr;
}

bool Tileset::IsGraphicLoaded(int32_t id) const {
    return ValidId(id) && m_graphicLoaded[static_cast<size_t>(id)].load(std::memory_order_acquire) != 0;
}

void Tileset::SetGraphicLoaded(int32_t id, bool loaded) {
    if (ValidId(id)) m_graphicLoaded[static_cast<size_t>(id)].store(loaded ? 1 : 0, std::memory_order_release);
}

bool Tileset::LoadGraphic(int32_t id) {
    if (!ValidId(id)) return false;
    if (IsGraphicLoaded(id)) return true;
    // A load step that throws leaves the id unmarked (its next use tries again) and the id is
    // drawn as the placeholder meanwhile.
    try {
        if (GraphicLoader loader = m_graphicLoaders[static_cast<size_t>(id)]) {
            {
                std::lock_guard<std::mutex> serial(LoaderLock(loader));
                RunGraphicLoader(loader);
            }
            if (GraphicLoader second = GetSecondLoader(id)) {
                std::lock_guard<std::mutex> serial(LoaderLock(second));
                RunGraphicLoader(second);
            }
            SetGraphicLoaded(id, true);  // only after the loader has returned
            return true;
        }
        if (WallSet* set = m_wallSetById[static_cast<size_t>(id)]) {
            set->Load();
            SetGraphicLoaded(id, true);
            return true;
        }
    } catch (const std::exception& e) {
        DEBUG_LOG("Tileset::LoadGraphic --> id %d not loaded: %s", id, e.what());
    } catch (...) {
        DEBUG_LOG("Tileset::LoadGraphic --> id %d not loaded", id);
    }
    return false;
}

namespace {
thread_local Tileset* t_loaderTarget = nullptr;
}  // namespace

void Tileset::RunGraphicLoader(GraphicLoader loader) {
    if (!loader) return;
    Tileset* previous = t_loaderTarget;
    t_loaderTarget = this;
    struct Restore {
        Tileset* p;
        ~Restore() { t_loaderTarget = p; }
    } restore{previous};
    loader();
}

Tileset& Tileset::LoaderTarget() { return t_loaderTarget ? *t_loaderTarget : Instance(); }

// ---- Graphic preload ----

int Tileset::PreloadWorkerCount() { return std::max(2, static_cast<int>(std::thread::hardware_concurrency())); }

void Tileset::PreloadWorker(int index, PreloadList& list, IClock& clock, const KeepAliveSender& keepAlive) {
    uint32_t t = clock.NowMs();
    size_t i = 0;
    while (true) {
        int32_t id = -1;
        {
            std::lock_guard<std::mutex> l(list.mutex);
            while (i < list.ids.size() && list.ids[i] == -1) ++i;
            if (i >= list.ids.size()) return;
            id = list.ids[i];
            list.ids[i] = -1;
        }
        if (!IsGraphicLoaded(id)) LoadGraphic(id);
        if (index == 0 && clock.NowMs() - t > kPreloadKeepAliveMs) {
            t = clock.NowMs();
            if (keepAlive) keepAlive();
            std::this_thread::yield();
        }
        ++i;
    }
}

bool Tileset::PreloadGraphics(std::vector<int32_t> ids, int workers, IClock* clock, KeepAliveSender keepAlive) {
    PreloadList list;
    list.ids = std::move(ids);
    IClock& c = clock ? *clock : SystemClock();
    const int n = workers > 0 ? workers : PreloadWorkerCount();
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(n));
    bool started = true;
    try {
        for (int i = 0; i < n; ++i)
            pool.emplace_back([this, i, &list, &c, &keepAlive] {
                qyx::platform::NameThisThread("tile-preload");
                PreloadWorker(i, list, c, keepAlive);
            });
    } catch (const std::exception& e) {
        started = false;
        // The workers already running take the whole list between them.
        for (std::thread& t : pool) t.join();
        DEBUG_LOG("Tileset::PreloadGraphics --> worker %zu not started: %s", pool.size(), e.what());
        return false;
    }
    for (std::thread& t : pool) t.join();
    return started;
}

// ---- Sprites ----

void Tileset::GroundPatternShape(int index, int& rows, int& columns) {
    rows = columns = 0;
    if (index < 0 || index >= kGroundArrays) return;
    if (index < 78)
        rows = columns = 16;  // 78 grids of 16 x 16
    else if (index == 78)
        rows = 96, columns = 16;  // six 16 x 16 grids in one array
    else if (index < 82)
        rows = columns = 32;  // three of 32 x 32
    else if (index < 86)
        rows = columns = 8;  // four of 8 x 8
    else if (index < 89)
        rows = columns = 5;  // three of 5 x 5
    else if (index == 89)
        rows = columns = 4;
    else if (index == 90)
        rows = columns = 10;
    else if (index == 91)
        rows = columns = 14;
    else if (index == 92)
        rows = columns = 15;
    else if (index == 93)
        rows = 6, columns = 7;
    else
        rows = 1, columns = 6;  // six variants picked at random
}

bool Tileset::AllocateGraphicFamily(int index, int32_t count) {
    if (index < 0 || index >= kGraphicFamilies || count <= 0) return false;
    SpriteArray& family = m_graphicFamilies[static_cast<size_t>(index)];
    if (m_graphicFamilySprites - family.count + count > kGraphicFamilySprites) return false;
    m_graphicFamilySprites += count - family.count;
    family.Allocate(count);
    return true;
}

bool Tileset::AddWallSetSprites(int table, int32_t count) { return m_wallSetSprites.Add(table, count); }

int32_t Tileset::SpriteCount() const {
    int32_t n = kWeatherSingles + kFurtherSingles;
    for (const SpriteArray& a : m_groundPatterns) n += a.count;
    for (const SpriteArray& a : m_weatherArrays) n += a.count;
    return n + m_graphicFamilySprites;
}

// ---- Surfaces ----

void Tileset::ReleaseSurfaces() {
    for (DDrawSurface** s : {&m_frameSurface, &g_zoomSurface, &m_terrainSurface, &g_terrainBackSurface}) {
        if (*s && (*s)->IsLost() == DD_OK) (*s)->Release();
        *s = nullptr;
    }
}

// ---- Light and the range ellipse ----

uint16_t Tileset::RgbToPixel(uint32_t colour) {
    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

std::vector<RangeEllipsePoint> Tileset::MakeLightMask(int cx, int cy, unsigned width, unsigned height,
                                                      DDrawSurface* surface, uint32_t colour, uint8_t maxOpacity,
                                                      int band) {
    std::vector<RangeEllipsePoint> points;
    if (!Global::GetInstance().IsLargeView() || !surface) return points;
    const unsigned a = width / 2, b = height / 2;
    if (a == 0 || b == 0 || band <= 0) return points;
    const uint16_t c565 = RgbToPixel(colour);
    const double a2 = double(int32_t(a * a)), b2 = double(int32_t(b * b));
    const double ab = a2 * b2;
    const int reachX = static_cast<int>(a) + band + 4, reachY = static_cast<int>(b) + band + 4;
    const float inner = static_cast<float>(4 + band) / static_cast<float>(a);
    const float outer = 1.0f + static_cast<float>(band) / static_cast<float>(a);
    for (int y = cy - reachY; y <= cy + reachY; ++y) {
        const int32_t dy = y - cy;
        const double dyTerm = double(dy * dy) * a2;
        for (int x = cx - reachX; x <= cx + reachX; ++x) {
            const int32_t dx = x - cx;
            const double t = (double(dx * dx) * b2 + dyTerm) / ab;
            if (t <= 1.0) {
                const float w = static_cast<float>(1.0 - t);
                if (w <= inner) {
                    const float w2 = w * static_cast<float>(a) / static_cast<float>(4 + band);
                    points.push_back({x, y, c565, static_cast<uint8_t>(static_cast<int>(maxOpacity * (1.0f - w2)))});
                }
            } else if (t <= outer) {
                const double u = (t - 1.0) * a / band;
                points.push_back({x, y, c565, static_cast<uint8_t>(static_cast<int>(maxOpacity * (1.0 - u)))});
            }
        }
    }
    return points;
}

void Tileset::SetLightEntriesColour(std::vector<RangeEllipsePoint>& points, uint32_t colour) {
    if (!Global::GetInstance().IsLargeView()) return;
    const uint16_t c = RgbToPixel(colour);
    std::lock_guard<std::mutex> l(m_mutex);
    for (RangeEllipsePoint& p : points) p.colour = c;
}

void Tileset::SetRangeEllipse(std::vector<RangeEllipsePoint> points) {
    std::lock_guard<std::mutex> l(m_mutex);
    m_rangeEllipse = std::move(points);
}

std::vector<RangeEllipsePoint> Tileset::CopyRangeEllipse() {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_rangeEllipse;
}

// ---- Jumps, steps and frames ----

void Tileset::SetMapLoadingHook(void (*hook)()) { mapLoadingHook_.store(hook); }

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
            const int32_t spanEnd =
                std::min(width, col + (kCellWidth - (rel - FloorDiv(rel, kCellWidth) * kCellWidth)));
            uint16_t colour = kGround[static_cast<uint32_t>(cellX * 7 + cellY * 13) & 3];
            if (edge) colour = kGround[3];
            std::fill(line + col, line + spanEnd, colour);
            col = spanEnd;
        }
    }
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
