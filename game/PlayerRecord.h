// What the program knows of the player: the login and character fields, and the own character's
// place once in the game. Read and written by the game thread, the handshake, the character
// screens, the dispatcher and the placement.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// The login and character fields of the player record. Strings are guarded by the record's mutex;
// numbers are single values written whole.
struct PlayerRecord {
    std::string GetAccount() const;
    std::string GetPassword() const;
    std::string GetName() const;  // the name typed or chosen on the character screens
    std::string GetCharacterInPlay() const;
    void SetAccount(const std::string& v);
    void SetPassword(const std::string& v);  // the old text is wiped
    void SetName(const std::string& v);
    void SetCharacterInPlay(const std::string& v);

    std::atomic<uint32_t> loginReplyValue{0};
    std::atomic<int32_t> port{0};
    std::atomic<int8_t> gender{0};  // 0 men, 1 women
    // Statistics of the creation screens.
    std::atomic<int32_t> strength{0}, endurance{0}, agility{0}, wisdom{0}, intelligence{0}, luck{0}, extra{0};
    std::atomic<int32_t> hitPoints{0}, maxHitPoints{0}, mana{0}, maxMana{0};
    // In game.
    std::atomic<uint32_t> ownId{0};
    std::atomic<uint32_t> maskIndex{0};
    std::atomic<int16_t> x{0}, y{0};
    std::atomic<uint16_t> world{0};
    std::atomic<bool> gameMaster{false};
    // The character's experience from the enter-game reply (-1 when the reply carried none).
    std::atomic<int64_t> experience{-1};

private:
    mutable std::mutex mutex_;
    std::string account_, password_, name_, characterInPlay_;
};
PlayerRecord& GetPlayer();
