// What the arena list, the arena match window and the arena queue window share: a window of a
// fixed size at its own place of the window layout, with its skin, the statistics icon, a close
// button and an invisible drag bar; the move by the drag bar (while CUSTOMIZABLE_INTERFACES is on)
// that stores the dropped place in the layout; and the two row fonts of the list windows.
//
// Locks: Open takes the UI lock; Draw, the events and the moves run inside the UI root's
// handling, which holds it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "ui/ButtonUi.h"
#include "ui/WindowLayout.h"

class TextFont;

namespace arena {
constexpr uint32_t kRefusedColour = 0x0000FF;
constexpr uint16_t kLeaveRequest = 228;

// The fonts the rows are drawn with: Verdana 5 x 13 (narrow) and 6 x 13 (wide). Null: no rows.
void SetRowFonts(TextFont* narrow, TextFont* wide);
TextFont* NarrowFont();
TextFont* WideFont();

// "%02d min.  %02d sec.", or empty when both are 0.
std::string ClockText(int32_t minutes, int32_t seconds);
}  // namespace arena

class ArenaFrame : public LayoutWindow {
public:
    struct Look {
        int32_t width, height;
        const char* skin;
        const char* skinMask;
        int32_t closeLeft;        // the close button: (closeLeft, 27)-(closeLeft + 27, 51)
        int32_t dragRight;        // the drag bar: (60, 20)-(dragRight, 57)
        WindowLayout::Pos place;  // the window's place in the layout
    };

    // Under the UI lock: placed at its stored place of the layout and shown in front with the
    // opening sound (also when already shown). Answers 0.
    int Open(void* unused = nullptr);
    void Hide() override { BoxUi::Hide(); }
    // Places the window and every control at their offsets from (x, y); stores nothing.
    void MoveTo(int32_t x, int32_t y) override;

    UIPoint Position() const { return {placement_.X(), placement_.Y()}; }
    ButtonUi& DragBar() { return dragBar_; }
    ButtonUi& CloseButton() { return close_; }

protected:
    explicit ArenaFrame(const Look& look);

    // The window's own controls at their offsets from (x, y).
    virtual void PlaceControls(int32_t x, int32_t y) = 0;
    // Reads the stored place, places the window there, adds it to the root and hides it.
    void PlaceAtStart();
    // On the back buffer: the buttons' captions and the title at (x + 68, y + 30).
    void DrawCaptionsAndTitle(const std::vector<ButtonUi*>& buttons, const std::string& title);

    GraphUI background_, icon_;
    ButtonUi close_;
    ButtonUi dragBar_;

private:
    Look look_;
};
