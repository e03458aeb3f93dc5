#include "catalogue/CatalogueTables.h"

namespace {
#include "catalogue/CatalogueTables.inc"
}  // namespace

namespace catalogue_tables {

std::span<const CatalogueEntry> ItemGraphics() { return kItemGraphicRows; }
std::span<const CatalogueEntry> StaticUnitGraphics() { return kStaticUnitGraphicRows; }
std::span<const IconEntry> ItemIcons() { return kItemIconRows; }
std::span<const InventoryIconEntry> InventoryIcons() { return kInventoryIconRows; }
std::span<const NumberedIcon> TrainerSkillIcons() { return kTrainerSkillIconRows; }
std::span<const NumberedIcon> SkillIcons() { return kSkillIconRows; }
std::span<const NumberedIcon> NamedSpellIcons() { return kSpellIconRows; }
std::span<const NumberedIcon> ProfessionIcons() { return kProfessionIconRows; }
std::span<const ItemSoundRow> ItemSounds() { return kItemSoundRows; }
std::span<const ItemClassRow> ItemClasses() { return kItemClassRows; }

}  // namespace catalogue_tables
