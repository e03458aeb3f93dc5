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
}

void UnwireCatalogue() { SetSecondInitSteps({}); }

}  // namespace startup
