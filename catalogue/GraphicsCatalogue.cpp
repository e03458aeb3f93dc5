#include "catalogue/GraphicsCatalogue.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/Global.h"
#include "display/DDraw.h"
#include "display/IDirectXDraw.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace catalogue {
namespace {

constexpr int kViewMargin = 72;
constexpr uint32_t kEllipseColour = 0xFFFFFF;
constexpr uint8_t kEllipseOpacity = 64;
constexpr int kEllipseBand = 20;

// A system-memory off-screen surface of the display, or null.
DDrawSurface* MakeSurface(int width, int height) {
    IDirectXDraw* display = GetDirectXDraw();
    if (!display || width <= 0 || height <= 0) return nullptr;
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = static_cast<DWORD>(width);
    d.dwHeight = static_cast<DWORD>(height);
    DDrawSurface* s = nullptr;
    if (display->CreateSurface(&d, &s) != DD_OK) {
        DEBUG_LOG("InitGraphics --> surface %dx%d not made", width, height);
        return nullptr;
    }
    return s;
}

}  // namespace

void InitGraphics(Tileset& tiles) {
    const Global& g = Global::GetInstance();
    const uint32_t windowCells = static_cast<uint32_t>(std::max<int>(tiles.GetWindowWidth(), 0)) *
                                 static_cast<uint32_t>(std::max<int>(tiles.GetWindowHeight(), 0));
    for (int k = 0; k < Tileset::kLayers; ++k) tiles.Layer(k).Allocate(windowCells);
    const int viewX = std::max<int>(tiles.GetViewTilesX(), 0), viewY = std::max<int>(tiles.GetViewTilesY(), 0);
    const uint32_t viewCells = static_cast<uint32_t>((viewX + kViewMargin) * (viewY + kViewMargin));
    tiles.ViewGround().Allocate(viewCells);
    tiles.ViewObjects().Allocate(viewCells);
    tiles.ViewLayerA().Allocate(viewCells);

    tiles.ReleaseSurfaces();
    const int terrainW = (viewX + 2) * tiles.GetTileWidth(), terrainH = (viewY + 2) * tiles.GetTileHeight();
    tiles.TerrainSurface() = MakeSurface(terrainW, terrainH);
    g_terrainBackSurface = MakeSurface(terrainW, terrainH);
    tiles.FrameSurface() = MakeSurface(g.GetViewWidth(), g.GetViewHeight());
    g_zoomSurface = MakeSurface(g.GetViewWidth(), g.GetViewHeight());

    tiles.SetRangeEllipse(Tileset::MakeLightMask(g.GetViewWidth() / 2, g.GetViewHeight() / 2,
                                                 static_cast<unsigned>(g.GetReferenceWidth()),
                                                 static_cast<unsigned>(g.GetReferenceHeight()), tiles.FrameSurface(),
                                                 kEllipseColour, kEllipseOpacity, kEllipseBand));
}

void InitCatalogue(VisualObjectList& objects) {
    const Global& g = Global::GetInstance();
    VRKObject* own = objects.GetOwnObject();
    own->m_frameDelay = 1;
    own->m_hasSurface = 1;
    objects.SetObjectRange(static_cast<uint8_t>(std::clamp(g.GetViewCellsX(), 0, 254)),
                           static_cast<uint8_t>(std::clamp(g.GetViewCellsY(), 0, 254)));
}

}  // namespace catalogue
