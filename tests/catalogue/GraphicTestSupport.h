// For the tests of the world-graphic loaders and draw cases: recorders of what the loaders load and
// what the draw dispatch draws, and the ids and cells of a sweep over many cells.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "sprites/CV2Sprite.h"
#include "tools/GeneratedSprites.h"
#include "world/GraphicDrawTable.h"
#include "world/Tileset.h"

// Every load, in order (thread-safe), while it lives.
class LoadLog : public SpriteLoadObserver {
public:
    LoadLog() { SetSpriteLoadObserver(this); }
    ~LoadLog() override { SetSpriteLoadObserver(nullptr); }
    void OnLoad(const CV2Sprite* member, const char* name, int variant, int result) override {
        std::lock_guard<std::mutex> l(mutex_);
        loads.push_back({member, name, variant, result != 0});
    }
    struct Load {
        const CV2Sprite* member;
        std::string name;
        int variant;
        bool fetched;
    };
    // The loads that fetched a picture (the others found their member already named).
    size_t Fetched() const {
        size_t n = 0;
        for (const Load& l : loads) n += l.fetched;
        return n;
    }
    std::vector<Load> loads;

private:
    std::mutex mutex_;
};

struct Drawn {
    const CV2Sprite* sprite;  // null: the placeholder
    int32_t x, y;
    uint8_t mirror;
    const CV2Sprite* mask = nullptr;
    std::string Name() const { return sprite ? sprite->GetName() : "<placeholder>"; }
};

// The sprite and placeholder draws in order; the ids drawn through their wall set apart.
class DrawLog : public GraphicDrawObserver {
public:
    void OnSprite(const CV2Sprite* s, int32_t x, int32_t y, uint8_t mirror, const CV2Sprite* mask) override {
        drawn.push_back({s, x, y, mirror, mask});
    }
    void OnPlaceholder(int32_t x, int32_t y) override { drawn.push_back({nullptr, x, y, 0}); }
    void OnWallSet(int32_t id, int32_t, int32_t, int32_t) override { wallSetIds.push_back(id); }
    std::vector<Drawn> drawn;
    std::vector<int32_t> wallSetIds;
};

// The ids of the ranges that have a case and a loader, grouped by their load steps (loader, second
// loader): the ids of one group can share a fresh map view.
using LoadSteps = std::pair<Tileset::GraphicLoader, Tileset::GraphicLoader>;
inline std::map<LoadSteps, std::vector<int32_t>> IdsByLoadSteps(std::initializer_list<std::array<int32_t, 2>> ranges) {
    std::map<LoadSteps, std::vector<int32_t>> byLoad;
    Tileset probe;
    RegisterWorldGraphics(probe);
    for (const auto& r : ranges)
        for (int32_t id = r[0]; id <= r[1]; ++id)
            if (probe.DrawCases().Find(id) && probe.GetGraphicLoader(id))
                byLoad[{probe.GetGraphicLoader(id), probe.GetSecondLoader(id)}].push_back(id);
    return byLoad;
}

// Calls f(CellX, CellY) for the cells of a sweep: column k on row 37 and row k in column 51, k from
// -200 to 3300 (every k near the ends, every 37th between); stops at a fatal failure.
template <class F>
void ForEachSweepCell(F&& f) {
    for (int32_t k = -200; k <= 3300; k += (k > 100 && k < 3200 ? 37 : 1))
        for (const auto& [cx, cy] : {std::pair{k, 37}, std::pair{51, k}}) {
            f(cx, cy);
            if (::testing::Test::HasFatalFailure()) return;
        }
}

// Every member a draw step can draw, over all its picks (every cell, season, variant-table number
// and random pick), its mask included.
inline std::vector<const CV2Sprite*> DrawableMembers(const GraphicDrawStep& s) {
    using Pick = GraphicDrawStep::Pick;
    std::vector<const CV2Sprite*> out;
    if (!s.sprite && s.pick != Pick::Placeholder) return out;
    switch (s.pick) {
        case Pick::Fixed: out.push_back(s.sprite); break;
        case Pick::SeasonGrid:
            if (s.winter)
                for (int k = 0; k < s.columns * s.rows; ++k) out.push_back(s.winter + k);
            [[fallthrough]];
        case Pick::Grid:
            for (int k = 0; k < s.columns * s.rows; ++k) out.push_back(s.sprite + k);
            break;
        case Pick::VariantOrRandom:
            out.push_back(s.sprite + s.fixedEntry);
            for (int k = 0; k < s.columns; ++k) out.push_back(s.sprite + k);
            break;
        case Pick::Placeholder: break;
        case Pick::Variant:
            for (int p = 1; p <= 11; ++p) out.push_back(s.sprite + std::clamp(p - 1 + s.a, 0, int(s.columns) - 1));
            break;
        case Pick::ColumnChoice:
        case Pick::VariantChoice:
            for (uint8_t e : s.choices)
                if (e != GraphicDrawStep::kNoChoice) out.push_back(s.sprite + e);
            break;
    }
    if (s.mask) out.push_back(s.mask);
    return out;
}

// The fixture of the suites that draw from one generated sprite database: Make() writes it before
// a suite's first case, and it goes after the suite's last (the active database and palettes, the
// display and its folder with it), so that nothing of it reaches the suites that run after.
template <std::unique_ptr<spritewriter::GeneratedSpriteDatabase> (*Make)()>
class GeneratedSpritesSuite : public ::testing::Test {
public:
    static spritewriter::GeneratedSpriteDatabase& Database() { return *database_; }
    static void SetUpTestSuite() { database_ = Make(); }
    static void TearDownTestSuite() { database_.reset(); }

private:
    static inline std::unique_ptr<spritewriter::GeneratedSpriteDatabase> database_;
};
