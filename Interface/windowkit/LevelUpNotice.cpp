#include "Interface/windowkit/LevelUpNotice.h"

#include <string>

#include "Interface/windowkit/WindowFonts.h"
#include "core/LocalizedTextTable.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"

void DrawLevelUpNotice(DDrawSurface* back, int32_t viewWidth) {
    if (!back) return;
    qyx::platform::HDC dc = nullptr;
    if (back->GetDC(&dc) != DD_OK || !dc) return;
    const TextFont& font = *WindowFonts().levelUp;
    const std::string text = LocalizedTextTable::Get(86);
    const int32_t x = viewWidth / 2 - font.GetTextWidth(dc, text) / 2;
    font.DrawColorText(dc, x - 1, 149, 0x000000, 0, text, 0);
    font.DrawColorText(dc, x + 1, 151, 0x000000, 0, text, 0);
    font.DrawColorText(dc, x, 150, 0xFFFFFF, 0, text, 0);
    back->ReleaseDC(dc);
}
