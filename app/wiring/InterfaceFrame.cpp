// Wiring of the in-game frame's interface: the overlay fonts and sprites the render thread loads,
// the fonts of the windows' captions, rows and texts, and the frame's hooks into the UI tree and
// the notices.
#include <cstring>

#include "Interface/windowkit/Notices.h"
#include "app/wiring/Wiring.h"
#include "core/LocalizedTextTable.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"
#include "game/RenderFrame.h"
#include "game/RenderThread.h"
#include "platform/PortableText.h"
#include "sprites/CV2Sprite.h"
#include "ui/ButtonUi.h"
#include "ui/RootBoxUI.h"
#include "world/Tileset.h"

namespace startup {
namespace pt = qyx::platform;

namespace {

struct RenderAssets {
    TextFont stats, messageLong, message, levelUp, small;
    TextFont crafting;  // Verdana 6 x 13, the ingredient lines
    pt::HFONT banner = nullptr;
    CV2Sprite diskAccess, mapLoading, networkAccess, zoneBanner;
    bool loaded = false;
};
// Lives to the end of the process: the render thread may still draw with it until it is joined.
RenderAssets& Assets() {
    static auto* assets = new RenderAssets;
    return *assets;
}

pt::LOGFONTA LogFont(const char* face, int32_t height, int32_t width, int32_t weight) {
    pt::LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfQuality = pt::ANTIALIASED_QUALITY;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

// The level-up notice over the world (localized text 86): centred at y 150, white over a black
// shadow on both sides, unlit.
void DrawLevelUpNotice(DDrawSurface* back, int32_t viewWidth) {
    if (!back) return;
    pt::HDC dc = nullptr;
    if (back->GetDC(&dc) != DD_OK || !dc) return;
    const TextFont& font = Assets().levelUp;
    const std::string text = LocalizedTextTable::Get(86);
    const int32_t x = viewWidth / 2 - font.GetTextWidth(dc, text) / 2;
    font.DrawColorText(dc, x - 1, 149, 0x000000, 0, text, 0);
    font.DrawColorText(dc, x + 1, 151, 0x000000, 0, text, 0);
    font.DrawColorText(dc, x, 150, 0xFFFFFF, 0, text, 0);
    back->ReleaseDC(dc);
}

}  // namespace

void LoadRenderAssets() {
    RenderAssets& a = Assets();
    if (a.loaded) return;
    a.loaded = true;
    const struct {
        TextFont& font;
        pt::LOGFONTA face;
    } fonts[] = {
        {a.stats, LogFont("Verdana", 14, 6, 400)},   {a.messageLong, LogFont("Verdana", 15, 6, 400)},
        {a.small, LogFont("Verdana", 13, 5, 400)},   {a.crafting, LogFont("Verdana", 13, 6, 400)},
        {a.message, LogFont("Verdana", 17, 5, 600)}, {a.levelUp, LogFont("QYX BrackwellV2", 24, 9, 600)},
    };
    for (const auto& f : fonts) {
        f.font.SetLogFont(f.face);
        f.font.CreateFontHandle();
    }
    SetLevelUpNoticeDrawer(&DrawLevelUpNotice);
    const pt::LOGFONTA banner = LogFont("QYX BrackwellV2", 33, 10, 600);
    a.banner = pt::PortableCreateFontIndirect(&banner);
    a.diskAccess.LoadFromDatabase(render::kDiskAccessSprite, 0, 1);
    a.mapLoading.LoadFromDatabase(render::kMapLoadingSprite, 0, 1);
    a.networkAccess.LoadFromDatabase(render::kNetworkAccessSprite, 0, 1);
    RenderResources res;
    res.statsFont = &a.stats;
    res.messageLongFont = &a.messageLong;
    res.messageFont = &a.message;
    res.bannerFont = a.banner;
    res.diskAccess = &a.diskAccess;
    res.mapLoading = &a.mapLoading;
    res.networkAccess = &a.networkAccess;
    res.zoneBanner = &a.zoneBanner;
    SetRenderResources(res);
}

// The windows' captions, rows and texts in the fonts the render thread loads.
void GiveWindowsTheirFonts() {
    ButtonUi::SetCaptionFont(&Assets().stats);
    RenderAssets& a = Assets();
    GiveInterfaceFonts({.stats = &a.stats, .messageLong = &a.messageLong, .small = &a.small, .crafting = &a.crafting});
}

void FreeRenderFonts() {
    RenderAssets& a = Assets();
    SetLevelUpNoticeDrawer(nullptr);
    SetRenderResources({});
    if (a.banner) pt::PortableDeleteObject(a.banner);
    a.banner = nullptr;
}

// The notices, and the chat log, the main bar and the choice list they stand beside, come with
// their families' modules (WindowRenderHooks, behind the default hooks).
RenderHooks InterfaceRenderHooks() {
    RenderHooks h = DefaultRenderHooks();
    h.drawUi = [] { RootBoxUI::GetInstance().Draw(nullptr); };
    h.updateUi = [] { RootBoxUI::GetInstance().Update(nullptr); };
    h.chatLine = [](const std::string& text, uint32_t colour) { Notices::PostInColour(text, colour, true, true); };
    return h;
}

}  // namespace startup
