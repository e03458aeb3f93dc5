// The main bar's hooks, which the program installs on the bar.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

class BoxUi;

// What the bar reaches outside the windows built so far: the shared yes/no popup, the timer, and
// the close request to the program's window (the chat line's drop-down list and clock are
// ChatLineHooks). Every member may be empty.
struct MainBarHooks {
    // The yes/no popup with its message, owner and mode (the bar's answer comes back through the
    // owner's OnConfirmResult).
    std::function<void(BoxUi* owner, const std::string& message, int yesText, int noText, int mode)> openConfirm;
    // The server sent something in the last 6000 ms (default: the game connection says so).
    std::function<bool()> receivingRecently;
    // Posts a close request with its code to the program's window.
    std::function<void(uint32_t code)> postClose;
    // Runs `action` once after `delayMs` on another thread (default: the bar's own timer).
    std::function<void(uint32_t delayMs, std::function<void()> action)> runLater;
    // The text prompt: whether a mandatory one is open, and letting it take spaces.
    std::function<bool()> mandatoryPromptOpen;
    std::function<void(bool)> promptAllowSpaces;
};
