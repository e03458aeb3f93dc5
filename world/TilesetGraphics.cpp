// The map view's graphics set-up: the layer and view buffers, the four surfaces, the range ring,
// the display's colour tables, and the weather sprites.
#include <array>
#include <cstdint>
#include <utility>

#include "core/Global.h"
#include "display/DDraw.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SpriteBlend.h"
#include "world/Tileset.h"

namespace {

constexpr int kTilesetGraphicsViewMargin = 72;  // view buffer cells beyond the view on each axis
constexpr uint32_t kTilesetGraphicsRingColour = 0xFFFFFF;
constexpr uint8_t kTilesetGraphicsRingAlpha = 64;
constexpr int kTilesetGraphicsRingBand = 20;
constexpr uint32_t kTilesetGraphicsSurfaceDescFlags = 7;  // caps, height and width
constexpr uint32_t kTilesetGraphicsSurfaceCaps = 0x840;   // off-screen plain, system memory

DDrawSurface* MakeTilesetSurface(IDirectXDraw* display, int width, int height) {
    if (!display || width <= 0 || height <= 0) return nullptr;
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    d.dwFlags = kTilesetGraphicsSurfaceDescFlags;
    d.ddsCaps.dwCaps = kTilesetGraphicsSurfaceCaps;
    d.dwWidth = static_cast<DWORD>(width);
    d.dwHeight = static_cast<DWORD>(height);
    DDrawSurface* s = nullptr;
    display->CreateSurface(&d, &s);  // a surface that cannot be made stays null
    return s;
}

// The display fills its colour tables when it is made; a display that has not is filled here.
void FillTilesetColourTablesOnce(IDirectXDraw* display) {
    if (!display || !display->inverseLevel || display->inverseLevel[0] == 255) return;
    spriteblend::FillColourTables(*display);
}

}  // namespace

bool Tileset::InitGraphics() {
    const int viewX = m_viewTilesX, viewY = m_viewTilesY;
    if (viewX <= 0 || viewY <= 0 || m_windowWidth <= 0 || m_windowHeight <= 0) return false;

    // New buffers are made before the old ones go: a failed allocation leaves the old ones.
    const uint32_t viewCells =
        static_cast<uint32_t>((viewX + kTilesetGraphicsViewMargin) * (viewY + kTilesetGraphicsViewMargin));
    const uint32_t windowCells = static_cast<uint32_t>(m_windowWidth) * static_cast<uint32_t>(m_windowHeight);
    CellBuffer view[3];
    for (CellBuffer& b : view) b.Allocate(viewCells);
    std::array<CellBuffer, kLayers> layers;
    for (CellBuffer& b : layers) b.Allocate(windowCells);
    m_viewGround = std::move(view[0]);
    m_viewObjects = std::move(view[1]);
    m_viewLayerA = std::move(view[2]);
    m_layers = std::move(layers);

    // The four surfaces; surfaces of an earlier set-up are released first.
    ReleaseSurfaces();
    IDirectXDraw* display = GetDirectXDraw();
    const Global& g = Global::GetInstance();
    const int terrainW = (viewX + 2) * m_tileWidth, terrainH = (viewY + 2) * m_tileHeight;
    m_terrainSurface = MakeTilesetSurface(display, terrainW, terrainH);
    g_terrainBackSurface = MakeTilesetSurface(display, terrainW, terrainH);
    m_frameSurface = MakeTilesetSurface(display, g.GetViewWidth(), g.GetViewHeight());
    g_zoomSurface = MakeTilesetSurface(display, g.GetViewWidth(), g.GetViewHeight());

    SetRangeEllipse(MakeLightMask(g.GetHalfViewWidth(), g.GetHalfViewHeight(),
                                  static_cast<unsigned>(g.GetReferenceWidth()),
                                  static_cast<unsigned>(g.GetReferenceHeight()), m_frameSurface,
                                  kTilesetGraphicsRingColour, kTilesetGraphicsRingAlpha, kTilesetGraphicsRingBand));
    FillTilesetColourTablesOnce(display);
    return true;
}

void Tileset::LoadWeatherSprites() {
    const char* rain[3][2] = {{"Weather_Rain01", "Weather_Rain01Mask"},
                              {"Weather_Rain02", "Weather_Rain02Mask"},
                              {"Weather_Rain03", "Weather_Rain03Mask"}};
    for (int pair = 0; pair < 3; ++pair)
        for (int i = 0; i < 2; ++i)
            if (CV2Sprite* s = WeatherArray(pair).At(i)) s->Load(rain[pair][i], 0, 1);
    if (CV2Sprite* s = WeatherArray(kRainPair).At(0)) s->Load("Weather_Rain", 0, 1);
    if (CV2Sprite* s = WeatherArray(kLightningPair).At(0)) s->Load("lightning1", 0, 1);
    if (CV2Sprite* s = WeatherArray(kLightningPair).At(1)) s->Load("lightning2", 0, 1);
    WeatherSprite(kSnowSprite).Load("Weather_Snow", 0, 1);
    WeatherSprite(kSecondSnowSprite).Load("Weather_Snow2", 0, 1);
    WeatherSprite(kFogSprite).Load("Weather_Fog", 0, 1);
}
