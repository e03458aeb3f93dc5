// Wiring of the keyboard's typing on the window thread: a key down goes to the front-end screens,
// in game to Ctrl+Enter's switch of the walking keys, the hotkeys, the interface and the chat's
// typing keys, and brings the control character of Backspace, Tab, Enter, Escape or Ctrl with a
// letter; typed text brings the other characters. Every character goes the same way: the
// front-end screens and, in game, the interface, then the chat's typing line.
#include <cstdint>
#include <string>

#include "app/wiring/Wiring.h"
#include "core/ProcessState.h"
#include "core/WindowEvents.h"
#include "game/VRKSocket.h"
#include "input/HotKey.h"
#include "input/HotKeyList.h"
#include "platform/CodePage.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"

namespace startup {

namespace {

TypedCharFilter g_typingCharFilter;
// The last key down was a held key's repeat: the text that comes with it is a repeat too.
bool g_typingRepeat = false;

bool TypingInGame() { return GetClientState().inGame.load() != 0; }

// Control characters come from the key downs alone: a platform that also types one (a "\r" for
// Enter) cannot deliver it twice.
bool TypingIsControlChar(char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte < 0x20 || byte == 0x7F;
}

// One character on its way to the interface, past the filter. A key down's control character
// skips the front-end screens, which took the key down itself. The root applies the gates of
// walking mode and Enter-to-chat mode itself (an open prompt takes typing even while the chat
// typing is off); a character no window took goes to the chat family (the window events' chat
// input), whose typing rules decide whether it reaches the typing line.
void RouteTypedChar(char c, bool fromKeyDown) {
    if (!g_typingCharFilter.Pass()) return;
    if (!fromKeyDown) FrontEndKey::Instance().OnChar(static_cast<uint8_t>(c), g_FrontEndState.load(), g_typingRepeat);
    if (!TypingInGame()) return;
    if (RootBoxUI::GetInstance().OnChar(c)) return;
    if (const auto chatInput = GetWindowEventHooks().chatInput) chatInput(c);
}

// In game: Ctrl+Enter switches the walking keys and does nothing more; any other key goes to the
// hotkeys, the key takers, else the interface. False when Ctrl+Enter, a hotkey or a key taker used
// the key, or it closed the modal box.
bool RouteGameKeyDown(uint32_t vk, bool ctrl, bool shift, bool alt) {
    if (vk == kVkReturn && ctrl) {
        VRKSocket::Instance().ToggleWasdMode(true);
        return false;
    }
    const HotKey combination = HotKey::Make(vk, ctrl, shift, alt);
    if (combination.GetKey() == 0) return true;
    // A hotkey that ran clears the item information (the items family's step after it).
    if (HotKeyList::Instance().Dispatch(combination)) return false;
    if (HotKeyList::Instance().OfferToTakers(combination)) return false;
    BoxUi* const modal = GetModalBox();
    RootBoxUI::GetInstance().OnKeyDown(combination);
    // A key that closed the modal box it went to (a key capture's OK) has done its work: its
    // character would reach the windows behind.
    return !modal || GetModalBox() == modal;
}

}  // namespace

void OnKeyTakenByWindow(uint32_t vk, bool frontEndSees) {
    g_typingCharFilter.OnKeyDown(vk);
    g_typingRepeat = false;
    if (frontEndSees) FrontEndKey::Instance().OnKeyDown(vk, g_FrontEndState.load());
}

void OnTypingKeyDown(uint32_t vk, bool ctrl, bool shift, bool alt, bool repeat) {
    g_typingCharFilter.OnKeyDown(vk);
    g_typingRepeat = repeat;
    FrontEndKey::Instance().OnKeyDown(vk, g_FrontEndState.load(), repeat);
    const bool inGame = TypingInGame();
    if (!inGame || RouteGameKeyDown(vk, ctrl, shift, alt)) {
        // The window system types no character for Backspace, Tab, Enter, Escape or Ctrl with a
        // letter: the key down brings it, after the key itself, on the typed characters' way.
        const int c = qyx::platform::KeyToControlChar(int(vk), (ctrl ? 2 : 0) | (alt ? 4 : 0));
        if (c != 0) RouteTypedChar(static_cast<char>(c), true);
    }
    // The chat's typing keys (Enter starts and ends the typing) once the key's character has met
    // the typing gate.
    if (inGame)
        if (const auto chatKeyDown = GetWindowEventHooks().chatKeyDown) chatKeyDown(vk, ctrl);
}

void OnTypedText(const std::string& cp1252) {
    for (char c : cp1252)
        if (!TypingIsControlChar(c)) RouteTypedChar(c, false);
}

}  // namespace startup
