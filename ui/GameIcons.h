// The icon and sound registries: an id (item type, skill, spell or profession number) to an icon
// sprite or a sound object that the registry owns. The graphics catalogue fills them once, on its
// set-up thread and its loading workers; the windows read them in game. A look-up never fails: an
// id that was never added gives the shared default ("???" icon, "Generic Drop Item" sound).
//
// Add loads outside the registry's lock and only inserts under it (the first entry of an id stays,
// a later one is freed), so loading workers add at the same time. Get and Has read without the lock
// once the catalogue is ready (g_boCatalogueReady reads 1: nothing adds any more); before that
// they take it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/Locks.h"

class CV2Sprite;
class SoundObject;

class GameIcons {
public:
    static constexpr const char* kDefaultIcon = "???";

    GameIcons();
    virtual ~GameIcons();
    GameIcons(const GameIcons&) = delete;
    GameIcons& operator=(const GameIcons&) = delete;

    // Loads the sprite (name, palette variant) and stores it under the id unless the id is there.
    void Add(uint32_t id, const std::string& spriteName, int paletteVariant);
    // The icon (owned by the registry); the shared default icon for an id never added.
    CV2Sprite* Get(uint32_t id);
    // True when the id was added; never makes the default icon.
    bool Has(uint32_t id);
    size_t Count();

    // The one default icon of every registry, made on the first miss.
    static CV2Sprite* DefaultIcon();
    // True once the default icon has been made.
    static bool DefaultIconMade();

private:
    CV2Sprite* Find(uint32_t id);

    CriticalSectionWrapper lock_;
    std::map<uint32_t, std::unique_ptr<CV2Sprite>> icons_;
};

class GameSounds {
public:
    static constexpr const char* kDefaultSound = "Generic Drop Item";
    // Every sound of the registries may play in game.
    static constexpr int kSoundFlags = 2;

    GameSounds();
    virtual ~GameSounds();
    GameSounds(const GameSounds&) = delete;
    GameSounds& operator=(const GameSounds&) = delete;

    // Creates the sound (name, flags 2) and stores it under the id unless the id is there.
    void Add(uint32_t id, const char* soundName);
    // The sound (owned by the registry); the shared default sound for an id never added.
    SoundObject* Get(uint32_t id);
    bool Has(uint32_t id);
    size_t Count();

    static SoundObject* DefaultSound();
    static bool DefaultSoundMade();

private:
    SoundObject* Find(uint32_t id);

    CriticalSectionWrapper lock_;
    std::map<uint32_t, std::unique_ptr<SoundObject>> sounds_;
};

// The process-wide registries.
GameIcons& InventoryIcons();     // item pictures by item type (inventory, chests, trade, previews)
GameIcons& ItemIcons();          // small item-kind icons by item type (merchant lists, item macros)
GameIcons& TrainerSkillIcons();  // skill icons of the skill trainer, by skill number
GameIcons& SkillIcons();         // numbered skill icons of the statistics window and skill macros
GameIcons& SpellIcons();         // spell and effect icons by icon number
GameIcons& ProfessionIcons();    // profession icons by profession number 0 to 5
GameSounds& ItemSounds();        // pick-up sounds by item type

// Builds the seven registries, empty, in their start-up order; start-up calls it once with the
// other process-wide services (later calls change nothing).
void ConstructIconAndSoundRegistries();
