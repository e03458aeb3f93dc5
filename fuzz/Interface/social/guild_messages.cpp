// The guild messages, arbitrary: the first byte picks 126 (the guild data), 127 (an invitation),
// 133 (the log), 239 (the settings) or 259 (all guilds), the rest is its body. A body cut short
// changes nothing; whatever is read, the texts stay within their fields, the log within its
// limit, and both windows draw what the messages left.
#include <cstdint>
#include <cstdlib>

#include "Interface/social/GuildMessages.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "ui/UiState.h"

namespace {
struct GuildSetup {
    IDirectXDraw display;
    GuildSetup() {
        display.Init(nullptr, 640, 480);
        SetDirectXDraw(&display);
        Global::GetInstance().SetViewSize(640, 480);
        V3_GuildDlg::GetInstance().Toggle();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GuildSetup setup;
    if (size == 0) return 0;
    V3_GuildDlg& guild = V3_GuildDlg::GetInstance();
    V3_GuildListDlg& list = V3_GuildListDlg::GetInstance();
    const std::string nameBefore = guild.GuildName();
    const int32_t membersBefore = guild.MemberList().RowCount();
    VRKPacket packet(data + 1, size - 1);
    bool read = true;
    const int kind = data[0] % 5;
    try {
        switch (kind) {
            case 0: HandleGuildInfoMessage(packet); break;
            case 1: HandleGuildInvitationMessage(packet); break;
            case 2: HandleGuildLogMessage(packet); break;
            case 3: HandleGuildSettingsMessage(packet); break;
            default: HandleGuildListMessage(packet); break;
        }
    } catch (...) {
        read = false;
    }
    if (!read && kind == 0 && (guild.GuildName() != nameBefore || guild.MemberList().RowCount() != membersBefore))
        std::abort();
    if (guild.GuildName().size() >= V3_GuildDlg::kNameBytes || guild.Note().size() >= V3_GuildDlg::kNoteBytes ||
        guild.Description().size() >= V3_GuildDlg::kDescriptionBytes)
        std::abort();
    if (size_t(guild.Logs().List().RowCount()) > V3_GuildDlg::LogsPopup::kMaxLines) std::abort();
    // Answer and close whatever the message opened, as a player would.
    V3_ConfirmDlg::GetInstance().Hide();
    guild.Logs().Hide();
    guild.Settings().Hide();
    guild.Draw(nullptr);
    list.Draw(nullptr);
    std::string name, count;
    uint32_t colour = 0;
    for (int r = 0; r < V3_GuildListDlg::kRows; ++r) list.RowTexts(r, name, count, colour);
    return 0;
}
