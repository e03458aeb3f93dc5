#include "Interface/chat/ChatModule.h"

#include "Interface/chat/ChatCommands.h"
#include "Interface/chat/ChatLine.h"
#include "Interface/chat/ChatTyping.h"
#include "Interface/chat/ChatWindowMessages.h"
#include "Interface/chat/NpcDialogBox.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/chat/WorldChatMessages.h"
#include "Interface/windowkit/V3_ComboDlg.h"
#include "core/SaveGame.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "game/RenderFrame.h"
#include "world/TalkBox.h"

void ChatModule::InstallWindows() {
    AddHudWindow(HudRole::kChatLog, &V3_ChatLogDlg::GetInstance(),
                 [] { V3_ChatLogDlg::GetInstance().ApplySettings(0); });
    V3_ChatDlg::GetInstance();
    // The HUD's opening reads the chat window's ignore list and channels again.
    AddRootHook(RootBoxUI::Hook::kReloadSavedSettings, [] {
        V3_ChatDlg::GetInstance().LoadSettings();
        return true;
    });
    // The chat's typing rules: Enter starts and ends the typing, and a typed character no window
    // took goes to the chat log's typing line past the typing gate.
    AddHookFields(
        "window events' chat typing", &GetWindowEventHooks, &SetWindowEventHooks,
        [](WindowEventHooks& h) {
            h.chatInput = &ChatTyping::OnChar;
            h.chatKeyDown = &ChatTyping::OnKeyDown;
        },
        [](WindowEventHooks& h) {
            h.chatInput = nullptr;
            h.chatKeyDown = nullptr;
        });
}

void ChatModule::InstallKeys() {
    AddWindowKey(UserSettings::kChatterHotkey, [](void*) { V3_ChatDlg::GetInstance().OnHotkey(); });
}

void ChatModule::InstallMessages() {
    AddMessages(&RegisterChatWindowHandlers);
    AddMessages(&RegisterWorldChatHandlers);
}

void ChatModule::InstallHooks() {
    // The chat window's settings go into the character's save with the rest of it.
    AddHook(
        "chat settings store",
        [] {
            SaveGame::GetInstance().SetStoreCallback(SaveGame::StoreStep::ChatSettings,
                                                     [](SaveGame&) { V3_ChatDlg::GetInstance().SaveSettings(); });
        },
        [] { SaveGame::GetInstance().SetStoreCallback(SaveGame::StoreStep::ChatSettings, nullptr); });
    // The chat line's channel drop-down is the shared choice list.
    AddHookFields(
        "chat line choice list", &ChatLine::GetHooks, &ChatLine::SetHooks,
        [](ChatLineHooks& line) {
            line.comboVisible = [] { return V3_ComboDlg::GetInstance().IsVisible(); };
            line.hideCombo = [] { V3_ComboDlg::GetInstance().Hide(); };
            line.openCombo = [](BoxUi* owner, const std::vector<std::string>& entries, int firstRow, int32_t x,
                                int32_t y) {
                V3_ComboDlg& combo = V3_ComboDlg::GetInstance();
                combo.Clear();
                for (const std::string& entry : entries) combo.AddEntry(entry);
                combo.SetOwner(owner);
                combo.SetPosition(x, y);
                combo.Open(0, firstRow);
                if (owner) owner->SetModalBox(&combo);
            };
        },
        [](ChatLineHooks& line) {
            line.comboVisible = nullptr;
            line.hideCombo = nullptr;
            line.openCombo = nullptr;
        });
    // The frame's notices are the chat log's on-screen copies: they wait while the chat log is open
    // and step aside while the choice list is.
    AddHookFields(
        "frame's notices", &GetWindowRenderHooks, &SetWindowRenderHooks,
        [](WindowRenderHooks& frame) {
            frame.notices = [] { return &ChatScreenCopies(); };
            frame.chatLogVisible = [] { return V3_ChatLogDlg::GetInstance().IsVisible(); };
            frame.comboVisible = [] { return V3_ComboDlg::GetInstance().IsVisible(); };
        },
        [](WindowRenderHooks& frame) {
            frame.notices = nullptr;
            frame.chatLogVisible = nullptr;
            frame.comboVisible = nullptr;
        });
    // The NPCs' speech in the world is laid out in the chat family's dialogue boxes.
    AddHook(
        "npc talk boxes",
        [] { SetTalkBoxFactory([]() -> std::unique_ptr<TalkBox> { return std::make_unique<NpcDialogBox>(); }); },
        [] { SetTalkBoxFactory(nullptr); });
}

void ChatModule::OnCharacterChosen() { V3_ChatLogDlg::GetInstance().Clear(); }

void ChatModule::OnSessionClear() { V3_ChatDlg::GetInstance().ClearChannelSettings(); }

void ChatModule::OnDisconnect() {
    ChatScripts::StopAll();  // the scripts send through the connection
    V3_ChatDlg::StopRefreshThread();
}
