// What the world-graphic loaders load and what the draw dispatch draws, recorded for tests.
#pragma once
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "sprites/CV2Sprite.h"
#include "world/GraphicDrawTable.h"

// Every load while it lives, in order (thread-safe).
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

// The draws of the dispatch that has it as its observer; a map view without wall sets.
class DrawLog : public GraphicDrawObserver {
public:
    void OnSprite(const CV2Sprite* s, int32_t x, int32_t y, uint8_t mirror, const CV2Sprite* mask) override {
        drawn.push_back({s, x, y, mirror, mask});
    }
    void OnPlaceholder(int32_t x, int32_t y) override { drawn.push_back({nullptr, x, y, 0, nullptr}); }
    void OnWallSet(int32_t, int32_t, int32_t, int32_t) override { ADD_FAILURE() << "no wall set here"; }
    std::vector<Drawn> drawn;
};
