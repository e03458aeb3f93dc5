// What the program knows about the player's own character: its object id and tile position, the
// world it is in, the login strings, the character sheet, the values of three skills, crafting
// data, a few mode flags, and the Player lock.
//
// The plain members (id, position, world, sheet values) are read by every thread without a lock:
// each is a single value, read and written as a relaxed atomic. The Player lock guards only the
// rebuilding of the skill list and of the crafting data and the enter-world sequence (Player,
// then World, then Objects).
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Locks.h"

// Crafting data: professions, and formulas (recipes) with their ingredients, as the server sends
// them. A formula names its profession by the profession's index.
struct CraftingProfession {
    std::string name;
    uint8_t index = 0;
    uint16_t value = 0;
};
struct CraftingIngredient {
    std::string name;
    int32_t needed = 0;
    int32_t owned = 0;
};
struct CraftingFormula {
    std::string name;
    std::vector<std::unique_ptr<CraftingIngredient>> ingredients;
    uint8_t professionIndex = 0;
    uint16_t recipeId = 0;
    uint16_t secondValue = 0;
    uint16_t iconId = 0;
};
struct CraftingEntry {
    std::vector<std::unique_ptr<CraftingProfession>> professions;
    std::vector<std::unique_ptr<CraftingFormula>> formulas;
};

template <typename T>
using Relaxed = std::atomic<T>;

class VRKPlayer {
public:
    static constexpr uint32_t kStartLevel = 10000;

    static VRKPlayer& Instance();
    VRKPlayer();
    virtual ~VRKPlayer();
    VRKPlayer(const VRKPlayer&) = delete;
    VRKPlayer& operator=(const VRKPlayer&) = delete;

    // The Player lock.
    void Lock() { m_lock.Enter(); }
    void Unlock() { m_lock.Leave(); }
    CriticalSectionWrapper& LockObject() { return m_lock; }

    // Deletes every crafting entry with everything it owns.
    void ClearCrafting();
    size_t CraftingCount() const { return m_crafting.size(); }
    // The first crafting entry, or null; the caller holds the Player lock while it reads it.
    const CraftingEntry* FirstCrafting() const { return m_crafting.empty() ? nullptr : m_crafting.front().get(); }
    // Under the Player lock: the old entries deleted and `entry` the only one.
    void ReplaceCrafting(std::unique_ptr<CraftingEntry> entry);

    // The world tile under a screen point of the world view: the own tile's corner lies at
    // (half view width - 16, half view height + 24); whole tiles of 32 x 16 from there, rounded
    // down.
    void ScreenToTile(int32_t screenX, int32_t screenY, int32_t& tileX, int32_t& tileY) const;

    // Relaxed loads and stores of the lock-free members.
    template <typename T>
    static T Get(const Relaxed<T>& v) {
        return v.load(std::memory_order_relaxed);
    }
    template <typename T, typename U>
    static void Set(Relaxed<T>& v, U value) {
        v.store(static_cast<T>(value), std::memory_order_relaxed);
    }

    Relaxed<uint32_t> m_id{0};
    Relaxed<int16_t> m_x{0}, m_y{0};
    Relaxed<uint8_t> m_female{0};
    Relaxed<uint32_t> m_loginValue{0};
    std::string m_name;
    std::string m_account;
    std::string m_password;
    Relaxed<int16_t> m_world{0};
    Relaxed<uint8_t> m_combatMode{0};
    Relaxed<int32_t> m_relationMode{0};
    Relaxed<uint8_t> m_baseLight{0};
    Relaxed<uint8_t> m_rangedAttack{0};
    Relaxed<uint8_t> m_placed{0};
    Relaxed<int32_t> m_groupIndex{0};
    std::array<Relaxed<int32_t>, 8> m_attributeBase{};
    Relaxed<uint32_t> m_level{kStartLevel};
    Relaxed<uint32_t> m_armorBase{0};
    Relaxed<int64_t> m_gold{0};
    std::array<Relaxed<int32_t>, 8> m_attributeCurrent{};
    Relaxed<uint32_t> m_armorCurrent{0};
    Relaxed<int32_t> m_skill11Value{0}, m_skill12Value{0}, m_skill35Value{0};
    std::array<Relaxed<int32_t>, 24> m_sheetValues{};
    Relaxed<int32_t> m_healthBase{0}, m_manaBase{0};
    Relaxed<int64_t> m_experience{0};
    Relaxed<int64_t> m_experienceNext{0};
    Relaxed<int64_t> m_experienceLevelStart{0};
    Relaxed<uint16_t> m_freeStatPoints{0};
    Relaxed<uint16_t> m_sheetNumber1{0};
    Relaxed<int32_t> m_sheetNumber2{0}, m_sheetNumber3{0};
    Relaxed<uint32_t> m_health{0}, m_mana{0}, m_healthMax{0}, m_manaMax{0};
    Relaxed<uint16_t> m_weight{0}, m_weightMax{0};
    Relaxed<int16_t> m_sheetNumber4{0}, m_sheetNumber5{0}, m_sheetNumber6{0};
    // The character sheet's values of the status (43) and power (151) messages.
    Relaxed<uint16_t> m_otherPoints{0};
    Relaxed<int16_t> m_alignment{0};
    Relaxed<uint16_t> m_baseLifeMax{0}, m_baseManaMax{0};
    Relaxed<int16_t> m_statusValue1{0}, m_statusValue2{0};
    Relaxed<int32_t> m_interactionPoints1{0}, m_interactionPoints2{0};
    std::array<Relaxed<uint16_t>, 6> m_prLeftBase{}, m_prLeftCurrent{}, m_prRightBase{}, m_prRightCurrent{};
    Relaxed<uint16_t> m_iconFlag{0};
    Relaxed<uint8_t> m_gameMaster{0};
    Relaxed<uint8_t> m_targetAnyObject{0};
    Relaxed<uint8_t> m_nameColorCode{0};

private:
    std::vector<std::unique_ptr<CraftingEntry>> m_crafting;  // rebuilt under the Player lock
    CriticalSectionWrapper m_lock;
};
