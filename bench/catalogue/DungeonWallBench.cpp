// The first draw of an ice-cavern wall (its 301 loads: ground grid, walls, entrance) and of a
// crypt wall (146 loads) on a fresh map view over a freshly opened generated database (every
// picture decoded again), and one DrawGraphic call of a rock wall run and of a crypt patch group.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "core/Global.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SurfaceSprite.h"
#include "tools/GeneratedSprites.h"
#include "world/Tileset.h"

namespace {

// The pictures of the ice cavern, the crypt wall family and the variant-1 rock walls.
std::vector<spritewriter::SpriteSpec> DungeonWallSpriteList() {
    std::vector<std::string> names;
    for (int r = 1; r <= 16; ++r)
        for (int c = 1; c <= 16; ++c) names.push_back("CavernG (" + std::to_string(c) + ", " + std::to_string(r) + ")");
    for (const char* s : {"GCavernTopWall ", "GCavernWall ", "GCavernLowWall ", "GCavernRightWall "})
        for (int k = 1; k <= 9; ++k) names.push_back(s + std::to_string(k));
    for (const char* n : {"GCavernCornerN", "GCavernCornerV", "GCavernCorner", "GCavernCorner2", "GInnerCornerN",
                          "GInnerCornerV", "GInnerCorner", "GInnerCorner2", "GCavernInternEntrance"})
        names.push_back(n);
    const LoaderRows* crypt = RowsOfLoader(BoundLoaderIndex(5802));
    for (uint16_t k = 0; crypt && k < crypt->rowCount; ++k) names.push_back(crypt->rows[k].name);
    for (int k = 1; k <= 5; ++k) names.push_back("64kDungeonRockWall " + std::to_string(k));
    std::vector<spritewriter::SpriteSpec> out;
    for (const std::string& n : names) out.push_back(spritewriter::FigureFrame(n, 64, 96));
    return out;
}

spritewriter::GeneratedSpriteDatabase& DungeonWallData() {
    static auto* data =
        new spritewriter::GeneratedSpriteDatabase({spritewriter::VariedPalette("Bright1")}, DungeonWallSpriteList());
    return *data;
}

// Makes the generated database the active one while it lives, and the earlier one again after.
class UseData {
public:
    UseData() : previous_(&ActiveSpriteDatabase()) {
        SetActiveSpriteDatabase(&DungeonWallData().db);
        SetActiveSpritePalettes(DungeonWallData().palettes.get());
    }
    ~UseData() { SetActiveSpriteDatabase(previous_); }

private:
    CV2Database* previous_;
};

void DungeonWallFirstDraw(benchmark::State& state, int32_t id, double loads) {
    UseData use;
    Global::GetInstance().SetViewSize(0, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto db = DungeonWallData().OpenAfresh();
        SetActiveSpriteDatabase(db.get());
        auto tiles = std::make_unique<Tileset>();
        RegisterWorldGraphics(*tiles);
        DDrawSurface* target = DungeonWallData().CreateTarget(256, 256);
        tiles->m_drawCellX = 40;
        state.ResumeTiming();
        tiles->DrawGraphic(128, 200, id, nullptr, nullptr, target);
        state.PauseTiming();
        tiles.reset();
        SetActiveSpriteDatabase(&DungeonWallData().db);
        db.reset();
        state.ResumeTiming();
    }
    state.counters["loads"] = loads;
}

void BM_FirstDrawIceCavernWall(benchmark::State& state) { DungeonWallFirstDraw(state, 4070, 301); }
BENCHMARK(BM_FirstDrawIceCavernWall)->Unit(benchmark::kMillisecond);

void BM_FirstDrawCryptWall(benchmark::State& state) { DungeonWallFirstDraw(state, 5802, 146); }
BENCHMARK(BM_FirstDrawCryptWall)->Unit(benchmark::kMillisecond);

// One call for a loaded id, the cell moving along the map so that the pick changes every call.
void DungeonWallDrawCalls(benchmark::State& state, int32_t id) {
    UseData use;
    Global::GetInstance().SetViewSize(0, 0);
    Tileset tiles;
    RegisterWorldGraphics(tiles);
    tiles.LoadGraphic(id);
    DDrawSurface* target = DungeonWallData().CreateTarget(512, 512);
    const RECT clip{0, 0, 512, 512};
    int32_t c = 0;
    for (auto _ : state) {
        tiles.m_drawCellX = c;
        tiles.DrawGraphic(64 + (c & 255), 300, id, &clip, nullptr, target);
        c = (c + 1) & 4095;
    }
}

void BM_DrawGraphicRockWallRun(benchmark::State& state) { DungeonWallDrawCalls(state, 3593); }
BENCHMARK(BM_DrawGraphicRockWallRun);

void BM_DrawGraphicCryptPatchGroup(benchmark::State& state) { DungeonWallDrawCalls(state, 5807); }
BENCHMARK(BM_DrawGraphicCryptPatchGroup);

}  // namespace
