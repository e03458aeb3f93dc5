#include "catalogue/CatalogueSetUp.h"

#include <mutex>
#include <utility>

#include "catalogue/WorldGraphicLoaders.h"
#include "core/Global.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

std::mutex g_stepsMutex;
CatalogueSteps g_steps;

void RunStep(const std::function<void(VisualObjectList&)>& step, VisualObjectList& objects) {
    if (step) step(objects);
}

}  // namespace

void SetCatalogueSteps(CatalogueSteps steps) {
    std::lock_guard<std::mutex> l(g_stepsMutex);
    g_steps = std::move(steps);
}

void InitWorldGraphics(Tileset& tiles) {
    if (!tiles.InitGraphics()) return;
    RegisterWorldGraphics(tiles);
    tiles.LoadWeatherSprites();
}

VisualObjectList& InitObjectCatalogue(VisualObjectList& objects) {
    CatalogueSteps steps;
    {
        std::lock_guard<std::mutex> l(g_stepsMutex);
        steps = g_steps;
    }
    const Global& g = Global::GetInstance();
    // The keep range: the view's whole cells, plus one each.
    objects.SetObjectRange(static_cast<uint8_t>(g.GetViewCellsX()), static_cast<uint8_t>(g.GetViewCellsY()));
    RunStep(steps.itemClasses, objects);
    RunStep(steps.itemGraphics, objects);
    RunStep(steps.objectGraphics, objects);
    RunStep(steps.animations, objects);
    RunStep(steps.itemIcons, objects);
    RunStep(steps.inventoryIcons, objects);
    RunStep(steps.skillIcons, objects);
    RunStep(steps.itemSounds, objects);
    for (int slot = 0; slot < VisualObjectList::kSkinSlots; ++slot) objects.SkinLoaded(slot) = 0;
    VRKObject& own = *objects.GetOwnObject();
    own.m_frame = 1;
    own.m_frameStep = 1;
    own.m_frameTick = 0;
    own.m_attackFrame = 0;
    own.m_direction = 1;
    own.m_attacking = 0;
    own.m_overlapped = 1;
    own.m_frameDelay = 1;
    own.m_attackDelay = 1;
    return objects;
}
