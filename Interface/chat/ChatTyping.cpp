#include "Interface/chat/ChatTyping.h"

#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/windowkit/Notices.h"
#include "core/CharacterOptions.h"
#include "core/LocalizedTextTable.h"
#include "core/WindowEvents.h"

namespace ChatTyping {

int OnEnterKey(bool chatUseEnterKey) {
    if (!chatUseEnterKey) return 0;
    const bool now = !g_boChatTyping.load(std::memory_order_acquire);
    g_boChatTyping.store(now, std::memory_order_release);
    return now ? kTextOn : kTextOff;
}

bool CharReachesLine(bool enterOrWasdMode) {
    return !enterOrWasdMode || g_boChatTyping.load(std::memory_order_acquire);
}

void OnKeyDown(uint32_t vk, bool ctrl) {
    // The flag flips once the Enter has met the typing gate: in Enter-to-chat mode the Enter that
    // ends the typing sends the line, and the one that starts it sends nothing.
    if (vk != kVkReturn || ctrl) return;
    const int text = OnEnterKey(CharacterOptions::Instance().GetChatUseEnterKey());
    if (text) Notices::Post(LocalizedTextTable::Get(text), Notices::Style::kOnScreen);
}

void OnChar(char c) {
    const CharacterOptions& options = CharacterOptions::Instance();
    if (!CharReachesLine(options.GetChatUseEnterKey() || options.GetWasdModeEnabled())) return;
    V3_ChatLogDlg::GetInstance().OnChar(c);
}

}  // namespace ChatTyping
