// Creature skins: loading a whole skin (120 frames of a typical creature) from a warm sprite
// database, and one world frame of 500 creatures drawn through Sprite3D (directions, mirroring,
// marking) onto a 1024 x 768 surface. "frames_per_s" counts sprite frames loaded per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "display/IDirectXDraw.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/RandomGenerator.h"
#include "sprites/Sprite3D.h"
#include "sprites/SurfaceSprite.h"
#include "tools/SpriteWriter.h"

namespace {

const char* const kDirs[5] = {"000", "045", "090", "135", "180"};

struct SkinSetup {
    SkinSetup() {
        display.Init(nullptr, 8, 8);
        SetDirectXDraw(&display);
        char pattern[] = "/tmp/morvane-skinbench-XXXXXX";
        folder = mkdtemp(pattern);
        spritewriter::PaletteSpec pal;
        pal.name = "Bright1";
        for (int i = 0; i < 768; ++i) pal.colours[i] = uint8_t(i * 7 + 3);
        spritewriter::PaletteSpec goblin = pal;
        goblin.name = "Goblin";
        SpriteFileSettings settings;
        spritewriter::WritePaletteFile(folder, 0, {pal, goblin}, settings);
        std::vector<spritewriter::SpriteSpec> sprites;
        std::mt19937 rng(5);
        auto add = [&](const std::string& name) {
            spritewriter::SpriteSpec s;
            s.name = name;
            s.kind = 2;
            s.width = 48;
            s.height = 64;
            s.offsetX = -24;
            s.offsetY = -56;
            s.mirroredOffsetX = -24;
            s.mirroredOffsetY = -56;
            s.type = 1;
            s.image.resize(48 * 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 48; ++x) {
                    const int dx = x - 24, dy = y - 32;
                    s.image[size_t(y) * 48 + x] = dx * dx * 4 + dy * dy * 2 < 2200 ? uint8_t(1 + rng() % 200) : 0;
                }
            sprites.push_back(s);
        };
        for (int i = 0; i < 15; ++i) add(std::string("GoblinC-") + char('a' + i));
        for (int i = 0; i < 12; ++i)
            for (const char* d : kDirs) add(std::string("Goblin") + d + "-" + char('a' + i));
        for (int i = 0; i < 9; ++i)
            for (const char* d : kDirs) add(std::string("GoblinA") + d + "-" + char('a' + i));
        add("Black Tile");
        spritewriter::WriteSpriteSet(folder, 0, sprites, settings);
        palettes = std::make_unique<CV2PalManager>(folder);
        db.SetFolder(folder);
        db.SetPaletteManager(palettes.get());
        SetActiveSpriteDatabase(&db);
        SetActiveSpritePalettes(palettes.get());
        // Keeps every frame decoded: the database stays warm.
        warm.LoadAttackSet(12, 9, 0, 0, 15, "Goblin", 0, 0, 0, 1);
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
        d.dwWidth = 1024;
        d.dwHeight = 768;
        display.CreateSurface(&d, &target);
    }
    IDirectXDraw display;
    std::string folder;
    std::unique_ptr<CV2PalManager> palettes;
    CV2Database db;
    Sprite3D warm;
    DDrawSurface* target = nullptr;
};
SkinSetup& S() {
    static SkinSetup s;
    return s;
}

void BM_LoadCreatureSkinWarm(benchmark::State& state) {
    S();
    int64_t frames = 0;
    for (auto _ : state) {
        Sprite3D skin;
        skin.LoadAttackSet(12, 9, 0, 0, 15, "Goblin", 0, 0, 0, 1);
        benchmark::DoNotOptimize(skin.m_boxWidth);
        frames += 15 + 60 + 45;
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadCreatureSkinWarm)->Unit(benchmark::kMicrosecond);

struct Creature {
    int x, y, direction, frame;
    uint8_t action, mark, markValue;
    int cellX, cellY;
    bool dead;
};

void BM_Draw500Creatures(benchmark::State& state) {
    SkinSetup& s = S();
    std::mt19937 rng(11);
    std::vector<Creature> creatures(500);
    const int dirs[8] = {1, 2, 3, 4, 6, 7, 8, 9};
    for (auto& c : creatures) {
        c.x = int(rng() % 1024);
        c.y = int(rng() % 768) + 40;
        c.direction = dirs[rng() % 8];
        c.frame = int(rng() % 12);
        c.action = uint8_t(1 + rng() % 4);
        c.mark = rng() % 50 == 0;
        c.markValue = uint8_t(rng() % 101);
        c.cellX = int(rng() % 3000);
        c.cellY = int(rng() % 3000);
        c.dead = rng() % 10 == 0;
    }
    const RECT clip{0, 0, 1024, 768};
    for (auto _ : state) {
        for (auto& c : creatures) {
            if (c.dead) {
                s.warm.DrawCorpse(c.frame % 15, c.x, c.y, &clip, nullptr, nullptr, s.target, 0, c.cellX, c.cellY,
                                  nullptr, nullptr);
            } else if (c.action == 3) {
                s.warm.DrawAttack(c.direction, c.frame % 9, c.x, c.y, &clip, c.mark, c.markValue, s.target, 0,
                                  nullptr, nullptr);
            } else {
                s.warm.Draw(c.direction, c.frame, c.x, c.y, c.action, &clip, c.mark, c.markValue, s.target, 0,
                            nullptr, nullptr);
            }
            c.frame = (c.frame + 1) % 12;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 500);
}
BENCHMARK(BM_Draw500Creatures)->Unit(benchmark::kMicrosecond);

void BM_CorpseMirroringChoice(benchmark::State& state) {
    int cell = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Sprite3D::CorpseMirrored(cell, cell + 7));
        ++cell;
    }
}
BENCHMARK(BM_CorpseMirroringChoice);

void BM_SharedBelow(benchmark::State& state) {
    RandomGenerator g(1);
    for (auto _ : state) benchmark::DoNotOptimize(g.Below(1000));
}
BENCHMARK(BM_SharedBelow);

}  // namespace
