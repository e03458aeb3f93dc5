// What the options and settings windows share as pages of the 608 x 455 tabbed frame: the tab bar
// (nine tabs with their captions and hover pictures), the captions and title drawn on the back
// buffer, and the hotkey's pause after an opening.
#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ButtonUi.h"

namespace tabbed {

// The tab of `index` (0 statistics .. 8 settings), placed by PlaceTab; `event` null for the tab
// that stands for the window itself.
std::unique_ptr<ButtonUi> MakeTab(int index, EventVisitor* event);
void PlaceTab(ButtonUi& tab, int index, int32_t x, int32_t y);
// Normal, pressed and hover pictures.
void SetButtonSprites(ButtonUi& b, const std::string& normal, const std::string& down, const std::string& hover);
// On a device context of the back buffer: the buttons' captions, then the title at (x + 68, y + 30)
// in the dialog font. Nothing without a back buffer.
void DrawCaptionsAndTitle(const std::vector<ButtonUi*>& buttons, int titleText, int32_t x, int32_t y);
void DrawCaptionsAndTitle(const std::vector<ButtonUi*>& buttons, const std::string& title, int32_t x, int32_t y);
// The same for the tabs a window owns.
void DrawTabsAndTitle(const std::vector<std::unique_ptr<ButtonUi>>& tabs, int titleText, int32_t x, int32_t y);

// The tabbed windows belong to several families: the program registers the one step that opens the
// window of a tab (0 statistics .. 8 settings), and a tab click goes through it. Nothing opens
// before one is registered.
void SetTabOpener(std::function<void(int)> opener);
void OpenTab(int tab);

// The hotkey's rule: an opening by hotkey only when more than 500 ms passed since the last one.
class HotkeyGate {
public:
    static constexpr uint32_t kPauseMs = 500;
    // True (and the time taken) when an opening at `nowMs` is allowed.
    bool Allow(uint32_t nowMs) {
        if (used_ && nowMs - lastMs_ <= kPauseMs) return false;
        used_ = true;
        lastMs_ = nowMs;
        return true;
    }

private:
    bool used_ = false;
    uint32_t lastMs_ = 0;
};

// The hotkey that shows and hides a window, under the UI lock: a press hides the shown window; on a
// hidden one it calls `open` when the gate allows.
void ToggleByHotkey(GameUi& window, HotkeyGate& gate, const std::function<void()>& open);

}  // namespace tabbed
