#include "Interface/social/ArenaFrame.h"

#include <atomic>
#include <cstdio>

#include "Interface/windowkit/TabbedFrame.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"

namespace arena {
namespace {
std::atomic<TextFont*> g_narrow{nullptr}, g_wide{nullptr};
}  // namespace

void SetRowFonts(TextFont* narrow, TextFont* wide) {
    g_narrow.store(narrow);
    g_wide.store(wide);
}
TextFont* NarrowFont() { return g_narrow.load(); }
TextFont* WideFont() { return g_wide.load(); }

std::string ClockText(int32_t minutes, int32_t seconds) {
    if (minutes <= 0 && seconds <= 0) return {};
    char buffer[50];
    std::snprintf(buffer, sizeof buffer, "%02d min.  %02d sec.", int(minutes), int(seconds));
    return buffer;
}
}  // namespace arena

ArenaFrame::ArenaFrame(const Look& look)
    : LayoutWindow(look.width, look.height, look.place),
      close_(GetHideEvent(), "", 0),
      dragBar_(&dragEvent_, "", 0),
      look_(look) {
    SetDragArea(dragBar_);
    background_.SetSprites(look.skin, true, look.skinMask);
    icon_.SetSprites("V3_StatIcon", false, "");
    tabbed::SetButtonSprites(close_, "V3_BtnX_N", "V3_BtnX_N", "V3_BtnX_H");
}

void ArenaFrame::PlaceAtStart() {
    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetX(look_.place), layout.GetY(look_.place));
    MoveTo(placement_.X(), placement_.Y());
    Attach();
    BoxUi::Hide();
}

int ArenaFrame::Open(void*) {
    CriticalSectionLock hold(InterfaceUiLock());
    PlaceFromLayout();
    Show(true, true);
    return 0;
}

void ArenaFrame::MoveTo(int32_t x, int32_t y) {
    Place(x, y, look_.width, look_.height);
    background_.SetRect(UIRect(x, y, x + look_.width, y + look_.height));
    icon_.SetRect(UIRect(x + 27, y + 27, x + 51, y + 51));
    close_.SetButtonRect(UIRect(x + look_.closeLeft, y + 27, x + look_.closeLeft + 27, y + 51));
    dragBar_.SetButtonRect(UIRect(x + 60, y + 20, x + look_.dragRight, y + 57));
    PlaceControls(x, y);
}

void ArenaFrame::DrawCaptionsAndTitle(const std::vector<ButtonUi*>& buttons, const std::string& title) {
    const UIRect r = GetRect();
    tabbed::DrawCaptionsAndTitle(buttons, title, r.left, r.top);
}
