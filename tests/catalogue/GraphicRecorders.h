// Recorders of what the world-graphic loaders load and what the draw dispatch draws, for the tests
// of the loaders and draw cases.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "world/GraphicDrawTable.h"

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
};

// The sprite and placeholder draws in order; the ids drawn through their wall set apart.
class DrawLog : public GraphicDrawObserver {
public:
    void OnSprite(const CV2Sprite* s, int32_t x, int32_t y, uint8_t mirror, const CV2Sprite*) override {
        drawn.push_back({s, x, y, mirror});
    }
    void OnPlaceholder(int32_t x, int32_t y) override { drawn.push_back({nullptr, x, y, 0}); }
    void OnWallSet(int32_t id, int32_t, int32_t, int32_t) override { wallSetIds.push_back(id); }
    std::vector<Drawn> drawn;
    std::vector<int32_t> wallSetIds;
};
