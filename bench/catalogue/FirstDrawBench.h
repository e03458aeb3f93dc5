// What the benchmarks of the world-graphic loaders share: a counter of loads and fetches, and the
// timed first draw of an id on a new map view over a generated database opened afresh.
#pragma once
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "catalogue/WorldGraphicLoaders.h"
#include "core/Global.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "tools/GeneratedSprites.h"
#include "world/Tileset.h"

class FetchCounter : public SpriteLoadObserver {
public:
    void OnLoad(const CV2Sprite*, const char*, int, int result) override {
        fetches.fetch_add(result != 0 ? 1 : 0, std::memory_order_relaxed);
        loads.fetch_add(1, std::memory_order_relaxed);
    }
    std::atomic<uint64_t> fetches{0}, loads{0};
};

// One timed step on a new registered map view over the pictures of `data` in a database opened
// afresh (every picture decoded again): `before(tiles)` and `after(tiles)` run untimed around the
// timed `work(tiles)`; the view and the database are gone before the next iteration.
template <class Before, class Work, class After>
void OnFreshView(benchmark::State& state, spritewriter::GeneratedSpriteDatabase& data, Before&& before, Work&& work,
                 After&& after) {
    state.PauseTiming();
    auto db = data.OpenAfresh();
    SetActiveSpriteDatabase(db.get());
    auto tiles = std::make_unique<Tileset>();
    RegisterWorldGraphics(*tiles);
    before(*tiles);
    state.ResumeTiming();
    work(*tiles);
    state.PauseTiming();
    after(*tiles);
    tiles.reset();
    SetActiveSpriteDatabase(&data.db);
    db.reset();
    state.ResumeTiming();
}

// The first draw of `id` at (64, y) on a new map view, cell (40, 40), over the pictures of `data`
// in a database opened afresh (every picture decoded); counts loads and fetches per draw.
inline void TimeFirstDraw(benchmark::State& state, spritewriter::GeneratedSpriteDatabase& data, int32_t id, int32_t y) {
    Global::GetInstance().SetViewSize(0, 0);
    auto* target = data.CreateTarget(256, 256);
    const RECT clip{0, 0, 256, 256};
    FetchCounter counter;
    for (auto _ : state)
        OnFreshView(
            state, data,
            [&](Tileset& tiles) {
                tiles.m_drawCellX = 40;
                tiles.m_drawCellY = 40;
                SetSpriteLoadObserver(&counter);
            },
            [&](Tileset& tiles) { tiles.DrawGraphic(64, y, id, &clip, nullptr, target); },
            [](Tileset&) { SetSpriteLoadObserver(nullptr); });
    state.counters["loads_per_draw"] = double(counter.loads.load()) / double(state.iterations());
    state.counters["fetches_per_draw"] = double(counter.fetches.load()) / double(state.iterations());
}
