#include "Interface/windowkit/PromptDrawing.h"

#include "core/LocalizedTextTable.h"
#include "display/IDirectXDraw.h"
#include "display/TextDevice.h"
#include "sprites/FontManager.h"

namespace prompts {

void SetButtonPictures(ButtonUi& button, const std::string& normal, const std::string& pressed,
                       const std::string& hover) {
    button.SetSprites(normal, false, "");
    button.SetDownSprites(pressed, false, "");
    button.SetHoverSprites(hover, false, "");
}

void DrawCaptions(std::initializer_list<ButtonUi*> buttons) {
    IDirectXDraw* display = GetDirectXDraw();
    if (!display || !display->GetBackBuffer()) return;
    qyx::platform::HDC dc = nullptr;
    display->GetBackBufferDC(&dc);
    if (!dc) return;
    for (ButtonUi* b : buttons)
        if (b->IsVisible()) b->DrawCaption(dc);
    display->ReleaseBackBufferDC(dc);
}

void DrawTitle(int32_t x, int32_t y, const std::string& text, uint32_t colour) {
    IDirectXDraw* display = GetDirectXDraw();
    if (text.empty() || !display || !display->GetBackBuffer()) return;
    qyx::platform::HDC dc = nullptr;
    display->GetBackBufferDC(&dc);
    if (!dc) return;
    TextDevice& device = ActiveTextDevice();
    device.SetBkMode(dc, qyx::platform::TRANSPARENT);
    device.SetTextColor(dc, colour);
    const auto previous = device.SelectObject(dc, FontManager::Get().GetDialogFont());
    device.TextOut(dc, x, y, text.data(), int32_t(text.size()));
    if (previous) device.SelectObject(dc, previous);
    display->ReleaseBackBufferDC(dc);
}

std::string Text(int id) { return LocalizedTextTable::Get(id); }

}  // namespace prompts
