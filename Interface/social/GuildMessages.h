// The server messages of the guild window and the list of all guilds. Every message is decoded
// whole before a window changes: cut short, the decoder throws the packet's exception and nothing
// changes. Counts never size an allocation beyond what the bytes left can hold. All numbers
// big-endian; a string is a u16 length and that many bytes.
//  - 126, the guild data: five rank names, one unused byte, the guild name, u32 own permissions,
//    the note, the description, four u8 flags (private, role-play, PvP, PvE), u16 member count,
//    then per member its name, u32 rank, u32 id, u32 permissions and u8 online.
//  - 127, an invitation: u32 (unused), the inviter's name, a second name that the invitation text
//    shows after it.
//  - 133, the guild log: u8 kind; 0 empties the log, 2 shows it, any other kind is followed by
//    the two texts of one line (left and right column).
//  - 239: no fields; opens the settings popup.
//  - 259, all guilds: u16 count, then per guild its name, an i16 number and its text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/social/V3_GuildDlg.h"
#include "Interface/social/V3_GuildListDlg.h"
#include "Interface/social/SocialMessageIds.h"

class VRKPacket;

namespace guildmsg {
constexpr uint8_t kLogClear = 0, kLogShow = 2;

struct Invitation {
    uint32_t unusedValue = 0;
    std::string inviter;
    std::string secondName;  // shown after the inviter's name in the invitation text
};
struct LogMessage {
    uint8_t kind = 0;
    std::string leftColumnText, rightColumnText;  // one line of the log list; other kinds: empty
};

V3_GuildDlg::GuildInfo DecodeInfo(VRKPacket& packet);
Invitation DecodeInvitation(VRKPacket& packet);
LogMessage DecodeLog(VRKPacket& packet);
std::vector<V3_GuildListDlg::GuildEntry> DecodeList(VRKPacket& packet);
}  // namespace guildmsg

void HandleGuildInfoMessage(VRKPacket& packet);
void HandleGuildInvitationMessage(VRKPacket& packet);
void HandleGuildLogMessage(VRKPacket& packet);
void HandleGuildSettingsMessage(VRKPacket& packet);
void HandleGuildListMessage(VRKPacket& packet);

void RegisterGuildHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
