#include "catalogue/CatalogueSteps.h"

#include <memory>
#include <span>
#include <string>
#include <utility>

#include "SoundEngine/CreatureSounds.h"
#include "catalogue/CatalogueTables.h"
#include "core/StringUtils.h"
#include "sprites/CV2Sprite.h"
#include "world/VisualObjectList.h"

namespace {

constexpr const char* kBlackTile = "Black Tile";
constexpr int kSharedPalette = 1;  // the sprite's own palette, one decoded picture per name
constexpr int kSoundFlags = 2;     // may play in game

void LoadShared(CV2Sprite& sprite, const std::string& name) { sprite.LoadFromDatabase(name, 0, kSharedPalette); }

// One sequence: frame f under first + f, named by name(f).
template <typename NameOf>
void LoadRun(VisualObjectList& list, int32_t first, int frames, NameOf name) {
    for (int f = 0; f < frames; ++f) LoadShared(list.GetGraphic(first + f), name(f));
}

std::string Letter(const char* format, int f) { return FormatString(format, 'a' + f); }

void AddNumbered(const IconAction& add, std::span<const NumberedIcon> rows) {
    if (!add) return;
    for (const NumberedIcon& r : rows) add(r.spriteName, static_cast<int32_t>(r.id), kSharedPalette);
}

}  // namespace

void LoadItemClasses(VisualObjectList& list) {
    for (const ItemClassRow& r : catalogue_tables::ItemClasses()) list.SetItemClass(r.id, r.itemClass);
}

void LoadItemGraphics(VisualObjectList& list) {
    const std::span<const CatalogueEntry> rows = catalogue_tables::ItemGraphics();
    LoadCatalogueParallel(rows.data(), list.ItemGraphicTable(), static_cast<uint32_t>(rows.size()), &LoadCatalogueEntry,
                          CatalogueStepPlan());
}

void LoadStaticUnitGraphics(VisualObjectList& list) {
    const std::span<const CatalogueEntry> rows = catalogue_tables::StaticUnitGraphics();
    LoadCatalogueParallel(rows.data(), list.StaticUnitGraphicTable(), static_cast<uint32_t>(rows.size()),
                          &LoadCatalogueEntry, CatalogueStepPlan());
}

void LoadAnimationsAndMemberSprites(VisualObjectList& list) {
    // 1. The sequences of the animated fixtures, and the placeholders of the fixtures drawn as
    // lights, in this order.
    LoadRun(list, 2000, 21, [](int f) { return FormatString("Fountaine2%04d", f); });
    LoadRun(list, 2248, 21, [](int f) { return FormatString("FountaineBlood2%04d", f); });
    LoadRun(list, 2269, 8, [](int f) { return FormatString("ForgeTypeA0-%02d", f); });
    LoadRun(list, 2277, 8, [](int f) { return FormatString("ForgeTypeA0Inv-%02d", f); });
    LoadRun(list, 2285, 8, [](int f) { return FormatString("ForgeTypeA1-%02d", f); });
    LoadRun(list, 2293, 8, [](int f) { return FormatString("ForgeTypeA1Inv-%02d", f); });
    for (int32_t id : {2021, 2022, 2023, 2024, 2190}) LoadShared(list.GetGraphic(id), kBlackTile);
    LoadRun(list, 2025, 15, [](int f) { return FormatString("MoulinD-%04d", 2 * f); });
    LoadRun(list, 2040, 15, [](int f) { return FormatString("MoulinG-%04d", 2 * f); });
    LoadRun(list, 2301, 8, [](int f) { return Letter("TH-%c", f); });
    LoadRun(list, 2309, 8, [](int f) { return Letter("TH-%c", f); });
    LoadRun(list, 2055, 32, [](int f) { return FormatString("SapinNoelLight-%d", f / 8); });
    LoadRun(list, 2087, 22, [](int f) { return FormatString("KWS_FireCamp%02d", f); });
    LoadRun(list, 2232, 16, [](int f) { return FormatString("BolFlame%03d", f); });
    for (int f = 0; f < 10; ++f) {  // the three flags, frame by frame together
        LoadShared(list.GetGraphic(2109 + f), FormatString("FlagN%02d", f));
        LoadShared(list.GetGraphic(2119 + f), FormatString("FlagB%02d", f));
        LoadShared(list.GetGraphic(2129 + f), FormatString("FlagR%02d", f));
    }
    LoadRun(list, 2192, 33,
            [](int f) { return f < 26 ? Letter("PodCerberusAnim-%c", f) : Letter("PodCerberusAnim-2%c", f - 26); });
    for (int f = 0; f < 17; ++f) {  // the three grasses likewise
        LoadShared(list.GetGraphic(2139 + f), Letter("TAnimGrass01-%c", f));
        LoadShared(list.GetGraphic(2156 + f), Letter("TAnimGrass02-%c", f));
        LoadShared(list.GetGraphic(2173 + f), Letter("TAnimGrass03-%c", f));
    }
    // 2. The health bars of both styles with their masks.
    auto& bars = list.HealthBarSprites();
    for (int k = 0; k < VisualObjectList::kBarElements; ++k) {
        LoadShared(bars[0][static_cast<size_t>(k)], FormatString("life01Display%04d", k));
        LoadShared(bars[1][static_cast<size_t>(k)], FormatString("life01Display%04dMask", k));
        LoadShared(bars[2][static_cast<size_t>(k)], FormatString("Lifedisplay02%04d", k));
        LoadShared(bars[3][static_cast<size_t>(k)], FormatString("Lifedisplay02%04dMask", k));
    }
    // 3. The target frames.
    auto& frames = list.TargetFrameSprites();
    LoadShared(frames[0], "life01Display");
    LoadShared(frames[1], "life01DisplayMask");
    LoadShared(frames[2], "Lifedisplay");
    LoadShared(frames[3], "LifedisplayMask");
    // 4. The placeholders of the lights of the map's fixtures.
    for (int32_t id = 2225; id <= 2231; ++id) LoadShared(list.GetGraphic(id), kBlackTile);
    // 5. The tags.
    const char* const tags[VisualObjectList::kTags] = {"KWS_TAGGMHIDE", "KWS_TAG02", "KWS_TAG03", "KWS_TAG04",
                                                       "KWS_TAG05",     "KWS_TAG06", "KWS_TAG01"};
    for (int k = 0; k < VisualObjectList::kTags; ++k) LoadShared(list.TagSprites()[static_cast<size_t>(k)], tags[k]);
    // 6. The smileys.
    for (int k = 0; k < VisualObjectList::kSmileys; ++k)
        LoadShared(list.SmileySprites()[static_cast<size_t>(k)], FormatString("Smile3_%03d", k + 1));
    // 7. The combat markers.
    auto& markers = list.CombatMarkerSprites();
    for (int k = 0; k < VisualObjectList::kMarkerFrames; ++k) {
        const size_t f = static_cast<size_t>(k);
        LoadShared(markers[0][f], FormatString("CombatMode%02d", k));
        LoadShared(markers[1][f], FormatString("CombatMode2%02d", k));
        LoadShared(markers[2][f], FormatString("CombatMode3%02d", k));
        LoadShared(markers[3][f], FormatString("CombatMode4%02d", k));
    }
    // 8. Every marker set starts at its first frame.
    list.ResetCombatMarkers();
}

void LoadItemIconTable(const IconAction& addItemIcon) {
    if (!addItemIcon) return;
    const std::span<const IconEntry> rows = catalogue_tables::ItemIcons();
    // The rows' own palette variant is not read: every icon takes its own palette.
    const IconAction add = [&addItemIcon](const char* name, int32_t id, int32_t) {
        addItemIcon(name, id, kSharedPalette);
    };
    LoadCatalogueParallel(rows.data(), static_cast<uint32_t>(rows.size()), add, CatalogueStepPlan());
}

void LoadInventoryIconTable(const IconAction& addInventoryIcon) {
    if (!addInventoryIcon) return;
    const std::span<const InventoryIconEntry> rows = catalogue_tables::InventoryIcons();
    LoadCatalogueParallel(rows.data(), static_cast<uint32_t>(rows.size()), addInventoryIcon, CatalogueStepPlan());
    // Every type still without an icon gets the default one (the registry keeps a table row).
    for (uint32_t type = kFirstInventoryType; type <= kLastInventoryType; ++type)
        addInventoryIcon(kDefaultInventoryIcon, static_cast<int32_t>(type), kSharedPalette);
}

void LoadSkillSpellProfessionIcons(const CatalogueRegistries& registries) {
    AddNumbered(registries.trainerSkillIcons, catalogue_tables::TrainerSkillIcons());
    AddNumbered(registries.skillIcons, catalogue_tables::SkillIcons());
    AddNumbered(registries.spellIcons, catalogue_tables::NamedSpellIcons());
    if (registries.spellIcons)
        for (uint32_t i = 0; i < kNumberedSpellIcons; ++i)
            registries.spellIcons(FormatString("64kMiscIcon_%04u", i + 1).c_str(),
                                  static_cast<int32_t>(kFirstNumberedSpellIcon + i), kSharedPalette);
    AddNumbered(registries.professionIcons, catalogue_tables::ProfessionIcons());
}

void LoadItemSounds(const ItemSoundAction& addItemSound) {
    if (addItemSound)
        for (const ItemSoundRow& r : catalogue_tables::ItemSounds()) addItemSound(r.soundName, r.type);
    CreatureSound(kDoorOpenSound)->Create("Open Wooden Door", kSoundFlags);
    CreatureSound(kDoorCloseSound)->Create("Close Wooden Door", kSoundFlags);
}

CatalogueSteps MakeCatalogueTableSteps(CatalogueRegistries registries) {
    auto r = std::make_shared<const CatalogueRegistries>(std::move(registries));
    CatalogueSteps steps;
    steps.itemClasses = &LoadItemClasses;
    steps.itemGraphics = &LoadItemGraphics;
    steps.objectGraphics = &LoadStaticUnitGraphics;
    steps.animations = &LoadAnimationsAndMemberSprites;
    steps.itemIcons = [r](VisualObjectList&) { LoadItemIconTable(r->itemIcons); };
    steps.inventoryIcons = [r](VisualObjectList&) { LoadInventoryIconTable(r->inventoryIcons); };
    steps.skillIcons = [r](VisualObjectList&) { LoadSkillSpellProfessionIcons(*r); };
    steps.itemSounds = [r](VisualObjectList&) { LoadItemSounds(r->itemSounds); };
    return steps;
}
