// The chat's typing rules on the window thread. With the "Enter opens chat" option, Enter in game
// (not Ctrl+Enter) starts and ends the typing (the chat typing flag, g_boChatTyping) and says in
// the chat log, also over the game view, whether it is now on or off. A typed character no window
// took reaches the chat log's typing line unless the Enter-to-chat mode or the walking mode is on
// while the typing is off. The chat module hands them to the window events (WindowEventHooks).
#pragma once
#include <cstdint>

namespace ChatTyping {

inline constexpr int kTextOn = 1364;
inline constexpr int kTextOff = 1365;

// Enter: with the option on, flips the typing flag and answers the chat-log text to show
// (kTextOn now on, kTextOff now off); 0 with the option off.
int OnEnterKey(bool chatUseEnterKey);
// Whether a typed character may reach the typing line.
bool CharReachesLine(bool enterOrWasdMode);

// A key down in game, once the character it brings has gone its way: Enter without Ctrl flips
// the typing in Enter-to-chat mode and posts its notice.
void OnKeyDown(uint32_t vk, bool ctrl);
// A typed character no window took: to the chat log's typing line, past the typing gate.
void OnChar(char c);

}  // namespace ChatTyping
