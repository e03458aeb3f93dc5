// The map window: the six layers of 256 x 256 cells around the player, read from the world's
// layer files, and the queries on them.
#include <algorithm>

#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "world/MapLayers.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

constexpr uint16_t kAreaLinkGround = 1;
constexpr uint8_t kMapAnimationLight = 100;

}  // namespace

Tileset::MapLoadHooks Tileset::GetMapLoadHooks() {
    WorldHold hold(*this);
    return mapLoadHooks_;
}

void Tileset::SetMapLoadHooks(MapLoadHooks hooks) {
    Lock();
    mapLoadHooks_ = std::move(hooks);
    Unlock();
}

bool Tileset::HasWindowLayers() const {
    const uint32_t cells = uint32_t(std::max<int>(m_windowWidth, 0)) * uint32_t(std::max<int>(m_windowHeight, 0));
    if (cells == 0) return false;
    for (const CellBuffer& l : m_layers)
        if (l.count != cells) return false;
    return true;
}

uint16_t Tileset::WindowLayerCell(int layer, int32_t column, int32_t row) const {
    if (layer < 0 || layer >= kLayers || !HasWindowLayers()) return 0;
    if (column < 0 || row < 0 || column >= m_windowWidth || row >= m_windowHeight) return 0;
    return m_layers[size_t(layer)].cells[size_t(row) * size_t(m_windowWidth) + size_t(column)];
}

uint16_t Tileset::WindowCell(int layer, int32_t x, int32_t y) const {
    if (!HasWindowLayers()) return 0;
    const int32_t column = std::clamp(x + m_windowCutLeft - m_windowOriginX, 0, int32_t(m_windowWidth) - 1);
    const int32_t row = std::clamp(y + m_windowCutTop - m_windowOriginY, 0, int32_t(m_windowHeight) - 1);
    return m_layers[size_t(layer)].cells[size_t(row) * size_t(m_windowWidth) + size_t(column)];
}

int Tileset::LoadMapWindow(int32_t x, int32_t y, uint16_t world) {
    const int32_t ww = m_windowWidth, wh = m_windowHeight;
    if (ww < 4 || wh < 4 || m_worldWidth <= 0 || m_worldHeight <= 0) return 0;

    // 1. The first load of the run preloads every graphic the two lists name.
    if (!g_mapIdsPreloaded.load()) {
        if (mapLoadHooks_.resetReceiveTime) mapLoadHooks_.resetReceiveTime();
        std::vector<uint8_t> seen(size_t(maplayers::kGraphicIdLimit), 0);
        std::vector<int32_t> ids;
        const std::string server = m_paths.serverName ? m_paths.serverName() : std::string();
        for (const char* name : {"Map.ID1", "Map.ID2"})
            if (!ReadMapIdList(m_paths.filePath(name, server), seen, ids))
                ReadMapIdList(m_paths.filePath(name, ""), seen, ids);
        try {
            PreloadGraphics(std::move(ids), 0, nullptr, mapLoadHooks_.keepAlive);
        } catch (const std::exception& e) {
            DEBUG_LOG("Exception: %s", e.what());
        } catch (...) {
            DEBUG_LOG("Exception: Unknowed");
        }
        g_mapIdsPreloaded = true;
    }
    if (!HasWindowLayers()) return 0;

    // 3. The map-loading indicator while in game.
    if (GetClientState().inGame.load())
        if (auto hook = mapLoadingHook_.load()) hook();

    // 4. The six layer files: the server's folder first, then the game folder.
    LayerFile files[kLayers];
    int found = 0;
    for (int k = 0; k < kLayers; ++k) {
        if (world < m_worldCount.load() &&
            (files[k].Open(LayerPath(k + kLayers, world)) || files[k].Open(LayerPath(k, world)))) {
            ++found;
            continue;
        }
        const std::string name =
            world < m_worldCount.load() ? LayerPath(k, world) : std::string("world ") + std::to_string(world);
        if (std::find(missingLayerFiles_.begin(), missingLayerFiles_.end(), name) == missingLayerFiles_.end()) {
            missingLayerFiles_.push_back(name);
            DEBUG_LOG("Tileset::LoadMapWindow --> layer file not found in either folder: %s", name.c_str());
        }
    }

    // A layer file in neither folder stops the load: the window then holds no map at all (rather
    // than the other layers without it), and the map animations of the window before go with it.
    if (found < kLayers) {
        for (LayerFile& f : files) f.Close();
        for (CellBuffer& l : m_layers) std::fill(l.cells.get(), l.cells.get() + l.count, uint16_t(0));
        VisualObjectList& objects = Objects();
        ObjectsHold held(objects);
        objects.ClearMapAnimations();
        objects.ForgetOverlap(-1);
        return 0;
    }

    // 5. The window starts at (x, y) itself rather than at the nearest block boundary: the player,
    // whom the callers place at the window's centre, stays there, a quarter window or more inside
    // the band of KeepWindowAroundPlayer for every view size.
    const int32_t h = ww / 2, hv = wh / 2;

    // 6. Clip to the world.
    int32_t cutLeft = 0, cutTop = 0;
    if (x < 0) cutLeft = -x, x = 0;
    if (y < 0) cutTop = -y, y = 0;

    // 7. The window's place in the world: window column j shows world column x - cutLeft + j.
    m_windowOriginX = x;
    m_windowOriginY = y;
    m_windowCutLeft = cutLeft;
    m_windowCutTop = cutTop;
    m_world = world;
    for (CellBuffer& l : m_layers) std::fill(l.cells.get(), l.cells.get() + l.count, uint16_t(0));

    // 8. Every block the window overlaps inside the world: four for a window on block
    // boundaries, up to nine for one placed freely.
    const int32_t left = x, top = y;
    const int32_t right = std::min<int32_t>(x - cutLeft + ww, m_worldWidth);
    const int32_t bottom = std::min<int32_t>(y - cutTop + wh, m_worldHeight);
    const int blocksPerRow = m_worldWidth / h;
    const int blocksPerColumn = m_worldHeight / hv;
    constexpr int32_t kBlock = maplayers::kBlockCells;
    std::vector<uint16_t> coded;
    std::vector<std::vector<uint16_t>> decoded(kLayers, std::vector<uint16_t>(maplayers::kBlockCellCount));
    if (left < right && top < bottom)
        for (int row = top / kBlock; row <= (bottom - 1) / kBlock && row < blocksPerColumn; ++row)
            for (int column = left / kBlock; column <= (right - 1) / kBlock && column < blocksPerRow; ++column) {
                for (int k = 0; k < kLayers; ++k) {
                    std::fill(decoded[size_t(k)].begin(), decoded[size_t(k)].end(), uint16_t(0));
                    const size_t words = files[k].ReadBlock(column, row, blocksPerRow, coded);
                    DecodeRle16(coded.data(), words, decoded[size_t(k)].data(), maplayers::kBlockCellCount,
                                maplayers::LayerThreshold(k));
                }
                const int32_t y0 = std::max(top, row * kBlock), y1 = std::min(bottom, (row + 1) * kBlock);
                const int32_t x0 = std::max(left, column * kBlock), x1 = std::min(right, (column + 1) * kBlock);
                for (int32_t wy = y0; wy < y1; ++wy) {
                    const size_t dst = size_t(wy - top + cutTop) * size_t(ww) + size_t(x0 - left + cutLeft);
                    const size_t src = size_t(wy - row * kBlock) * size_t(kBlock) + size_t(x0 - column * kBlock);
                    for (int k = 0; k < kLayers; ++k)
                        std::copy_n(decoded[size_t(k)].data() + src, size_t(x1 - x0),
                                    m_layers[size_t(k)].cells.get() + dst);
                }
            }
    for (LayerFile& f : files) f.Close();

    // 10. Area links: their cells show ground 1.
    const std::vector<AreaLink> links = Global::GetInstance().GetAreaLinks(world < 8 ? world : 0);
    for (const AreaLink& link : links) {
        if (link.world != world) continue;
        const int32_t wx = int32_t(link.x) - m_windowOriginX + m_windowCutLeft;
        const int32_t wy = int32_t(link.y) - m_windowOriginY + m_windowCutTop;
        if (wx < 0 || wy < 0 || wx >= ww || wy >= wh) continue;
        m_layers[0].cells[size_t(wy) * size_t(ww) + size_t(wx)] = kAreaLinkGround;
    }

    // 11, 12. The map animations of the window.
    VisualObjectList& objects = Objects();
    ObjectsHold held(objects);
    objects.ClearMapAnimations();
    objects.ForgetOverlap(-1);
    if (CharacterOptions::Instance().GetAnimatedDecors()) {
        uint16_t* cells = m_layers[1].cells.get();
        const size_t count = size_t(ww) * size_t(wh);
        bool any = false;
        for (size_t i = 0; i < count; ++i) {
            const int16_t animation = MapAnimationFor(cells[i]);
            if (animation == 0) continue;
            if (TakesNeighbourValue(cells[i])) cells[i] = i == 0 ? cells[1] : cells[i - 1];
            const int32_t wx = m_windowOriginX - m_windowCutLeft + int32_t(i % size_t(ww));
            const int32_t wy = m_windowOriginY - m_windowCutTop + int32_t(i / size_t(ww));
            objects.AddMapAnimation(int16_t(wx), int16_t(wy), int16_t(world), kMapAnimationLight, animation, 0);
            any = true;
        }
        if (any) objects.SpawnMapAnimationsInView();
    }
    return found;
}

void Tileset::KeepWindowAroundPlayer() {
    // A whole view of loaded cells on every side of the player, but never more than a quarter
    // window less one: a view of 64 tiles or more would otherwise leave a band too narrow for
    // the window, and the largest view (127 tiles) still has its half and the ring's edge loaded.
    const int32_t W = std::min<int32_t>(m_viewTilesX, m_windowWidth / 4 - 1);
    const int32_t H = std::min<int32_t>(m_viewTilesY, m_windowHeight / 4 - 1);
    if (m_playerWindowX >= W + 1 && m_playerWindowX <= m_windowWidth - W - 2 && m_playerWindowY >= H + 1 &&
        m_playerWindowY <= m_windowHeight - H - 2)
        return;
    // The window is loaded centred on the player: he walks a quarter window or more, whichever way
    // he turns, before the next load.
    m_playerWindowX = m_windowWidth / 2;
    m_playerWindowY = m_windowHeight / 2;
    LoadMapWindow(x_.load() - m_playerWindowX, y_.load() - m_playerWindowY, m_world);
}
