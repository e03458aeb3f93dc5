// Creature skins: loading a whole skin (120 frames of a typical creature) from a warm sprite
// database, and one world frame of 500 creatures drawn through Sprite3D (directions, mirroring,
// marking) onto a 1024 x 768 surface. "frames_per_s" counts sprite frames loaded per second.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "sprites/RandomGenerator.h"
#include "sprites/Sprite3D.h"
#include "tools/GeneratedSprites.h"

namespace {

std::vector<spritewriter::SpriteSpec> GoblinFrames() {
    std::vector<spritewriter::SpriteSpec> sprites;
    spritewriter::AddFrames(sprites, "GoblinC", 15);
    spritewriter::AddDirectionalFrames(sprites, "Goblin", 12);
    spritewriter::AddDirectionalFrames(sprites, "GoblinA", 9);
    return sprites;
}

struct SkinSetup {
    SkinSetup()
        : data({spritewriter::VariedPalette("Bright1"), spritewriter::VariedPalette("Goblin")}, GoblinFrames()) {
        // Keeps every frame decoded: the database stays warm.
        warm.LoadAttackSet(12, 9, 0, 0, 15, "Goblin", 0, 0, 0, 1);
        target = data.CreateTarget(1024, 768);
    }
    spritewriter::GeneratedSpriteDatabase data;
    Sprite3D warm;
    DDrawSurface* target = nullptr;
};
SkinSetup& SharedSkinSetup() {
    static SkinSetup s;
    return s;
}

void BM_LoadCreatureSkinWarm(benchmark::State& state) {
    SharedSkinSetup();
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
    SkinSetup& s = SharedSkinSetup();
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
                s.warm.DrawAttack(c.direction, c.frame % 9, c.x, c.y, &clip, c.mark, c.markValue, s.target, 0, nullptr,
                                  nullptr);
            } else {
                s.warm.Draw(c.direction, c.frame, c.x, c.y, c.action, &clip, c.mark, c.markValue, s.target, 0, nullptr,
                            nullptr);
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
