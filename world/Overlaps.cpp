// Objects standing behind map graphics: the overlap image of an object (the foreground pieces in
// front of it, drawn over its colour key), the redraw of the foreground over an animated
// decoration, and the lift of an object that stands on a table.
#include <algorithm>

#include "core/DebugLog.h"
#include "core/Global.h"
#include "display/DDraw.h"
#include "world/Tileset.h"

namespace {

constexpr uint16_t kFirstForeground = 1301;
constexpr uint16_t kLastOverlapForeground = 9999;
constexpr uint16_t kLastRedrawForeground = 9998;
constexpr int32_t kRowsBelow = 38;       // rows scanned below the object's cell
constexpr int32_t kOverlapColumns = 15;  // columns scanned on either side
constexpr int32_t kRedrawColumns = 8;

// The table cells of the stand offset: the cell relative to (X, R), the table's id and the lift.
struct TableCell {
    int8_t dx, dy;
    uint16_t id;
    int16_t height;
};
constexpr TableCell kTableCells[] = {
    {0, 0, 3037, 3},  {0, 1, 3037, 4},  {1, 1, 3037, 4},  {-1, 1, 3037, 4}, {0, 2, 3037, 5},  {0, 0, 1401, 3},
    {0, 1, 1401, 4},  {-1, 1, 1401, 4}, {1, 1, 1401, 4},  {0, 2, 1401, 5},  {1, 2, 1401, 5},  {2, 2, 1401, 5},
    {1, 3, 1401, 6},  {0, 0, 1302, 3},  {0, 1, 1302, 4},  {-1, 1, 1302, 4}, {1, 1, 1302, 4},  {0, 2, 1302, 5},
    {-1, 2, 1302, 5}, {-2, 2, 1302, 5}, {-1, 3, 1302, 6}, {0, 0, 3041, 3},  {0, 1, 3041, 4},  {1, 1, 3041, 4},
    {-1, 1, 3041, 4}, {0, 2, 3041, 5},  {0, 0, 3040, 3},  {0, 0, 3038, 3},  {1, 0, 3038, 3},  {1, 1, 3038, 4},
    {2, 1, 3038, 4},  {0, 0, 3039, 3},  {-1, 0, 3039, 3}, {-1, 1, 3039, 4}, {-2, 1, 3039, 4},
};
static_assert(sizeof kTableCells / sizeof kTableCells[0] == 35, "35 table cells");

}  // namespace

uint16_t Tileset::ViewObjectCell(int32_t x, int32_t y) const {
    const int32_t stride = m_viewTilesX + 72, rows = m_viewTilesY + 72;
    if (x < 0 || y < 0 || x >= stride || y >= rows) return 0;
    const size_t i = size_t(y) * size_t(stride) + size_t(x);
    return i < m_viewObjects.count ? m_viewObjects.cells[i] : uint16_t(0);
}

void Tileset::DrawOverlap(int32_t col, int32_t row, int32_t originX, int32_t originY, int32_t posX, int32_t posY,
                          SurfaceSprite* image, uint8_t, FrameBounds* bounds, int32_t ownerId) {
    if (g_boHideDecors.load() || !image || !image->GetSurface()) return;
    const int32_t VX = m_viewTilesX, VY = m_viewTilesY;
    const int32_t ux = col + Tileset::kViewLayerMargin, uy = row + Tileset::kViewLayerMargin;
    const auto inside = [&](int32_t x, int32_t y) { return x > 0 && x < VX + 71 && y > 0 && y < VY + 71; };
    const auto foreground = [&](int32_t x, int32_t y) {
        const uint16_t id = inside(x, y) ? ViewObjectCell(x, y) : 0;
        return id >= kFirstForeground && id <= kLastOverlapForeground;
    };
    // A wall running down and to the right (or left) from the object's cell: in the first row
    // scanned only the object's own column and those on the other side are drawn.
    const bool right = foreground(ux, uy + 1) && foreground(ux + 1, uy + 2);
    const bool left = inside(ux - 1, uy + 2) && inside(ux, uy + 1) && inside(ux - 2, uy + 3) &&
                      foreground(ux - 1, uy + 2) && (foreground(ux, uy + 1) || foreground(ux - 2, uy + 3));
    if (bounds) bounds->overlap = 0;
    uint16_t* pixels = image->Lock();
    if (!pixels) {
        DEBUG_LOG("Draw Overlap: the overlap image cannot be locked");
        image->Unlock();
        return;
    }
    const int pitch = image->GetPitch() > 0 ? image->GetPitch() : image->GetWidth();
    std::fill(pixels, pixels + size_t(pitch) * image->GetHeight(), image->GetColorKey());
    image->Unlock();

    const RECT clip{0, 0, image->GetWidth(), image->GetHeight()};
    const int32_t shiftX = (VX - m_shownTilesX) * 16, shiftY = (VY - m_shownTilesY) * 8;
    const int32_t TW = m_tileWidth, TH = m_tileHeight;
    bool drawn = false;
    for (int32_t y = uy + 2; y <= uy + kRowsBelow + 1; ++y) {
        const bool firstRow = y == uy + 2;
        const int32_t first = firstRow && right ? ux : ux + kOverlapColumns;
        const int32_t last = firstRow && left ? ux : ux - kOverlapColumns;
        for (int32_t x = first; x >= last; --x) {
            m_drawCellX = x;
            m_drawCellY = y;
            if (!inside(x, y)) continue;
            const uint16_t id = ViewObjectCell(x, y);
            if (id < kFirstForeground || id > kLastOverlapForeground) continue;
            DrawForegroundGraphic(originX + (x - 37) * TW - shiftX - posX - 16,
                                  originY + (y - 37) * TH - shiftY - posY - 8, id, &clip, image->GetSurface(), 1,
                                  ownerId);
            drawn = true;
        }
    }
    if (bounds) bounds->overlap = drawn ? 1 : 0;
}

void Tileset::RedrawForegroundInRect(int32_t col, int32_t row, int32_t originX, int32_t originY, int32_t posX,
                                     int32_t posY, DDrawSurface* target, const RECT* rect) {
    if (g_boHideDecors.load() || !target || !rect) return;
    const Global& g = Global::GetInstance();
    const int32_t viewW = g.GetViewWidth(), viewH = g.GetViewHeight();
    RECT clip = *rect;
    clip.left = std::max<int32_t>(clip.left, 0);
    clip.top = std::max<int32_t>(clip.top, 0);
    if (clip.right > viewW) clip.right = viewW - 1;
    if (clip.bottom > viewH) clip.bottom = viewH - 1;
    if (clip.bottom < 0 || clip.right < 0 || clip.top >= viewH || clip.left > viewW) return;
    const int32_t VX = m_viewTilesX, VY = m_viewTilesY;
    const int32_t ux = col + Tileset::kViewLayerMargin, uy = row + Tileset::kViewLayerMargin;
    const int32_t shiftX = (VX - m_shownTilesX) * 16, shiftY = (VY - m_shownTilesY) * 8;
    const int32_t TW = m_tileWidth, TH = m_tileHeight;
    for (int32_t y = uy + 2; y <= uy + kRowsBelow + 1; ++y)
        for (int32_t x = ux + kRedrawColumns; x >= ux - kRedrawColumns; --x) {
            m_drawCellX = x;
            m_drawCellY = y;
            // Cells outside the view layer (an object beyond the view's edge) hold nothing.
            const uint16_t id = ViewObjectCell(x, y);
            if (id < kFirstForeground || id > kLastRedrawForeground) continue;
            DrawForegroundGraphic(originX + (col + x - 37) * TW - shiftX - posX + 32,
                                  originY + (row + y - 37) * TH - shiftY - posY - 21, id, &clip, target, 0, 0);
        }
}

void Tileset::GetStandOffset(int16_t col, int16_t row, int16_t* offsetX, int16_t* offsetY, int16_t* height) const {
    int16_t ox = 0, oy = 0, h = 0;
    const int32_t X = col + Tileset::kViewLayerMargin, R = int32_t(int16_t(row + 38));
    if (X > 2 && X < m_viewTilesX + 69 && R > 2 && R < m_viewTilesY + 69)
        for (const TableCell& t : kTableCells)
            if (ViewObjectCell(X + t.dx, R + t.dy) == t.id) {
                oy = -3;
                h = t.height;
                break;
            }
    if (offsetX) *offsetX = ox;
    if (offsetY) *offsetY = oy;
    if (height) *height = h;
}
