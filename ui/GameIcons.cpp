#include "ui/GameIcons.h"

#include <atomic>

#include "SoundEngine/SoundObject.h"
#include "core/LoadingThreads.h"
#include "sprites/CV2Sprite.h"

namespace {

// Readers skip the lock only once the catalogue set-up has stored its last entry and raised the
// flag (release store; this acquire load sees every insertion before it).
bool ReadWithoutLock() { return g_boCatalogueReady.load(std::memory_order_acquire) != 0; }

template <typename Value>
Value* FindIn(CriticalSectionWrapper& lock, const std::map<uint32_t, std::unique_ptr<Value>>& map, uint32_t id) {
    CriticalSectionLock hold(ReadWithoutLock() ? nullptr : &lock);
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}

// Inserts unless the id is there; a refused value is freed after the lock is left.
template <typename Value>
void InsertFirst(CriticalSectionWrapper& lock, std::map<uint32_t, std::unique_ptr<Value>>& map, uint32_t id,
                 std::unique_ptr<Value> value) {
    CriticalSectionLock hold(lock);
    map.try_emplace(id, std::move(value));  // a refused value stays in `value`
    hold.Release();
}

template <typename Value>
size_t CountOf(CriticalSectionWrapper& lock, const std::map<uint32_t, std::unique_ptr<Value>>& map) {
    CriticalSectionLock hold(lock);
    return map.size();
}

std::atomic<bool> g_defaultIconMade{false};
std::atomic<bool> g_defaultSoundMade{false};

}  // namespace

GameIcons::GameIcons() = default;
GameIcons::~GameIcons() = default;

void GameIcons::Add(uint32_t id, const std::string& spriteName, int paletteVariant) {
    auto sprite = std::make_unique<CV2Sprite>();
    sprite->Load(spriteName, 0, paletteVariant);  // outside the lock: workers load in parallel
    InsertFirst(lock_, icons_, id, std::move(sprite));
}

CV2Sprite* GameIcons::Find(uint32_t id) { return FindIn(lock_, icons_, id); }

CV2Sprite* GameIcons::Get(uint32_t id) {
    CV2Sprite* sprite = Find(id);
    return sprite ? sprite : DefaultIcon();
}

bool GameIcons::Has(uint32_t id) { return Find(id) != nullptr; }

size_t GameIcons::Count() { return CountOf(lock_, icons_); }

CV2Sprite* GameIcons::DefaultIcon() {
    // Made once, also when several threads miss at once; kept to the end of the process, since
    // windows may still draw it while the statics are destroyed.
    static CV2Sprite* const icon = [] {
        auto* sprite = new CV2Sprite;
        sprite->Load(kDefaultIcon, 0, 1);
        g_defaultIconMade.store(true);
        return sprite;
    }();
    return icon;
}

bool GameIcons::DefaultIconMade() { return g_defaultIconMade.load(); }

GameSounds::GameSounds() = default;
GameSounds::~GameSounds() = default;

void GameSounds::Add(uint32_t id, const char* soundName) {
    auto sound = std::make_unique<SoundObject>();
    sound->Create(soundName ? soundName : "", kSoundFlags);  // outside the lock
    InsertFirst(lock_, sounds_, id, std::move(sound));
}

SoundObject* GameSounds::Find(uint32_t id) { return FindIn(lock_, sounds_, id); }

SoundObject* GameSounds::Get(uint32_t id) {
    SoundObject* sound = Find(id);
    return sound ? sound : DefaultSound();
}

bool GameSounds::Has(uint32_t id) { return Find(id) != nullptr; }

size_t GameSounds::Count() { return CountOf(lock_, sounds_); }

SoundObject* GameSounds::DefaultSound() {
    static SoundObject* const sound = [] {
        auto* s = new SoundObject;  // kept to the end of the process, like the default icon
        s->Create(kDefaultSound, kSoundFlags);
        g_defaultSoundMade.store(true);
        return s;
    }();
    return sound;
}

bool GameSounds::DefaultSoundMade() { return g_defaultSoundMade.load(); }

GameIcons& InventoryIcons() {
    static GameIcons icons;
    return icons;
}
GameIcons& ItemIcons() {
    static GameIcons icons;
    return icons;
}
GameIcons& TrainerSkillIcons() {
    static GameIcons icons;
    return icons;
}
GameIcons& SkillIcons() {
    static GameIcons icons;
    return icons;
}
GameIcons& SpellIcons() {
    static GameIcons icons;
    return icons;
}
GameIcons& ProfessionIcons() {
    static GameIcons icons;
    return icons;
}
GameSounds& ItemSounds() {
    static GameSounds sounds;
    return sounds;
}

void ConstructIconAndSoundRegistries() {
    InventoryIcons();
    ItemSounds();
    ItemIcons();
    ProfessionIcons();
    TrainerSkillIcons();
    SkillIcons();
    SpellIcons();
}
