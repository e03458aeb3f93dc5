#include "Interface/chat/ChatModule.h"

#include "Interface/chat/ChatWindowMessages.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "core/UserSettings.h"

void ChatModule::InstallWindows() {
    AddHudWindow(HudRole::kChatLog, &V3_ChatLogDlg::GetInstance(), [] { V3_ChatLogDlg::GetInstance().ApplySettings(0); });
    V3_ChatDlg::GetInstance();
}

void ChatModule::InstallKeys() {
    AddWindowKey(UserSettings::kChatterHotkey, [](void*) { V3_ChatDlg::GetInstance().OnHotkey(); });
}

void ChatModule::InstallMessages() { AddMessages(&RegisterChatWindowHandlers); }
