// The graphics catalogue's set-up thread: SecondInitObject runs the map view's graphics set-up,
// then the world-object list's catalogue under the Objects lock. The catalogue's table steps add
// to the interface's icon and sound registries.
#include <utility>

#include "app/wiring/Wiring.h"
#include "catalogue/CatalogueSetUp.h"
#include "catalogue/CatalogueSteps.h"
#include "core/LoadingThreads.h"
#include "ui/GameIcons.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace startup {

namespace {

IconAction AddTo(GameIcons& (*registry)()) {
    return [registry](const char* name, int32_t id, int32_t variant) {
        registry().Add(static_cast<uint32_t>(id), name ? name : "", variant);
    };
}

}  // namespace

CatalogueRegistries ProgramCatalogueRegistries() {
    CatalogueRegistries r;
    r.inventoryIcons = AddTo(&InventoryIcons);
    r.itemIcons = AddTo(&ItemIcons);
    r.trainerSkillIcons = AddTo(&TrainerSkillIcons);
    r.skillIcons = AddTo(&SkillIcons);
    r.spellIcons = AddTo(&SpellIcons);
    r.professionIcons = AddTo(&ProfessionIcons);
    r.itemSounds = [](const char* name, uint32_t type) { ItemSounds().Add(type, name); };
    return r;
}

void WireCatalogue() {
    SetCatalogueSteps(MakeCatalogueTableSteps(ProgramCatalogueRegistries()));
    SecondInitSteps steps;
    steps.initGraphics = [] { InitWorldGraphics(Tileset::Instance()); };
    steps.lockObjects = [] { VisualObjectList::Instance().Lock(); };
    steps.initCatalogue = [] { InitObjectCatalogue(VisualObjectList::Instance()); };
    steps.unlockObjects = [] { VisualObjectList::Instance().Unlock(); };
    SetSecondInitSteps(std::move(steps));
    SmoothInitSteps smooth;
    smooth.loadSmoothTiles = [] { Tileset::Instance().LoadSmoothTiles(); };
    SetSmoothInitSteps(std::move(smooth));
    // The terrain draws map objects, and the overlap masks their foreground, with the world-graphic
    // drawer.
    Tileset::SetGraphicDrawer([](Tileset& tiles, int32_t x, int32_t y, int32_t id, const RECT* clip, const RECT* wrap,
                                 DDrawSurface* target, uint8_t overlapMode, int32_t objectId) {
        tiles.DrawGraphic(x, y, id, clip, wrap, target, overlapMode, objectId);
    });
}

void UnwireCatalogue() {
    SetSecondInitSteps({});
    SetSmoothInitSteps({});
    Tileset::SetGraphicDrawer(nullptr);
    SetCatalogueSteps({});
}

}  // namespace startup
