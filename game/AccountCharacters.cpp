#include "game/AccountCharacters.h"

CharacterListReply DecodeCharacterList(VRKPacket& packet) {
    CharacterListReply reply;
    reply.announced = packet.Get8();
    for (int i = 0; i < reply.announced; ++i) {
        CharacterEntry e;
        e.name = packet.GetString8();
        e.type = packet.GetSigned16();
        e.level = packet.GetSigned16();
        packet.Get16();  // not used
        if (i < AccountCharacters::kMaxEntries) reply.entries.push_back(std::move(e));
    }
    return reply;
}

AppearanceReply DecodeAppearanceList(VRKPacket& packet) {
    AppearanceReply reply;
    reply.announced = packet.Get8();
    for (int i = 0; i < reply.announced; ++i) {
        std::array<uint16_t, 17> words{};
        for (auto& w : words) w = packet.Get16();
        const uint16_t extra = packet.Get16();
        if (i < AccountCharacters::kMaxEntries) reply.entries.emplace_back(words, extra);
    }
    return reply;
}

AccountCharacters& AccountCharacters::Instance() {
    static AccountCharacters characters;
    return characters;
}

void AccountCharacters::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& e : entries_) e = CharacterEntry{};
}

void AccountCharacters::SetList(const CharacterListReply& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& e : entries_) e = CharacterEntry{};
    switchIndex_ = -1;
    count_ = static_cast<int16_t>(reply.entries.size());
    for (size_t i = 0; i < reply.entries.size() && i < entries_.size(); ++i) {
        entries_[i].name = reply.entries[i].name;
        entries_[i].type = reply.entries[i].type;
        entries_[i].level = reply.entries[i].level;
    }
}

void AccountCharacters::SetAppearance(const AppearanceReply& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < reply.entries.size() && i < entries_.size(); ++i) {
        entries_[i].appearance = reply.entries[i].first;
        entries_[i].extraAppearance = reply.entries[i].second;
    }
}

bool AccountCharacters::Append(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ < 0) count_ = 0;
    if (count_ >= kMaxEntries) return false;
    CharacterEntry& e = entries_[static_cast<size_t>(count_)];
    e = CharacterEntry{};
    e.name = name;
    e.type = 0;
    e.level = 1;
    ++count_;
    return true;
}

int16_t AccountCharacters::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
}
int8_t AccountCharacters::SwitchIndex() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return switchIndex_;
}
void AccountCharacters::SetSwitchIndex(int8_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    switchIndex_ = index;
}
CharacterEntry AccountCharacters::Entry(int i) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (i < 0 || i >= kMaxEntries) return {};
    return entries_[static_cast<size_t>(i)];
}
