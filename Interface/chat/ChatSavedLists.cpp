#include "Interface/chat/ChatSavedLists.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>

#include "Interface/chat/ChatIgnoreList.h"
#include "core/DebugLog.h"
#include "core/SaveGame.h"
#include "core/UserSealing.h"

namespace {

std::atomic<UserSealing*> g_sealing{nullptr};

UserSealing& Sealing() {
    UserSealing* s = g_sealing.load();
    return s ? *s : UserSealing::ForCurrentUser();
}

constexpr size_t kSavedFieldBytes = 255;

// A zero-filled field holding at most 255 bytes of the text.
template <size_t N>
void FillField(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), std::min(N - 1, kSavedFieldBytes)));
}

std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

SavedChatLists ReadSavedChatLists() {
    SaveGame& save = SaveGame::GetInstance();
    SavedChatLists out;
    CriticalSectionLock hold(save.GetLock());
    out.channels = save.ChatChannels();
    out.ignored = save.IgnoredNames();
    return out;
}

std::vector<ChatChannelSetting> OpenSavedChannels(const SavedChatLists& saved) {
    UserSealing& sealing = Sealing();
    std::vector<ChatChannelSetting> out;
    out.reserve(saved.channels.size());
    for (const SavedChatChannel& c : saved.channels)
        out.push_back({FieldText(c.name, sizeof c.name), OpenChannelPassword(sealing, c.password, sizeof c.password),
                       c.colour, c.listening != 0});
    return out;
}

bool HasSavedChannel(const SavedChatLists& saved, const std::string& name) {
    return std::any_of(saved.channels.begin(), saved.channels.end(), [&](const SavedChatChannel& c) {
        return ChatNamesEqual(FieldText(c.name, sizeof c.name), name);
    });
}

void WriteSavedChatLists(const std::vector<std::string>& ignored, const std::vector<ChatChannelSetting>& channels) {
    UserSealing& sealing = Sealing();
    SaveGame& save = SaveGame::GetInstance();
    for (const std::string& name : ignored) {
        SavedIgnoredName field;
        FillField(field.name, name);
        save.AddIgnoredName(field);
    }
    for (const ChatChannelSetting& s : channels) {
        SavedChatChannel c;
        FillField(c.name, s.name);
        if (!s.password.empty() && !SealChannelPassword(sealing, s.password, c.password, sizeof c.password))
            DEBUG_LOG("chat: a channel password could not be sealed and is not saved");
        c.colour = s.colour;
        c.listening = s.listening ? 1 : 0;
        save.AddChatChannel(c);
    }
}

void SetChatPasswordSealing(UserSealing* sealing) { g_sealing.store(sealing); }

bool SealChannelPassword(UserSealing& sealing, const std::string& password, char* field, size_t fieldSize) {
    std::memset(field, 0, fieldSize);
    const std::optional<std::string> sealed =
        sealing.Seal(std::string_view(password).substr(0, kMaxSavedChannelPassword));
    if (!sealed || sealed->size() >= fieldSize) return false;
    std::memcpy(field, sealed->data(), sealed->size());
    return true;
}

std::string OpenChannelPassword(UserSealing& sealing, const char* field, size_t fieldSize) {
    const std::string text = FieldText(field, fieldSize);
    std::string password;
    switch (sealing.Open(text, password)) {
        case UserSealing::Opened::kOpened: return password;
        case UserSealing::Opened::kNotSealed: return text;
        case UserSealing::Opened::kRefused: break;
    }
    return {};
}
