// A registry of icon sprites by id (items, skills, spells ...). Filled once while loading, read by
// the windows in game. A look-up never fails: an id that was never added gives the shared default
// icon "???".
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/Locks.h"

class CV2Sprite;

class GameIcons {
public:
    static constexpr const char* kDefaultIcon = "???";

    GameIcons() = default;
    virtual ~GameIcons();
    GameIcons(const GameIcons&) = delete;
    GameIcons& operator=(const GameIcons&) = delete;

    // Loads the sprite under the id; the first entry of an id stays.
    void Add(uint32_t id, const std::string& spriteName, int paletteMode);
    // The icon (not owned by the caller); the default icon for an unknown id.
    CV2Sprite* Get(uint32_t id);
    size_t Count();

    // The shared default icon, made on the first miss of any registry.
    static CV2Sprite* DefaultIcon();

private:
    CriticalSectionWrapper lock_;
    std::map<uint32_t, std::unique_ptr<CV2Sprite>> icons_;
};

// The item icon registry.
GameIcons& ItemIcons();
