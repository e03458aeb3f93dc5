#include "Interface/chat/ChatModule.h"

#include "Interface/chat/ChatCommands.h"
#include "Interface/chat/ChatWindowMessages.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "core/UserSettings.h"

void ChatModule::InstallWindows() {
    AddHudWindow(HudRole::kChatLog, &V3_ChatLogDlg::GetInstance(), [] { V3_ChatLogDlg::GetInstance().ApplySettings(0); });
    V3_ChatDlg::GetInstance();
    // The HUD's opening reads the chat window's ignore list and channels again.
    AddRootHook(RootBoxUI::Hook::kReloadSavedSettings, [] {
        V3_ChatDlg::GetInstance().LoadSettings();
        return true;
    });
}

void ChatModule::InstallKeys() {
    AddWindowKey(UserSettings::kChatterHotkey, [](void*) { V3_ChatDlg::GetInstance().OnHotkey(); });
}

void ChatModule::InstallMessages() { AddMessages(&RegisterChatWindowHandlers); }

void ChatModule::OnCharacterChosen() { V3_ChatLogDlg::GetInstance().Clear(); }

void ChatModule::OnSessionClear() { V3_ChatDlg::GetInstance().ClearChannelSettings(); }

void ChatModule::OnDisconnect() {
    ChatScripts::StopAll();  // the scripts send through the connection
    V3_ChatDlg::StopRefreshThread();
}
