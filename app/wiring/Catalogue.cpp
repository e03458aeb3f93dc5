// The graphics catalogue's set-up thread: SecondInitObject runs the map view's graphics set-up,
// then the world-object list's catalogue under the Objects lock.
#include <utility>

#include "app/wiring/Wiring.h"
#include "catalogue/CatalogueSetUp.h"
#include "core/LoadingThreads.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace startup {

void WireCatalogue() {
    SecondInitSteps steps;
    steps.initGraphics = [] { Tileset::Instance().InitGraphics(); };
    steps.lockObjects = [] { VisualObjectList::Instance().Lock(); };
    steps.initCatalogue = [] { VisualObjectList::Instance().InitCatalogue(); };
    steps.unlockObjects = [] { VisualObjectList::Instance().Unlock(); };
    SetSecondInitSteps(std::move(steps));
    SmoothInitSteps smooth;
    smooth.loadSmoothTiles = [] { Tileset::Instance().LoadSmoothTiles(); };
    SetSmoothInitSteps(std::move(smooth));
    // The terrain draws map objects with the world-graphic drawer.
    Tileset::SetGraphicDrawer([](Tileset& tiles, int32_t x, int32_t y, int32_t id, const RECT* clip, const RECT* wrap,
                                 DDrawSurface* target) { tiles.DrawGraphic(x, y, id, clip, wrap, target); });
}

void UnwireCatalogue() {
    SetSecondInitSteps({});
    SetSmoothInitSteps({});
    Tileset::SetGraphicDrawer(nullptr);
}

}  // namespace startup
