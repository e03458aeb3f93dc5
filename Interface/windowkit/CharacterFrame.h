// The frame of the 608 x 455 character windows (statistics, macros and the later windows of the
// same size): a singleton window at the position the large windows share (gui.ini OPTION_X,
// OPTION_Y), with its skin and icon, a close button, an invisible drag bar, the nine-tab bar of
// the tabbed windows and a localized title. A window built on it states its skin, tab index and
// title, places its own controls and adds its own steps to the opening and the draw.
//
// Locks: OnHotkey takes the UI lock for the whole call (Toggle and the moves as every window of
// the kit); Draw and the events run inside the UI root's handling, which holds it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/TabEvent.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "ui/ButtonUi.h"

class CharacterFrame : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 608, kHeight = 455;
    static constexpr int kNoTab = -1;

    struct Look {
        const char* skin;
        const char* skinMask;
        const char* icon;
        int tab;    // 0 statistics .. 8 settings, or kNoTab
        int title;  // localized text
    };

    // The hotkey: a shown window hides at once; a hidden one opens only when more than 500 ms
    // passed since the hotkey last opened a window of the same class.
    void OnHotkey();
    void Hide() override { BoxUi::Hide(); }
    void Draw(const DrawParams* params) override;
    // Places the window and every control at their offsets from (x, y); stores nothing.
    void MoveTo(int32_t x, int32_t y) override;

    UIPoint Position() const { return {placement_.X(), placement_.Y()}; }
    ButtonUi& TabButton(int i) { return *tabs_[size_t(i)]; }
    ButtonUi& DragBar() { return dragBar_; }
    ButtonUi& CloseButton() { return close_; }
    int TabIndex() const { return look_.tab; }
    // A click on the tab of another window: that window opened (tabbed::OpenTab), this one hidden.
    void ClickTab(int tab);

protected:
    // `gate` is the class's own pause of the hotkey (one per window class, never per instance).
    CharacterFrame(const Look& look, tabbed::HotkeyGate& gate);

    // The window's own steps before it is placed and shown.
    virtual void OpeningSteps() {}
    // The window's controls at their offsets from (x, y).
    virtual void PlaceControls(int32_t x, int32_t y) = 0;
    // What the window does before the children are drawn.
    virtual void PreDraw() {}
    // What the window draws over its children, before the captions and the title.
    virtual void DrawOverChildren() {}
    // The buttons whose captions are drawn after the children, in drawing order.
    virtual std::vector<ButtonUi*> CaptionedButtons();
    // The title written at the top (the look's localized text unless the window says otherwise).
    virtual std::string TitleText() const;
    // What the window draws over everything else, after the captions and the title.
    virtual void PostDraw() {}
    // The nine tabs in tab order.
    std::vector<ButtonUi*> Tabs();
    // Reads the shared position, places the window there and hides it (the end of a constructor).
    void PlaceAtStart();
    // Toggle's opening: the remembered tab, the window's opening steps, the shared position and
    // shown in front with the opening sound.
    void OpenByToggle() override;

    GraphUI background_, icon_;
    ButtonUi close_;
    ButtonUi dragBar_;
    std::array<std::unique_ptr<ButtonUi>, 9> tabs_;

private:
    Look look_;
    tabbed::HotkeyGate& gate_;
    using Tab = TabEvent<CharacterFrame>;
    std::array<Tab, 9> tabEvents_{Tab(0), Tab(1), Tab(2), Tab(3), Tab(4), Tab(5), Tab(6), Tab(7), Tab(8)};
};
