// The catalogue's table steps on a generated sprite database holding every name of the tables
// (32 x 32 run-coded pictures, decoded afresh each run): the whole InitObjectCatalogue
// with 2 and 8 loading workers, into registries of its own; and the look-ups that windows and the
// draw pass make per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/CatalogueLoading.h"
#include "catalogue/CatalogueSetUp.h"
#include "catalogue/CatalogueSteps.h"
#include "catalogue/CatalogueTables.h"
#include "core/LoadingThreads.h"
#include "sprites/CV2Sprite.h"
#include "tools/GeneratedSprites.h"
#include "ui/GameIcons.h"
#include "world/VisualObjectList.h"

namespace {

// The sprites of every name of the large tables, written afresh (so decoded afresh) per database.
const std::vector<spritewriter::SpriteSpec>& TableSprites() {
    static const auto* sprites = [] {
        std::set<std::string> names{"???", kDefaultInventoryIcon};
        for (const CatalogueEntry& r : catalogue_tables::ItemGraphics()) names.insert(r.spriteName);
        for (const CatalogueEntry& r : catalogue_tables::StaticUnitGraphics()) names.insert(r.spriteName);
        for (const IconEntry& r : catalogue_tables::ItemIcons()) names.insert(r.spriteName);
        for (const InventoryIconEntry& r : catalogue_tables::InventoryIcons()) names.insert(r.spriteName);
        auto* out = new std::vector<spritewriter::SpriteSpec>;
        for (const std::string& n : names) out->push_back(spritewriter::FigureFrame(n, 32, 32));
        return out;
    }();
    return *sprites;
}

std::unique_ptr<spritewriter::GeneratedSpriteDatabase> OpenDatabase() {
    return std::make_unique<spritewriter::GeneratedSpriteDatabase>(
        std::vector<spritewriter::PaletteSpec>{spritewriter::VariedPalette("Bright1")}, TableSprites());
}

struct OwnRegistries {
    GameIcons inventory, items, trainer, skills, spells, professions;
    GameSounds sounds;
    CatalogueRegistries Actions() {
        auto add = [](GameIcons& r) {
            return [&r](const char* name, int32_t id, int32_t variant) {
                r.Add(static_cast<uint32_t>(id), name, variant);
            };
        };
        CatalogueRegistries a;
        a.inventoryIcons = add(inventory);
        a.itemIcons = add(items);
        a.trainerSkillIcons = add(trainer);
        a.skillIcons = add(skills);
        a.spellIcons = add(spells);
        a.professionIcons = add(professions);
        a.itemSounds = [this](const char* name, uint32_t type) { sounds.Add(type, name); };
        return a;
    }
};

// Steps 2 to 9 of the catalogue on a fresh list and registries, under the Objects lock.
void BM_InitObjectCatalogue(benchmark::State& state) {
    CatalogueWorkerPlan plan;
    plan.hardwareThreads = static_cast<unsigned>(state.range(0));
    SetCatalogueStepPlan(plan);
    for (auto _ : state) {
        state.PauseTiming();
        auto db = OpenDatabase();
        auto list = std::make_unique<VisualObjectList>();
        auto registries = std::make_unique<OwnRegistries>();
        SetCatalogueSteps(MakeCatalogueTableSteps(registries->Actions()));
        state.ResumeTiming();
        {
            ObjectsHold hold(*list);
            InitObjectCatalogue(*list);
        }
        state.PauseTiming();
        SetCatalogueSteps({});
        list.reset();
        registries.reset();
        db.reset();
        state.ResumeTiming();
    }
    SetCatalogueStepPlan({});
}
BENCHMARK(BM_InitObjectCatalogue)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window's icon look-up per item shown: locked while the catalogue loads, lock-free after.
void BM_IconGet(benchmark::State& state) {
    auto db = OpenDatabase();
    {
        GameIcons icons;  // gone before the database
        for (uint32_t id = 1; id <= 3000; ++id) icons.Add(id, kDefaultInventoryIcon, 1);
        g_boCatalogueReady.store(state.range(0) ? 1 : 0, std::memory_order_release);
        uint32_t id = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(icons.Get(id % 3001 + 1));
            ++id;
        }
        g_boCatalogueReady.store(0, std::memory_order_release);
        state.SetItemsProcessed(state.iterations());
    }
}
BENCHMARK(BM_IconGet)->Arg(0)->Arg(1);

// The draw pass's look-up of an object's graphic.
void BM_FindGraphic(benchmark::State& state) {
    VisualObjectList list;
    for (int32_t id = 0; id < 1666; ++id) list.GetGraphic(id * 13 % 2400);
    int32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.FindGraphic(id % 2400));
        id += 7;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindGraphic);

}  // namespace
