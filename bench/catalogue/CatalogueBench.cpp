// Catalogue set-up on a generated sprite database: loading a 1,350-row graphics table on 1 (the
// rows one after another on the calling thread), 2 and 8 workers, and the whole set-up with the
// time the Objects lock is held.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/CatalogueLoading.h"
#include "catalogue/CatalogueSetUp.h"
#include "catalogue/WorldGraphicLoaders.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SurfaceSprite.h"
#include "tools/SpriteWriter.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

constexpr int kRows = 1350;

// The sprite files of kRows run-coded 32 x 32 sprites, written once.
class GeneratedSprites {
public:
    GeneratedSprites() {
        char pattern[] = "/tmp/morvane-catalogue-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        std::vector<spritewriter::SpriteSpec> sprites;
        for (int i = 0; i <= kRows; ++i) {
            spritewriter::SpriteSpec s;
            s.name = i == kRows ? "Black Tile" : "Item" + std::to_string(i);
            s.kind = 2;
            s.width = s.height = 32;
            s.image.resize(32 * 32);
            for (size_t p = 0; p < s.image.size(); ++p)
                s.image[p] = uint8_t((p * 7 + i) % 5 == 0 ? 0 : (p + i) % 251 + 1);
            sprites.push_back(std::move(s));
            names_.push_back(sprites.back().name);
        }
        spritewriter::PaletteSpec p;
        p.name = "Bright1";
        for (int i = 0; i < 768; ++i) p.colours[i] = uint8_t(i * 5);
        SpriteFileSettings settings;
        spritewriter::WritePaletteFile(folder_, 0, {p}, settings);
        spritewriter::WriteSpriteSet(folder_, 0, sprites, settings);
        palettes_ = std::make_unique<CV2PalManager>(folder_);
        display_.Init(nullptr, 64, 48);
        SetDirectXDraw(&display_);
        SetActiveSpritePalettes(palettes_.get());
        for (int i = 0; i < kRows; ++i) rows_.push_back({i, names_[static_cast<size_t>(i)].c_str(), 0, 1});
    }
    ~GeneratedSprites() { std::filesystem::remove_all(folder_); }
    const std::vector<CatalogueEntry>& Rows() const { return rows_; }
    // A database opened afresh, so that every picture is decoded again.
    std::unique_ptr<CV2Database> OpenDatabase() {
        auto db = std::make_unique<CV2Database>();
        db->SetFolder(folder_);
        db->SetPaletteManager(palettes_.get());
        db->LoadIndex();
        return db;
    }

private:
    std::string folder_;
    std::vector<std::string> names_;
    std::vector<CatalogueEntry> rows_;
    std::unique_ptr<CV2PalManager> palettes_;
    IDirectXDraw display_;
};

GeneratedSprites& Sprites() {
    static GeneratedSprites* s = new GeneratedSprites;
    return *s;
}

// Loads the table on `workers` workers (1: row by row on the calling thread).
void LoadTable(GraphicsMap& map, int workers) {
    const std::vector<CatalogueEntry>& rows = Sprites().Rows();
    if (workers == 1) {
        for (const CatalogueEntry& r : rows) LoadCatalogueEntry(&r, &map[static_cast<uint16_t>(r.id)]);
        return;
    }
    CatalogueWorkerPlan plan;
    plan.hardwareThreads = static_cast<unsigned>(workers);
    LoadCatalogueParallel(rows.data(), map, static_cast<uint32_t>(rows.size()), &LoadCatalogueEntry, plan);
}

void BM_TableLoad(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CV2Database> db = Sprites().OpenDatabase();
        SetActiveSpriteDatabase(db.get());
        auto map = std::make_unique<GraphicsMap>();
        state.ResumeTiming();
        LoadTable(*map, workers);
        state.PauseTiming();
        map.reset();
        SetActiveSpriteDatabase(nullptr);
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TableLoad)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole set-up on a 1024 x 768 view: graphics (loader table, fence, weather) without the lock,
// then the catalogue with the table as its graphics step, under the Objects lock.
void BM_SetUp(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    Global::GetInstance().SetViewSize(1024, 768);
    double lockHeldMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CV2Database> db = Sprites().OpenDatabase();
        SetActiveSpriteDatabase(db.get());
        auto objects = std::make_unique<VisualObjectList>();
        auto tiles = std::make_unique<Tileset>(objects.get());
        tiles->SetTileSize(32, 16);
        tiles->SetViewTiles(32, 48);
        tiles->SetWindowSize(256, 256);
        auto map = std::make_unique<GraphicsMap>();
        std::chrono::steady_clock::time_point locked;
        CatalogueSteps steps;
        steps.itemClasses = [&](VisualObjectList&) { locked = std::chrono::steady_clock::now(); };
        steps.itemGraphics = [&](VisualObjectList&) { LoadTable(*map, workers); };
        SetCatalogueSteps(steps);
        state.ResumeTiming();
        // The set-up thread's work: the graphics without a lock, the catalogue under the Objects lock.
        InitWorldGraphics(*tiles);
        {
            ObjectsHold hold(*objects);
            InitObjectCatalogue(*objects);
        }
        const auto released = std::chrono::steady_clock::now();
        state.PauseTiming();
        lockHeldMs += std::chrono::duration<double, std::milli>(released - locked).count();
        SetCatalogueSteps({});
        tiles->ReleaseSurfaces();
        tiles.reset();
        objects.reset();
        map.reset();
        SetActiveSpriteDatabase(nullptr);
        db.reset();
        state.ResumeTiming();
    }
    state.counters["lock_held_ms"] = benchmark::Counter(lockHeldMs / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SetUp)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
