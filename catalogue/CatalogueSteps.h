// The catalogue's table steps, run by InitObjectCatalogue in this order: item classes,
// item graphics and static unit graphics (parallel), animation sequences and member sprites,
// item icons and inventory icons (parallel), skill, spell and profession icons, item sounds and
// the door sounds.
//
// The icon and sound registries belong to a higher area: the steps reach them through the
// registries' add actions, which the program's wiring hands to MakeCatalogueTableSteps.
#pragma once
#include <cstdint>
#include <functional>

#include "catalogue/CatalogueLoading.h"
#include "catalogue/CatalogueSetUp.h"

// Adds a sound under an item type.
using ItemSoundAction = std::function<void(const char* soundName, uint32_t type)>;

// The add actions of the icon and sound registries (an empty action adds nothing).
struct CatalogueRegistries {
    IconAction inventoryIcons;
    IconAction itemIcons;
    IconAction trainerSkillIcons;
    IconAction skillIcons;
    IconAction spellIcons;
    IconAction professionIcons;
    ItemSoundAction itemSounds;
};

// The first and last item type that gets the default inventory icon where the table has none.
constexpr uint32_t kFirstInventoryType = 1;
constexpr uint32_t kLastInventoryType = 3000;
constexpr const char* kDefaultInventoryIcon = "64kInvRope";
// The numbered spell icons: numbers 100 to 1295, named with the number less 99.
constexpr uint32_t kFirstNumberedSpellIcon = 100;
constexpr uint32_t kNumberedSpellIcons = 1196;

// Steps 2 to 5 on the world-object list: the item classes; the item graphics and the static unit
// graphics (types 23000 to 23141), each loaded in parallel; the animation sequences of the
// animated fixtures and the member sprites of the draw pass (health bars, target frames, tags,
// smileys, combat markers, the markers back at their first frames).
void LoadItemClasses(VisualObjectList& list);
void LoadItemGraphics(VisualObjectList& list);
void LoadStaticUnitGraphics(VisualObjectList& list);
void LoadAnimationsAndMemberSprites(VisualObjectList& list);

// The item icon table into the item icon registry (every icon with palette variant 1), loaded in
// parallel.
void LoadItemIconTable(const IconAction& addItemIcon);
// The inventory icon table, loaded in parallel, then the default icon for every other type.
void LoadInventoryIconTable(const IconAction& addInventoryIcon);
// The trainer's and the statistics window's skill icons, the spell icons (named, then numbered)
// and the profession icons, one after another.
void LoadSkillSpellProfessionIcons(const CatalogueRegistries& registries);
// The item sounds, then the door sounds ("Open Wooden Door", "Close Wooden Door").
void LoadItemSounds(const ItemSoundAction& addItemSound);

// Steps 2 to 9 of the catalogue, adding to the given registries.
CatalogueSteps MakeCatalogueTableSteps(CatalogueRegistries registries);
