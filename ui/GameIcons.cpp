#include "ui/GameIcons.h"

#include <mutex>

#include "sprites/CV2Sprite.h"

GameIcons::~GameIcons() = default;

void GameIcons::Add(uint32_t id, const std::string& spriteName, int paletteMode) {
    CriticalSectionLock hold(lock_);
    if (icons_.count(id)) return;
    auto sprite = std::make_unique<CV2Sprite>();
    sprite->LoadFromDatabase(spriteName, 0, paletteMode);
    icons_.emplace(id, std::move(sprite));
}

CV2Sprite* GameIcons::Get(uint32_t id) {
    {
        CriticalSectionLock hold(lock_);
        auto it = icons_.find(id);
        if (it != icons_.end()) return it->second.get();
    }
    return DefaultIcon();
}

size_t GameIcons::Count() {
    CriticalSectionLock hold(lock_);
    return icons_.size();
}

CV2Sprite* GameIcons::DefaultIcon() {
    static CV2Sprite* icon = [] {
        auto* sprite = new CV2Sprite;  // lives to the end of the process
        sprite->LoadFromDatabase(kDefaultIcon, 0, 1);
        return sprite;
    }();
    return icon;
}

GameIcons& ItemIcons() {
    static GameIcons icons;
    return icons;
}
