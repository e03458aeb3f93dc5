// What the status windows of the HUD share: the percentage of a value against its maximum, the
// bar drawn cut to a percentage of its width, the colours of the value texts, and the stored
// place of a window that the player drags with the left button and pins.
#pragma once
#include <cstdint>
#include <string>

#include "ui/ButtonUi.h"
#include "ui/GameUi.h"
#include "ui/StaticTextUI.h"

namespace hud {

constexpr uint32_t kBarText = 0xC0C0C0;
constexpr uint32_t kClearedText = 0x505050;
constexpr int kFontKind = 2;

// value x 100 / maximum in 64 bits (no wrap for any 32-bit value), 0 for a maximum of 0. The
// quotient is kept whole: a bar clamps it, a text shows it.
int64_t Percent(uint64_t value, uint64_t maximum);

// The own character's life and mana as the status windows show them, read once per draw.
struct OwnVitals {
    uint32_t life, lifeMax, mana, manaMax;
    int64_t lifePercent, manaPercent;
};
OwnVitals ReadOwnVitals();

// Shows or hides the control; one already in that state is left alone (no sprite loaded again).
void SetShown(GameUi& control, bool shown);

// Draws the control cut on the right to `percent` of its width: the clip rectangle is the
// control's rectangle with its right edge moved left by width x (100 - percent) / 100 (truncated
// toward zero). 100 and more draw the whole bar, 0 and less nothing of it.
void DrawPercentBar(GameUi& bar, int64_t percent);

// The stored top-left corner of a HUD window of a fixed size, its move and its pin. A press on
// the drag area starts a move while CUSTOMIZABLE_INTERFACES is on, no move runs and the window is
// not pinned; while it runs the window follows the pointer, kept inside the view; the release
// stores the place. The window writes the layout itself.
class HudPlacement {
public:
    HudPlacement(int32_t width, int32_t height) : width_(width), height_(height) {}

    // The stored corner plus the pointer's way since the press, not below 0 and pulled back so
    // that the window ends inside the view (the right and bottom pulls win over the zero clamp).
    // A window that slides only sideways keeps its stored row as it is.
    UIPoint Following() const;
    void SlideSidewaysOnly() { sidewaysOnly_ = true; }
    // Where the window is drawn this frame: the stored corner, or Following while moving.
    UIPoint Origin() const { return moving_ ? Following() : UIPoint{x_, y_}; }
    // Starts a move at the pressed point; the drag area receives the release.
    bool Begin(UIPoint pressed, GameUi* dragArea);
    // Ends a running move at the pointer's place and stores it; false when no move ran.
    bool End();

    void Store(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    // Stores the corner pulled into the view (BoxUi::PlaceInView): a window opens where it can be
    // seen and reached whatever the saved layout says.
    void StoreInView(int32_t x, int32_t y);
    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    // A window whose size changes (the radar's sizes).
    void SetSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }
    bool IsMoving() const { return moving_; }
    int32_t Pinned() const { return pinned_; }
    void SetPinned(bool on) { pinned_ = on ? 1 : 0; }
    // pinned = 1 - pinned; answers the new state.
    bool TogglePin() {
        pinned_ = 1 - pinned_;
        return pinned_ != 0;
    }

private:
    int32_t width_, height_;
    int32_t x_ = 0, y_ = 0;
    int32_t pressX_ = 0, pressY_ = 0;
    bool moving_ = false, sidewaysOnly_ = false;
    int32_t pinned_ = 0;
};

// Sets a text of the status windows: font kind 2, transparent, wrapped to the view width.
void SetLabel(StaticTextUI& text, const std::string& value, uint32_t colour);

// The bars' right click: over the life bar "life/maximum", over the mana bar "mana/maximum" on the
// tooltip label of `hover` (the life bar's hover area), shown at the point when the release
// completes a single click. The caller reports the event as handled either way.
void BarTooltip(ButtonUi& hover, const UIRect& lifeBar, const UIRect& manaBar, UIPoint p);

// Shows (loading its sprites) or hides (releasing them) a control, only when that changes.
void ShowIf(GameUi& element, bool shown);

// The windows are built at start-up, before the game's palettes and fonts are ready, so what their
// controls loaded and rendered then may be wrong: at their first opening in the game they load
// the pictures of their shown controls again and render the texts set at building again.
void LoadPictureAgain(GameUi& element);
void RenderTextAgain(StaticTextUI& text);

// The pointer's place as the windows see it.
UIPoint PointerPosition();

}  // namespace hud
