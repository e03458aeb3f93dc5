// The catalogue set-up: the map view's graphics (InitWorldGraphics) and the catalogues of the
// world-object list (InitObjectCatalogue), run once by the SecondInitObject thread.
//
// InitObjectCatalogue stores the object keep range, runs the catalogue steps in order (each a hook
// the catalogue tables register; an empty step is skipped), clears the skin-loaded marks and gives
// the own character its start animation state. The caller holds the Objects lock.
#pragma once
#include <functional>

class Tileset;
class VisualObjectList;

struct CatalogueSteps {
    std::function<void(VisualObjectList&)> itemClasses;     // 2
    std::function<void(VisualObjectList&)> itemGraphics;    // 3, loaded in parallel
    std::function<void(VisualObjectList&)> objectGraphics;  // 4, loaded in parallel
    std::function<void(VisualObjectList&)> animations;      // 5: sequences and member sprites
    std::function<void(VisualObjectList&)> itemIcons;       // 6, loaded in parallel
    std::function<void(VisualObjectList&)> inventoryIcons;  // 7, loaded in parallel
    std::function<void(VisualObjectList&)> skillIcons;      // 8
    std::function<void(VisualObjectList&)> itemSounds;      // 9
};
void SetCatalogueSteps(CatalogueSteps steps);

// The map view's graphics: the buffers, surfaces, range ring and colour tables
// (Tileset::InitGraphics), then the world-graphic loaders and wall sets, then the weather sprites.
// Nothing at all when a view or window size is 0.
void InitWorldGraphics(Tileset& tiles);
// The world-object list's catalogues (see above). Objects lock held by the caller.
VisualObjectList& InitObjectCatalogue(VisualObjectList& objects);
