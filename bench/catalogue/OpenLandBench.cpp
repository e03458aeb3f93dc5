// The first draw of an open-land id, which runs its loader on a database opened afresh (every
// picture decoded): id 8014 (the trees and bushes, 70 loads) and id 15067 (the river borders, 21
// names in two palette modes and 8 masks, 50 loads). Reported per loader run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/OpenLandGroups.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SurfaceSprite.h"
#include "tools/GeneratedSprites.h"
#include "world/Tileset.h"

namespace {

// Restores the display, database and palettes that were active (other benchmarks keep theirs).
class KeepActive {
public:
    KeepActive() : display_(GetDirectXDraw()), db_(&ActiveSpriteDatabase()), palettes_(&ActiveSpritePalettes()) {}
    ~KeepActive() {
        SetDirectXDraw(display_);
        SetActiveSpriteDatabase(db_);
        SetActiveSpritePalettes(palettes_);
    }

private:
    IDirectXDraw* display_;
    CV2Database* db_;
    CV2PalManager* palettes_;
};

std::vector<spritewriter::SpriteSpec> OpenLandSprites() {
    std::vector<std::string> names;
    auto series = [&](const std::string& stem) {
        for (int n = 1; n <= 10; ++n) names.push_back(stem + (n < 10 ? "0" : "") + std::to_string(n));
    };
    for (const char* s :
         {"TreeLarge", "TreeSmall", "NBuisson", "DeadBizz", "DeadBuissonNoF", "DeadTree", "DeadTreeNoF"})
        series(s);
    for (const char* s : {"RiverBorderBottom01", "RiverBorderBottom02", "RiverBorder45Left01", "RiverBorder45Left02",
                          "RiverBorder45BL", "RiverBorder45Right01", "RiverBorder45Right02", "RiverBorder45BR"}) {
        names.push_back(s);
        names.push_back(std::string(s) + "Mask");
    }
    for (const char* s :
         {"RiverBorderLeft01", "RiverBorderLeft02", "RiverBorder45TL", "RiverBorder90TL", "RiverBorder90BL",
          "RiverBorderRight01", "RiverBorderRight02", "RiverBorder45TR", "RiverBorder90TR", "RiverBorder90BR",
          "RiverBorderTop01", "RiverBorderTop02", "RiverBorderTopSmall01"})
        names.push_back(s);
    std::vector<spritewriter::SpriteSpec> out;
    for (const std::string& n : names) out.push_back(spritewriter::FigureFrame(n, 64, 96));
    return out;
}

spritewriter::GeneratedSpriteDatabase& OpenLandData() {
    static auto* data = [] {
        KeepActive keep;
        return new spritewriter::GeneratedSpriteDatabase(
            {spritewriter::VariedPalette("Bright1"), spritewriter::VariedPalette("RiverBorder2")}, OpenLandSprites());
    }();
    return *data;
}

void OpenLandFirstDraw(benchmark::State& state, int32_t id) {
    spritewriter::GeneratedSpriteDatabase& data = OpenLandData();
    KeepActive keep;
    SetDirectXDraw(&data.display);
    SetActiveSpritePalettes(data.palettes.get());
    Global::GetInstance().SetViewSize(0, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<CV2Database>();
        db->SetFolder(data.folder);
        db->SetPaletteManager(data.palettes.get());
        db->LoadIndex();
        SetActiveSpriteDatabase(db.get());
        auto tiles = std::make_unique<Tileset>();
        RegisterWorldGraphics(*tiles);
        state.ResumeTiming();
        tiles->DrawGraphic(0, 0, id, nullptr, nullptr, nullptr);
        state.PauseTiming();
        tiles.reset();
        db.reset();
        state.ResumeTiming();
    }
}

void BM_FirstDrawOfTreesAndBushes(benchmark::State& state) { OpenLandFirstDraw(state, 8014); }
BENCHMARK(BM_FirstDrawOfTreesAndBushes)->Unit(benchmark::kMillisecond);

void BM_FirstDrawOfRiverBorders(benchmark::State& state) { OpenLandFirstDraw(state, 15067); }
BENCHMARK(BM_FirstDrawOfRiverBorders)->Unit(benchmark::kMillisecond);

}  // namespace
