// Wiring of the in-game frame's interface: the overlay fonts and sprites the render thread loads
// with the window fonts (Interface/windowkit/WindowFonts.h), the level-up notice's drawer, and the
// frame's hooks into the UI tree and the notices.

#include "Interface/windowkit/LevelUpNotice.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/WindowFonts.h"
#include "app/wiring/Wiring.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"
#include "game/RenderFrame.h"
#include "game/RenderThread.h"
#include "platform/PortableText.h"
#include "sprites/CV2Sprite.h"
#include "ui/RootBoxUI.h"
#include "world/Tileset.h"

namespace startup {
namespace pt = qyx::platform;

namespace {

// The frame's overlay: its message font, the zone banner's font and the access sprites (the
// statistics and long message lines are in the window fonts).
struct RenderAssets {
    TextFont message;
    pt::HFONT banner = nullptr;
    CV2Sprite diskAccess, mapLoading, networkAccess, zoneBanner;
    bool loaded = false;
};
// Lives to the end of the process: the render thread may still draw with it until it is joined.
RenderAssets& Assets() {
    static auto* assets = new RenderAssets;
    return *assets;
}

}  // namespace

void LoadRenderAssets() {
    RenderAssets& a = Assets();
    if (a.loaded) return;
    a.loaded = true;
    MakeWindowFonts();
    a.message.SetLogFont(pt::AntialiasedLogFont("Verdana", 17, 5, 600));
    a.message.CreateFontHandle();
    SetLevelUpNoticeDrawer(&DrawLevelUpNotice);
    const pt::LOGFONTA banner = pt::AntialiasedLogFont("QYX BrackwellV2", 33, 10, 600);
    a.banner = pt::PortableCreateFontIndirect(&banner);
    a.diskAccess.LoadFromDatabase(render::kDiskAccessSprite, 0, 1);
    a.mapLoading.LoadFromDatabase(render::kMapLoadingSprite, 0, 1);
    a.networkAccess.LoadFromDatabase(render::kNetworkAccessSprite, 0, 1);
    RenderResources res;
    res.statsFont = WindowFonts().stats;
    res.messageLongFont = WindowFonts().messageLong;
    res.messageFont = &a.message;
    res.bannerFont = a.banner;
    res.diskAccess = &a.diskAccess;
    res.mapLoading = &a.mapLoading;
    res.networkAccess = &a.networkAccess;
    res.zoneBanner = &a.zoneBanner;
    SetRenderResources(res);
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
    h.chatLine = [](const std::string& text, uint32_t colour) {
        Notices::PostInColour(text, colour, Notices::Style::kOnScreenWithBreaks);
    };
    return h;
}

}  // namespace startup
