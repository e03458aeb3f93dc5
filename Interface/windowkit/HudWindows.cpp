#include "Interface/windowkit/HudWindows.h"

#include <vector>

#include "core/CharacterOptions.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"

LayoutWindow::LayoutWindow(int32_t width, int32_t height) : width_(width), height_(height) {}

void LayoutWindow::Attach() { RootBoxUI::GetInstance().AddChild(this); }

void LayoutWindow::OpenAt(int32_t x, int32_t y) {
    CriticalSectionLock hold(InterfaceUiLock());
    Place(x, y, width_, height_);
    Show(false, false);
}

void LayoutWindow::Place(int32_t x, int32_t y, int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    SetRect(UIRect(x, y, x + width, y + height));
}
