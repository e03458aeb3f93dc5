// The chat window's two lists in the character's save game: the ignored names and the joined
// channels (name, colour, listening flag, password). A channel password is saved sealed for the
// current user and never in clear; an older save's clear password is still read, and written
// sealed at the next save.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class UserSealing;
struct SavedChatChannel;

struct ChatChannelSetting {
    std::string name;
    std::string password;
    uint32_t colour = 0;
    bool listening = true;
};

// The chat lists of the save game, copied under the save lock.
struct SavedChatLists {
    std::vector<SavedChatChannel> channels;
    std::vector<std::string> ignored;
};
SavedChatLists ReadSavedChatLists();

// The saved channels as settings, in their saved order, their passwords opened with the sealing
// of SetChatPasswordSealing.
std::vector<ChatChannelSetting> OpenSavedChannels(const SavedChatLists& saved);
// Whether the saved channels hold that name (letter case ignored).
bool HasSavedChannel(const SavedChatLists& saved, const std::string& name);
// Adds the ignored names and the channels to the save game's lists (which the caller has emptied),
// in the order given. Names are cut to 255 bytes; a password that cannot be sealed is left out
// (the channel is saved without it, and the debug log says so without the password).
void WriteSavedChatLists(const std::vector<std::string>& ignored, const std::vector<ChatChannelSetting>& channels);
// What seals and opens the saved passwords (null: the current user's sealing).
void SetChatPasswordSealing(UserSealing* sealing);

// A channel password in its 256-byte saved field: sealed for the current user (the sealed text,
// then zeros). Passwords longer than 157 bytes (the most a sealed text of 255 bytes holds) are
// cut. False, with the field all zero, when nothing could be sealed: a password is never saved
// in clear.
constexpr size_t kMaxSavedChannelPassword = 157;
bool SealChannelPassword(UserSealing& sealing, const std::string& password, char* field, size_t fieldSize);
// The password of a saved field: sealed (empty when it does not open here), or the clear text of an
// older save up to its first zero byte (never past the field).
std::string OpenChannelPassword(UserSealing& sealing, const char* field, size_t fieldSize);
