// The account's characters as the server lists them (replies 26 and 153), kept for the whole run:
// the character screens fill it, the dispatcher and the character switch read it in game.
//
// The record holds 50 entries. A reply announcing more is read to its end and the extra entries
// are dropped.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

struct CharacterEntry {
    std::string name;
    int16_t type = 0;   // 10011 men, 10012 women; 0 for an entry added by a creation
    int16_t level = 0;  // shown with a figure only above 0
    std::array<uint16_t, 17> appearance{};
    uint16_t extraAppearance = 0;
};

// Reply 26 decoded: u8 count, then per entry u8 name length, name, i16 type, i16 level, u16 unused.
struct CharacterListReply {
    int announced = 0;                    // the count byte
    std::vector<CharacterEntry> entries;  // at most 50
};
// Reply 153 decoded: u8 count, then per entry 17 u16 appearance words and one u16 extra word.
struct AppearanceReply {
    int announced = 0;
    std::vector<std::pair<std::array<uint16_t, 17>, uint16_t>> entries;  // at most 50
};
// Both read from the position after the id; a short reply throws VRKPacketException.
CharacterListReply DecodeCharacterList(VRKPacket& packet);
AppearanceReply DecodeAppearanceList(VRKPacket& packet);

class AccountCharacters {
public:
    static constexpr int kMaxEntries = 50;

    static AccountCharacters& Instance();

    // Empties every entry (count and switch index are left to the list reply).
    void Clear();
    // A list reply: clears, sets the switch index to -1 and takes the entries.
    void SetList(const CharacterListReply& reply);
    void SetAppearance(const AppearanceReply& reply);
    // A creation commit: one more entry at the end (type 0, level 1). False when the record is full.
    bool Append(const std::string& name);

    int16_t Count() const;
    int8_t SwitchIndex() const;
    void SetSwitchIndex(int8_t index);
    // A copy of entry i; an empty entry outside 0..49.
    CharacterEntry Entry(int i) const;
    std::string Name(int i) const { return Entry(i).name; }

private:
    mutable std::mutex mutex_;
    int16_t count_ = 0;
    int8_t switchIndex_ = -1;
    std::array<CharacterEntry, kMaxEntries> entries_{};
};
