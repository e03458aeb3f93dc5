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

    // 5. Align the window to half-window blocks; the player keeps his world cell.
    const int32_t h = ww / 2, q = ww / 4, hv = wh / 2, qv = wh / 4;
    if (x > 0 && x % h != 0) {
        const int32_t r = x % h;
        if (r < q)
            x -= r, m_playerWindowX += r;
        else
            x += h - r, m_playerWindowX -= h - r;
    }
    if (y > 0 && y % hv != 0) {
        const int32_t r = y % hv;
        if (r < qv)
            y -= r, m_playerWindowY += r;
        else
            y += hv - r, m_playerWindowY -= hv - r;
    }

    // 6. Clip to the world.
    int32_t cutLeft = 0, cutTop = 0, cutRight = 0, cutBottom = 0;
    bool rightHalf = true, lowerHalf = true;
    if (x < 0) {
        cutLeft = -x;
        x = 0;
        if (cutLeft & 1) --cutLeft, --m_playerWindowX;  // cells go in pairs: start on an even column
    }
    if (y < 0) cutTop = -y, y = 0;
    if (x + ww > m_worldWidth) cutRight = x + ww - m_worldWidth, rightHalf = false;
    if (y + wh > m_worldHeight) cutBottom = y + wh - m_worldHeight, lowerHalf = false;
    const int32_t extraLeft = std::max(cutLeft - h, 0), extraRight = std::max(cutRight - h, 0);
    const int32_t extraTop = std::max(cutTop - hv, 0), extraBottom = std::max(cutBottom - hv, 0);

    // 7. The window's place in the world.
    const int32_t bc = x / h, br = y / hv;
    m_windowOriginX = h * bc;
    m_windowOriginY = hv * br;
    m_windowCutLeft = cutLeft;
    m_windowCutTop = cutTop;
    m_world = world;
    for (CellBuffer& l : m_layers) std::fill(l.cells.get(), l.cells.get() + l.count, uint16_t(0));

    // 8. The four quarters.
    const int blocksPerRow = m_worldWidth / h;
    const int blocksPerColumn = m_worldHeight / hv;
    std::vector<uint16_t> coded;
    std::vector<std::vector<uint16_t>> decoded(kLayers, std::vector<uint16_t>(maplayers::kBlockCellCount));
    for (int quarter = 0; quarter < 4; ++quarter) {
        const bool right = quarter & 1, lower = quarter & 2;
        const int column = bc + (right && rightHalf ? 1 : 0);
        const int row = br + (lower && lowerHalf ? 1 : 0);
        const bool inWorld = column < blocksPerRow && row < blocksPerColumn;
        for (int k = 0; k < kLayers; ++k) {
            std::fill(decoded[size_t(k)].begin(), decoded[size_t(k)].end(), uint16_t(0));
            if (!inWorld || !files[k].IsOpen()) continue;
            const size_t words = files[k].ReadBlock(column, row, blocksPerRow, coded);
            DecodeRle16(coded.data(), words, decoded[size_t(k)].data(), maplayers::kBlockCellCount,
                        maplayers::LayerThreshold(k));
        }
        if (!inWorld) continue;
        const int32_t rowFirst = lower ? hv + extraTop + cutTop : cutTop;
        const int32_t rowEnd = lower ? wh - cutBottom : hv + cutTop - extraBottom;
        const int32_t rowBase = lower ? hv + extraTop + cutTop : cutTop;
        const int32_t colFirst = right ? h + extraLeft + cutLeft : cutLeft;
        const int32_t colEnd = right ? ww - cutRight : h + cutLeft - extraRight;
        const int32_t colBase = colFirst;
        for (int32_t wy = std::max(rowFirst, 0); wy < std::min(rowEnd, wh); ++wy) {
            const int32_t by = wy - rowBase;
            if (by < 0 || by >= maplayers::kBlockCells) continue;
            for (int32_t wx = std::max(colFirst, 0); wx < std::min(colEnd, ww); ++wx) {
                const int32_t bx = wx - colBase;
                if (bx < 0 || bx >= maplayers::kBlockCells) continue;
                const size_t dst = size_t(wy) * size_t(ww) + size_t(wx);
                const size_t src = size_t(by) * maplayers::kBlockCells + size_t(bx);
                for (int k = 0; k < kLayers; ++k) m_layers[size_t(k)].cells[dst] = decoded[size_t(k)][src];
            }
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
    const int32_t W = m_viewTilesX, H = m_viewTilesY;
    if (m_playerWindowX >= W + 1 && m_playerWindowX <= m_windowWidth - W - 2 && m_playerWindowY >= H + 1 &&
        m_playerWindowY <= m_windowHeight - H - 2)
        return;
    m_playerWindowX = m_windowWidth / 2;
    m_playerWindowY = m_windowHeight / 2;
    LoadMapWindow(x_.load() - m_playerWindowX, y_.load() - m_playerWindowY, m_world);
}
