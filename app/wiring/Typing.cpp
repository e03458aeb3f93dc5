// Wiring of the keyboard's typing on the window thread: a key down goes to the front-end screens,
// in game to Enter's chat typing flag, the hotkeys and the interface; typed text goes character by
// character to the front-end screens and, in game, to the interface's typed-character path.
#include <string>

#include "Interface/chat/V3_ChatLogDlg.h"
#include "app/wiring/Wiring.h"
#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "core/WindowEvents.h"
#include "input/HotKey.h"
#include "input/HotKeyList.h"
#include "ui/RootBoxUI.h"

namespace startup {

namespace {

TypedCharFilter g_typingCharFilter;

bool TypingInGame() { return GetClientState().inGame.load() != 0; }

}  // namespace

void OnKeyTakenByWindow(uint32_t vk, bool frontEndSees) {
    g_typingCharFilter.OnKeyDown(vk);
    if (frontEndSees) FrontEndKey::Instance().OnKeyDown(vk, g_FrontEndState.load());
}

void OnTypingKeyDown(uint32_t vk, bool ctrl, bool shift, bool alt) {
    g_typingCharFilter.OnKeyDown(vk);
    FrontEndKey::Instance().OnKeyDown(vk, g_FrontEndState.load());
    if (!TypingInGame()) return;
    if (vk == kVkReturn) {
        const int text = OnChatEnterKey(CharacterOptions::Instance().GetChatUseEnterKey());
        if (text) DEBUG_LOG("%s", LocalizedTextTable::Get(text).c_str());
    }
    const HotKey combination = HotKey::Make(vk, ctrl, shift, alt);
    if (combination.GetKey() == 0) return;
    if (HotKeyList::Instance().Dispatch(combination)) {
        Global::GetInstance().ClearItemInfo();
        return;
    }
    if (HotKeyList::Instance().OfferToTakers(combination)) return;
    RootBoxUI::GetInstance().OnKeyDown(combination);
}

void OnTypedText(const std::string& cp1252) {
    for (char c : cp1252) {
        if (!g_typingCharFilter.Pass()) continue;
        FrontEndKey::Instance().OnChar(static_cast<uint8_t>(c), g_FrontEndState.load());
        if (!TypingInGame()) continue;
        const CharacterOptions& options = CharacterOptions::Instance();
        if (!CharReachesChatInput(options.GetChatUseEnterKey() || options.GetWasdModeEnabled())) continue;
        if (!RootBoxUI::GetInstance().OnChar(c)) V3_ChatLogDlg::GetInstance().OnChar(c);
    }
}

}  // namespace startup
