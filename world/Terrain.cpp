// The terrain: the three view layers around the player, the ground pattern of each cell, the
// blended transition tiles, and the terrain ring into which the ground and the map objects are
// drawn once per step (the strip the step exposes) or whole after a jump.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/Global.h"
#include "display/DDraw.h"
#include "sprites/RandomGenerator.h"
#include "world/GroundGrids.h"
#include "world/SmoothTile.h"
#include "world/Tileset.h"

std::atomic<bool> g_boHideDecors{false};
std::atomic<bool> g_boWinterMode{false};

namespace {

constexpr int kOutsideGround = 20;             // ground of cells outside the map window
constexpr int64_t kFirstOutsideIndex = 65535;  // window indexes from here on are outside
constexpr int32_t kLastWorldCell = 3071;       // a step's rebuild: columns and rows past it are outside
constexpr int kBlackTileSlot = Tileset::kGroundArrays;
constexpr int kWoodenFloorArray = 94;
constexpr int kMaxBlendMasks = 6;

std::atomic<Tileset::GraphicDrawer> g_graphicDrawer{nullptr};

int32_t Mod(int32_t a, int32_t n) {
    const int32_t r = a % n;
    return r < 0 ? r + n : r;
}

// Ground id -> its grid (null: none), for the ids that have one (0 to 131).
struct GridIndex {
    std::array<const GroundGrid*, 132> of{};
    constexpr GridIndex() {
        for (const GroundGrid& g : kGroundGrids) of[g.id] = &g;
    }
};
constexpr GridIndex kGridIndex;

const GroundGrid* GridOf(uint16_t id) { return id < kGridIndex.of.size() ? kGridIndex.of[id] : nullptr; }

// Grounds 83 to 86 show the patterns of other grounds, by season.
uint16_t PatternGround(uint16_t id) {
    if (id < 83 || id > 86) return id;
    if (g_boWinterMode.load(std::memory_order_relaxed)) return id == 86 ? 79 : 77;
    static constexpr uint16_t kSummer[4] = {63, 65, 64, 68};
    return kSummer[id - 83];
}

// The name of piece (column, row) of a grid.
std::string PieceName(const GroundGrid& g, int c, int r) {
    if (g.base) return std::string(g.base) + " (" + std::to_string(c + 1) + ", " + std::to_string(r + 1) + ")";
    const std::string n = std::to_string(c + 1);
    switch (g.id) {
        case 10:  // torch pieces in the lower left triangle
            return c <= r ? "DungeonFloorTorch" + std::to_string(r + 1) + " " + n
                          : "Dtm" + std::to_string(r + 1) + " " + n;
        case 15:  // torch pieces in the lower right triangle
            return c + r >= 4 ? "DungeonFloorTorchLeft (" + n + ", " + std::to_string(r + 1) + ")"
                              : "Dtm" + std::to_string(r + 1) + " " + n;
        case 18: {
            static constexpr int kRowNumber[5] = {4, 5, 1, 2, 3};
            return "Dtm" + std::to_string(kRowNumber[r]) + " " + n;
        }
        case 14: return c < 5 ? "Floor: Wooden " + n : "Floor: Wooden Separation";
        default: return "Black Tile";
    }
}

// Channel widening: field x 255 / field maximum, rounded down.
struct Widen {
    uint8_t five[32], six[64];
    Widen() {
        for (int i = 0; i < 32; ++i) five[i] = uint8_t(i * 255 / 31);
        for (int i = 0; i < 64; ++i) six[i] = uint8_t(i * 255 / 63);
    }
};
const Widen kWiden;

}  // namespace

void Tileset::SetGraphicDrawer(GraphicDrawer drawer) { g_graphicDrawer.store(drawer); }

bool Tileset::GroundPatternOf(uint16_t groundId, int& index, int& columns, int& rows, int& firstRow) {
    const GroundGrid* g = GridOf(PatternGround(groundId));
    if (!g) {
        index = -1, columns = rows = firstRow = 0;
        return false;
    }
    index = g->array, columns = g->columns, rows = g->rows, firstRow = g->firstRow;
    return true;
}

void Tileset::MarkGroundPatternLoaded(int index) {
    if (index >= 0 && index <= kGroundArrays) groundPatternLoaded_[size_t(index)].store(1);
}

void Tileset::LoadGroundPattern(int index, uint16_t id) {
    std::lock_guard<std::mutex> l(groundPatternMutex_);
    if (groundPatternLoaded_[size_t(index)].load()) return;
    if (index == kBlackTileSlot) {
        FurtherSprite(0).Load("Black Tile", 0, 1);
    } else {
        SpriteArray& a = GroundPattern(index);
        if (const GroundGrid* g = GridOf(id))
            for (int r = 0; r < g->rows; ++r)
                for (int c = 0; c < g->columns; ++c)
                    if (CV2Sprite* s = a.At((g->firstRow + r) * g->columns + c)) s->Load(PieceName(*g, c, r), 0, 1);
    }
    groundPatternLoaded_[size_t(index)].store(1);
}

CV2Sprite* Tileset::TerrainSprite(uint16_t groundId) {
    const uint16_t id = PatternGround(groundId);
    const GroundGrid* grid = GridOf(id);
    if (!grid) {
        if (!groundPatternLoaded_[kBlackTileSlot].load(std::memory_order_acquire)) LoadGroundPattern(kBlackTileSlot, 0);
        return &FurtherSprite(0);
    }
    const GroundGrid& p = *grid;
    if (!groundPatternLoaded_[p.array].load(std::memory_order_acquire)) LoadGroundPattern(p.array, id);
    const Global& g = Global::GetInstance();
    const int32_t hx = g.GetHalfViewTilesX(), hy = g.GetHalfViewTilesY();
    SpriteArray& a = GroundPattern(p.array);
    if (p.array == kWoodenFloorArray) {
        const int32_t x = x_.load() + m_drawCellX - Tileset::kViewLayerMargin - hx,
                      y = y_.load() + m_drawCellY - Tileset::kViewLayerMargin - hy;
        const uint16_t v = m_variantTable.Pick(x + y * 3072);
        const int32_t k = v == 1 || v == 2 ? 5 : RandomGenerator::Get().Below(5);
        return a.At(k);
    }
    const int32_t col = Mod(x_.load() + m_drawCellX + Tileset::kViewLayerMargin - hx + p.a, p.columns);
    const int32_t row = Mod(y_.load() + m_drawCellY + Tileset::kViewLayerMargin - hy + p.b, p.rows);
    CV2Sprite* s = a.At((p.firstRow + row) * p.columns + col);
    return s ? s : &FurtherSprite(0);
}

void Tileset::DrawGroundGraphic(int32_t x, int32_t y, uint16_t groundId, const RECT* clip, const RECT* wrap,
                                DDrawSurface* target) {
    // A ground without a pattern (the area marks, the map graphics above the grounds) is a world
    // graphic like any other.
    if (!GridOf(PatternGround(groundId)))
        if (GraphicDrawer drawer = g_graphicDrawer.load()) {
            drawer(*this, x, y, groundId, clip, wrap, target, 0, 0);
            return;
        }
    if (CV2Sprite* s = TerrainSprite(groundId)) s->Draw(x, y, clip, wrap, target, 0, 0, nullptr);
}

bool Tileset::DrawTerrainTile(int32_t x, int32_t y, uint16_t smoothId, const RECT* clip, const RECT* wrap,
                              DDrawSurface* target, int32_t cellX, int32_t cellY, int32_t stride) {
    if (smoothId == 20 || smoothId == 21 || smoothId == 38 || smoothId == 43 || smoothId == 66) return false;
    if (smoothId >= g_smoothTiles.size()) return false;
    constexpr int kPixels = BlendMask::kBytes;
    uint16_t* sums[3];
    for (int i = 0; i < 3; ++i) {
        sums[i] = reinterpret_cast<uint16_t*>(m_blendScratch[size_t(i)].get());
        std::fill(sums[i], sums[i] + kPixels, uint16_t(0));
    }
    const SmoothTile& tile = g_smoothTiles[smoothId];
    if (tile.m_layers.size() > size_t(kMaxBlendMasks)) return false;
    const int32_t lastColumn = m_viewTilesX + 71, lastRow = m_viewTilesY + 71;
    const CellBuffer& ground = m_viewGround;
    for (size_t i = 0; i < tile.m_layers.size(); ++i) {
        const auto offset = i < tile.m_offsets.size() ? tile.m_offsets[i] : std::pair<int8_t, int8_t>{0, 0};
        const int32_t column = std::clamp(cellX + offset.first, 0, std::max(lastColumn, 0));
        const int32_t row = std::clamp(cellY + offset.second, 0, std::max(lastRow, 0));
        const size_t at = size_t(row) * size_t(std::max(stride, 0)) + size_t(column);
        const uint16_t g = at < ground.count ? ground.cells[at] : uint16_t(kOutsideGround);
        CV2Sprite* s = TerrainSprite(g);
        if (!s) continue;
        const uint16_t* px = s->Lock();
        if (px) {
            const int pitch = s->GetPitch() > 0 ? s->GetPitch() : s->GetWidth();
            const int w = std::min<int>(s->GetWidth(), BlendMask::kColumns);
            const int h = std::min<int>(s->GetHeight(), BlendMask::kRows);
            const uint8_t* mask = tile.m_layers[i].Data();
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c) {
                    const uint16_t p = px[size_t(r) * size_t(pitch) + size_t(c)];
                    const float weight = float(mask[r * BlendMask::kColumns + c]) / 255.0f;
                    const int k = r * BlendMask::kColumns + c;
                    sums[0][k] = uint16_t(sums[0][k] + uint16_t(float(kWiden.five[p >> 11]) * weight));
                    sums[1][k] = uint16_t(sums[1][k] + uint16_t(float(kWiden.six[(p >> 5) & 63]) * weight));
                    sums[2][k] = uint16_t(sums[2][k] + uint16_t(float(kWiden.five[p & 31]) * weight));
                }
        }
        s->Unlock();
    }
    uint16_t* out = m_tileSprite.Lock();
    if (!out) {
        m_tileSprite.Unlock();
        return true;
    }
    const int pitch = m_tileSprite.GetPitch() > 0 ? m_tileSprite.GetPitch() : BlendMask::kColumns;
    const int w = std::min<int>(m_tileSprite.GetWidth(), BlendMask::kColumns);
    const int h = std::min<int>(m_tileSprite.GetHeight(), BlendMask::kRows);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const int k = r * BlendMask::kColumns + c;
            // Masks that add up to more than 255 somewhere would carry into the next channel.
            const unsigned red = std::min<unsigned>(sums[0][k], 255), green = std::min<unsigned>(sums[1][k], 255),
                           blue = std::min<unsigned>(sums[2][k], 255);
            out[size_t(r) * size_t(pitch) + size_t(c)] = uint16_t((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
        }
    m_tileSprite.Unlock();
    m_tileSprite.Draw(x, y, clip, wrap, target);
    return true;
}

void Tileset::RebuildViewLayers(ViewRebuild kind) {
    const int32_t W = m_viewTilesX, H = m_viewTilesY;
    const int32_t stride = W + 72, rows = H + 72;
    const uint32_t cells = uint32_t(std::max(stride, 0)) * uint32_t(std::max(rows, 0));
    if (W <= 0 || H <= 0 || m_viewGround.count != cells || m_viewObjects.count != cells || m_viewLayerA.count != cells)
        return;
    const bool window = HasWindowLayers();
    const int64_t ww = m_windowWidth, layerCells = window ? int64_t(m_layers[0].count) : 0;
    const bool step = kind == ViewRebuild::kStep;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t wy = r + m_playerWindowY - H / 2 - 38;
        for (int32_t c = 0; c < stride; ++c) {
            const int32_t wx = c + m_playerWindowX - W / 2 - 37;
            const size_t v = size_t(r) * size_t(stride) + size_t(c);
            const int64_t index = int64_t(wy) * ww + wx;
            const bool outside = !window || index < 0 || index >= kFirstOutsideIndex || index >= layerCells ||
                                 (step && (wx < 0 || wy < 0 || wx > kLastWorldCell || wy > kLastWorldCell));
            if (outside) {
                m_viewGround.cells[v] = kOutsideGround;
                m_viewObjects.cells[v] = 0;
                m_viewLayerA.cells[v] = 0;
                continue;
            }
            const size_t i = size_t(index);
            m_viewGround.cells[v] = m_layers[0].cells[i];
            m_viewObjects.cells[v] = m_layers[1].cells[i];
            m_viewLayerA.cells[v] = m_layers[2].cells[i];
        }
    }
}

void Tileset::DrawCellGround(int32_t c, int32_t r, int32_t x, int32_t y, const RECT* clip, const RECT* wrap,
                             DDrawSurface* target) {
    const int32_t stride = m_viewTilesX + 72;
    const size_t v = size_t(r) * size_t(stride) + size_t(c);
    if (v >= m_viewGround.count) return;
    m_drawCellX = c;
    m_drawCellY = r;
    const uint16_t smooth = m_viewLayerA.cells[v];
    if (smooth != 0 && DrawTerrainTile(x, y, smooth, clip, wrap, target, c, r, stride)) return;
    DrawGroundGraphic(x, y, m_viewGround.cells[v], clip, wrap, target);
}

namespace {
bool IsFlat(uint16_t o) { return o != 0 && (o <= 498 || (o >= 14000 && o <= 14999)); }
bool IsTall(uint16_t o) { return (o >= 500 && o <= 13999) || (o >= 15001 && o <= 16384); }
}  // namespace

void Tileset::DrawMapObject(bool tall, int32_t c, int32_t r, int32_t x, int32_t y, const RECT* clip, const RECT* wrap,
                            DDrawSurface* target) {
    const size_t v = size_t(r) * size_t(m_viewTilesX + 72) + size_t(c);
    if (v >= m_viewObjects.count) return;
    const uint16_t o = m_viewObjects.cells[v];
    if (!(tall ? IsTall(o) : IsFlat(o))) return;
    GraphicDrawer drawer = g_graphicDrawer.load();
    if (!drawer) return;
    m_drawCellX = c;
    m_drawCellY = r;
    drawer(*this, x, y, o, clip, wrap, target, 0, 0);
}

void Tileset::DrawForegroundGraphic(int32_t x, int32_t y, uint16_t id, const RECT* clip, DDrawSurface* target,
                                    uint8_t overlapMode, int32_t ownerId) {
    if (GraphicDrawer drawer = g_graphicDrawer.load())
        drawer(*this, x, y, id, clip, nullptr, target, overlapMode, ownerId);
}

void Tileset::DrawStrip(bool row) {
    const int32_t W = m_viewTilesX, H = m_viewTilesY, tw = m_tileWidth, th = m_tileHeight;
    const int32_t SW = (W + 2) * tw, SH = (H + 2) * th;
    const RECT wrap{0, 0, SW, SH};
    DDrawSurface* ring = g_terrainBackSurface;
    // A row comes in below (or above), a column right (or left) of the view.
    const bool forward = row ? m_stepY == 1 : m_stepX == 1;
    const int32_t fixed = (forward ? (row ? H : W) : 0) + 37;                  // its view row or column
    const int32_t fixedPixel = row ? m_savedRingOffsetY : m_savedRingOffsetX;  // its place in the ring
    // Along the strip: the view's cells 36 to length + 37 from the ring's origin; the ring's wrap
    // splits them after the cell that lands at its end. Each part gets its ground, then its flat
    // map objects.
    const int32_t length = row ? W : H, origin = row ? m_ringOffsetX : m_ringOffsetY, step = row ? tw : th;
    const int32_t ringLength = row ? SW : SH;
    const int32_t k = origin / step;
    const int32_t splits[2][2] = {{36, length + 37 - k}, {length + 38 - k, length + 37}};
    const bool decors = !g_boHideDecors.load();
    for (const auto& part : splits)
        for (const bool objects : {false, true}) {
            if (objects && !decors) break;
            for (int32_t i = part[0]; i <= part[1]; ++i) {
                const int32_t along = Mod((i - 36) * step + origin, ringLength);
                const int32_t c = row ? i : fixed, r = row ? fixed : i;
                const int32_t x = row ? along : fixedPixel, y = row ? fixedPixel : along;
                if (objects)
                    DrawMapObject(false, c, r, x, y, nullptr, &wrap, ring);
                else
                    DrawCellGround(c, r, x, y, nullptr, &wrap, ring);
            }
        }
    if (!decors) return;
    // The tall map objects of the rows below, or of the columns beside, that reach into the strip.
    if (row) {
        const int32_t y = fixedPixel;
        const RECT clip{m_ringOffsetX, forward ? y : y - th, m_ringOffsetX + SW, y + th};
        const int32_t first = forward ? H + 1 : 1, last = forward ? H + 71 : 71;
        for (int32_t r = first; r <= last; ++r)
            for (int32_t c = W + 71; c >= 0; --c)
                DrawMapObject(true, c, r, m_ringOffsetX + (c - 36) * tw, y + (r - fixed) * th, &clip, &wrap, ring);
    } else {
        const int32_t x = fixedPixel;
        const RECT clip{x, m_ringOffsetY, x + tw, m_ringOffsetY + SH};
        const int32_t first = forward ? W + 71 : 71, last = forward ? W + 1 : 1;
        for (int32_t r = 0; r <= H + 71; ++r)
            for (int32_t c = first; c >= last; --c)
                DrawMapObject(true, c, r, x + (c - fixed) * tw, m_ringOffsetY + (r - 36) * th, &clip, &wrap, ring);
    }
}

void Tileset::RenderTerrain(int flags) {
    if (m_tileWidth <= 0 || m_tileHeight <= 0) return;
    RebuildViewLayers(ViewRebuild::kStep);
    if (!g_terrainBackSurface) return;
    if (flags & 1) DrawStrip(true);
    if (flags & 2) DrawStrip(false);
}

void Tileset::RedrawTerrain() {
    terrainReady_ = false;
    if (m_tileWidth <= 0 || m_tileHeight <= 0 || m_viewTilesX <= 0 || m_viewTilesY <= 0) return;
    RebuildViewLayers(ViewRebuild::kJump);
    if (!g_terrainBackSurface || m_viewGround.count == 0) return;
    const int32_t W = m_viewTilesX, H = m_viewTilesY, tw = m_tileWidth, th = m_tileHeight;
    const RECT clip{0, 0, (W + 2) * tw, (H + 2) * th};
    for (int32_t r = 0; r <= H + 71; ++r)
        for (int32_t c = W + 71; c >= 0; --c)
            // Ground pieces are one cell: only the cells of the ring can show.
            if (c >= Tileset::kViewLayerMargin - 1 && c <= W + Tileset::kViewLayerMargin + 2 &&
                r >= Tileset::kViewLayerMargin - 1 && r <= H + Tileset::kViewLayerMargin + 2)
                DrawCellGround(c, r, (c - 36) * tw, (r - 36) * th, &clip, nullptr, g_terrainBackSurface);
    if (!g_boHideDecors.load()) {
        for (int32_t r = 0; r <= H + 71; ++r)
            for (int32_t c = W + 71; c >= 0; --c)
                DrawMapObject(false, c, r, (c - 36) * tw, (r - 36) * th, &clip, nullptr, g_terrainBackSurface);
        for (int32_t r = 0; r <= H + 71; ++r)
            for (int32_t c = W + 71; c >= 0; --c)
                DrawMapObject(true, c, r, (c - 36) * tw, (r - 36) * th, &clip, nullptr, g_terrainBackSurface);
    }
    terrainReady_ = true;
}

bool Tileset::ComposeTerrain(uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, int32_t ox, int32_t oy,
                             const WrittenArea* restore, bool& whole) {
    whole = true;
    // The view is the scroll source rectangle of the terrain surface, or, without that surface,
    // the same rectangle of the ring read from the origin the terrain surface would hold.
    DDrawSurface* terrain = m_terrainSurface;
    const bool unwrapped = terrain != nullptr;
    DDrawSurface* source = unwrapped ? terrain : g_terrainBackSurface;
    if (!terrainReady_ || !source) return false;
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    if (!source->TracksWrites()) source->TrackWrites(true);
    // Whether the terrain picture changed since the last compose: then the frame is composed whole.
    const bool pictureChanged = !source->TakeWritten(WriteReader::kWorld).Empty();
    if (source->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK || !d.lpSurface) return false;
    const auto* src = static_cast<const uint16_t*>(d.lpSurface);
    const int32_t SW = int32_t(d.dwWidth), SH = int32_t(d.dwHeight), sp = d.lPitch / 2;
    if (SW <= 0 || SH <= 0) {
        source->Unlock(nullptr);
        return false;
    }
    const RECT& dest = m_frameDestRect;
    const int32_t viewW = std::max<int32_t>(0, dest.right - dest.left),
                  viewH = std::max<int32_t>(0, dest.bottom - dest.top);
    const int32_t baseX = m_scrollSourceRect.left - ox + (unwrapped ? 0 : m_shownRingOffsetX);
    const int32_t baseY = m_scrollSourceRect.top - oy + (unwrapped ? 0 : m_shownRingOffsetY);
    const TerrainPlacement placement{source, baseX, baseY, width, height, pitch, dest, pixels};
    whole = !restore || restore->Whole() || pictureChanged || !(placement == m_composed) || restore->Width() != width ||
            restore->Height() != height;
    m_composed = placement;
    // Rows [top, bottom) and columns [left, right) of the frame.
    const auto compose = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        for (int32_t y = top; y < bottom; ++y) {
            uint16_t* line = pixels + ptrdiff_t(y) * pitch;
            const int32_t ry = y - dest.top;
            const int32_t sy = baseY + ry;
            if (ry < 0 || ry >= viewH || (unwrapped && (sy < 0 || sy >= SH))) {
                std::fill(line + left, line + right, uint16_t(0));
                continue;
            }
            const uint16_t* from = src + ptrdiff_t(unwrapped ? sy : Mod(sy, SH)) * sp;
            const int32_t first = std::clamp<int32_t>(dest.left, left, right);
            const int32_t shown = std::clamp<int32_t>(dest.left + viewW, first, right);
            std::fill(line + left, line + first, uint16_t(0));
            int32_t x = first;
            while (x < shown) {
                const int32_t want = baseX + (x - dest.left);
                if (unwrapped && (want < 0 || want >= SW)) {
                    line[x++] = 0;
                    continue;
                }
                const int32_t sx = unwrapped ? want : Mod(want, SW);
                const int32_t run = std::min(shown - x, SW - sx);
                std::memcpy(line + x, from + sx, size_t(run) * 2);
                x += run;
            }
            std::fill(line + shown, line + right, uint16_t(0));
        }
    };
    if (whole) {
        compose(0, 0, width, height);
    } else {
        // Row by row, every piece of a row before the next row.
        for (const qyx::platform::RowBand& band : restore->Bands())
            for (int32_t y = std::max<int32_t>(band.top, 0); y < std::min<int32_t>(band.bottom, height); ++y)
                for (const auto& [first, second] : band.spans)
                    compose(std::max<int32_t>(first, 0), y, std::min<int32_t>(second, width), y + 1);
    }
    source->Unlock(nullptr);
    return true;
}
