#include "catalogue/CatalogueSetUp.h"

#include <mutex>
#include <utility>

#include "catalogue/WorldGraphicLoaders.h"
#include "core/Global.h"
#include "display/DDraw.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SpriteBlend.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

constexpr int kViewMargin = 72;  // view buffer cells beyond the view on each axis
constexpr uint32_t kRingColour = 0xFFFFFF;
constexpr uint8_t kRingAlpha = 64;
constexpr int kRingBand = 20;
constexpr uint32_t kSurfaceDescFlags = 7;   // caps, height and width
constexpr uint32_t kSurfaceCaps = 0x840;    // off-screen plain, system memory

std::mutex g_stepsMutex;
CatalogueSteps g_steps;

DDrawSurface* MakeSurface(IDirectXDraw* display, int width, int height) {
    if (!display || width <= 0 || height <= 0) return nullptr;
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    d.dwFlags = kSurfaceDescFlags;
    d.ddsCaps.dwCaps = kSurfaceCaps;
    d.dwWidth = static_cast<DWORD>(width);
    d.dwHeight = static_cast<DWORD>(height);
    DDrawSurface* s = nullptr;
    display->CreateSurface(&d, &s);  // a surface that cannot be made stays null
    return s;
}

// The display fills its colour tables when it is made; a display that has not is filled here.
void FillColourTablesOnce(IDirectXDraw* display) {
    if (!display || !display->inverseLevel || display->inverseLevel[0] == 255) return;
    spriteblend::FillColourTables(*display);
}

void RunStep(const std::function<void(VisualObjectList&)>& step, VisualObjectList& objects) {
    if (step) step(objects);
}

}  // namespace

void SetCatalogueSteps(CatalogueSteps steps) {
    std::lock_guard<std::mutex> l(g_stepsMutex);
    g_steps = std::move(steps);
}

void Tileset::InitGraphics() {
    const int viewX = m_viewTilesX, viewY = m_viewTilesY;
    if (viewX <= 0 || viewY <= 0 || m_windowWidth <= 0 || m_windowHeight <= 0) return;

    // New buffers are made before the old ones go: a failed allocation leaves the old ones.
    const uint32_t viewCells = static_cast<uint32_t>((viewX + kViewMargin) * (viewY + kViewMargin));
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
    m_terrainSurface = MakeSurface(display, terrainW, terrainH);
    g_terrainBackSurface = MakeSurface(display, terrainW, terrainH);
    m_frameSurface = MakeSurface(display, g.GetViewWidth(), g.GetViewHeight());
    g_zoomSurface = MakeSurface(display, g.GetViewWidth(), g.GetViewHeight());

    SetRangeEllipse(MakeLightMask(g.GetHalfViewWidth(), g.GetHalfViewHeight(),
                                  static_cast<unsigned>(g.GetReferenceWidth()),
                                  static_cast<unsigned>(g.GetReferenceHeight()), m_frameSurface, kRingColour,
                                  kRingAlpha, kRingBand));
    FillColourTablesOnce(display);
    RegisterWorldGraphics(*this);

    // The weather sprites, in this order: three rain pairs, the first slot of a fourth pair, the
    // lightning pair, the two snows and the fog.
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

VisualObjectList& VisualObjectList::InitCatalogue() {
    CatalogueSteps steps;
    {
        std::lock_guard<std::mutex> l(g_stepsMutex);
        steps = g_steps;
    }
    const Global& g = Global::GetInstance();
    // The keep range: the view's whole cells, plus one each.
    SetObjectRange(static_cast<uint8_t>(g.GetViewCellsX()), static_cast<uint8_t>(g.GetViewCellsY()));
    RunStep(steps.itemClasses, *this);
    RunStep(steps.itemGraphics, *this);
    RunStep(steps.objectGraphics, *this);
    RunStep(steps.animations, *this);
    RunStep(steps.itemIcons, *this);
    RunStep(steps.inventoryIcons, *this);
    RunStep(steps.skillIcons, *this);
    RunStep(steps.itemSounds, *this);
    for (int slot = 0; slot < kSkinSlots; ++slot) SkinLoaded(slot) = 0;
    VRKObject& own = *GetOwnObject();
    own.m_frame = 1;
    own.m_frameStep = 1;
    own.m_frameTick = 0;
    own.m_attackFrame = 0;
    own.m_direction = 1;
    own.m_attacking = 0;
    own.m_overlapped = 1;
    own.m_frameDelay = 1;
    own.m_attackDelay = 1;
    return *this;
}

void RunCatalogueSetUp(Tileset& tiles, VisualObjectList& objects) {
    tiles.InitGraphics();
    ObjectsHold hold(objects);
    objects.InitCatalogue();
}
