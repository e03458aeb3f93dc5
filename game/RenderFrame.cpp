#include "game/RenderFrame.h"

#include "display/BackBufferDc.h"

#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/ExitState.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "core/SaveGame.h"
#include "core/Screenshot.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "display/IDirectXDraw.h"
#include "display/ScreenMessage.h"
#include "display/TextFont.h"
#include "game/PlayerRecord.h"
#include "game/Walking.h"
#include "Network/Comm.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TimedText.h"
#include "platform/ThreadName.h"

namespace pt = qyx::platform;

namespace {

std::mutex g_resourcesMutex;
RenderResources g_resources;

std::mutex g_worldHooksMutex;
std::shared_ptr<const WorldRenderHooks> g_worldHooks = std::make_shared<WorldRenderHooks>();

std::shared_ptr<const WorldRenderHooks> WorldHooks() {
    std::lock_guard<std::mutex> l(g_worldHooksMutex);
    return g_worldHooks;
}

std::mutex g_windowHooksMutex;
std::shared_ptr<const WindowRenderHooks> g_windowHooks = std::make_shared<WindowRenderHooks>();

std::shared_ptr<const WindowRenderHooks> WindowHooks() {
    std::lock_guard<std::mutex> l(g_windowHooksMutex);
    return g_windowHooks;
}

std::mutex g_bannerNameMutex;
std::string g_bannerZoneName;

// Runs a step, logging what it throws.
template <typename F>
void Logged(F&& f) {
    try {
        f();
    } catch (...) {
        DEBUG_LOG_EXCEPTION();
    }
}

template <typename F>
void Call(const F& f) {
    if (f) f();
}

void DrawCornerSprite(CV2Sprite* sprite, const RECT& view) {
    if (!sprite || !sprite->GetRecord()) return;
    SpriteDrawParams params;
    params.clipRect = &view;
    sprite->DrawEx(view.right - sprite->GetWidth(), view.bottom - sprite->GetHeight(), &params, nullptr);
}

// Writes the zone name on the banner sprite's own surface: a shadow, then the text.
void WriteBannerName(CV2Sprite& sprite, pt::HFONT font, const std::string& name) {
    V2SpriteRecord* record = sprite.GetRecord();
    if (!record || !record->surface || !font || name.empty()) return;
    pt::HDC dc = nullptr;
    if (record->surface->GetDC(&dc) != DD_OK || !dc) return;
    pt::PortableSelectObject(dc, font);
    pt::PortableSetBkMode(dc, pt::TRANSPARENT);
    pt::SIZE size{0, 0};
    const int32_t length = static_cast<int32_t>(name.size());
    pt::PortableGetTextExtentPoint32(dc, name.c_str(), length, &size);
    const int32_t x = render::BannerTextX(size.cx);
    pt::PortableSetTextColor(dc, render::kBannerShadowColour);
    pt::PortableTextOut(dc, x + 2, 27, name.c_str(), length);
    pt::PortableSetTextColor(dc, render::kBannerTextColour);
    pt::PortableTextOut(dc, x, 25, name.c_str(), length);
    record->surface->ReleaseDC(dc);
}

// The back buffer as a PNG in the screenshot folder; false when there is nothing to take.
bool ScreenshotBackBuffer() {
    IDirectXDraw* display = GetDirectXDraw();
    DDrawSurface* back = display ? display->GetBackBuffer() : nullptr;
    if (!back) return false;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (back->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY) != DD_OK || !desc.lpSurface) return false;
    // Taken once the frame's tasks have all drawn (nothing else draws into the back buffer until
    // the flip); a copy, so the surface is not held while the file is written.
    const int width = static_cast<int>(desc.dwWidth), height = static_cast<int>(desc.dwHeight);
    const int pitch = static_cast<int>(desc.lPitch);
    std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * static_cast<size_t>(height));
    std::memcpy(pixels.data(), desc.lpSurface, pixels.size());
    back->Unlock();
    Rgb565Surface surface{pixels.data(), width, height, pitch};
    return !TakeScreenshot(ScreenshotOptions{}, kScreenshotPng, 100.0f, surface).empty();
}

}  // namespace

WorldRenderHooks GetWorldRenderHooks() { return *WorldHooks(); }

void SetWorldRenderHooks(WorldRenderHooks hooks) {
    auto next = std::make_shared<const WorldRenderHooks>(std::move(hooks));
    std::lock_guard<std::mutex> l(g_worldHooksMutex);
    g_worldHooks = std::move(next);
}

WindowRenderHooks GetWindowRenderHooks() { return *WindowHooks(); }

void SetWindowRenderHooks(WindowRenderHooks hooks) {
    auto next = std::make_shared<const WindowRenderHooks>(std::move(hooks));
    std::lock_guard<std::mutex> l(g_windowHooksMutex);
    g_windowHooks = std::move(next);
}

RenderState& GetRenderState() {
    static RenderState state;
    return state;
}

void SetRenderResources(const RenderResources& resources) {
    std::lock_guard<std::mutex> l(g_resourcesMutex);
    g_resources = resources;
}

RenderResources GetRenderResources() {
    std::lock_guard<std::mutex> l(g_resourcesMutex);
    return g_resources;
}

std::string GetBannerZoneName() {
    std::lock_guard<std::mutex> l(g_bannerNameMutex);
    return g_bannerZoneName;
}

// ---- pure rules ----

namespace render {

bool FullRateTick(bool fps32, bool fps64, int rateFactor, uint32_t& pacingCount) {
    if (!fps32 && !fps64) return true;
    ++pacingCount;
    return rateFactor <= 1 || pacingCount % static_cast<uint32_t>(rateFactor) == 0;
}

NoticeLayout ComputeNoticeLayout(int32_t mainBarLeft, int32_t shortBarInset, bool comboVisible, bool hideMacroBar,
                                 int32_t viewHeight) {
    NoticeLayout layout;
    layout.x = mainBarLeft + kNoticeOffsetX - shortBarInset + (comboVisible ? kComboShiftX : 0);
    const int32_t margin = hideMacroBar ? kNoticeBottomMargin - kHiddenMacroBarHeight : kNoticeBottomMargin;
    layout.bottom = viewHeight - margin;
    return layout;
}

bool NoticeFinished(uint32_t expiryMs, uint32_t nowMs) {
    const int32_t past = static_cast<int32_t>(nowMs - expiryMs);
    return past > static_cast<int32_t>(kNoticeLingerMs);
}

void DrawNotices(NoticeList& list, const NoticeLayout& layout, uint32_t nowMs, const NoticePainter& painter) {
    TemplateListWalk<TimedText> walk(list);
    if (list.IsEmpty()) return;
    int32_t drawnHeight = 0;
    uint32_t shown = 0;
    for (list.SeekEnd(); shown < kNoticeMaxShown; ++shown) {
        TimedText* notice = list.GetObject();
        if (!notice) break;
        const int32_t height = painter.height ? painter.height(*notice) : notice->GetHeight();
        const int32_t y = layout.bottom - drawnHeight - height;
        if (painter.draw)
            painter.draw(*notice, layout.x, y);
        else
            notice->Draw(layout.x, y);
        drawnHeight += height;
        if (NoticeFinished(notice->GetExpiry(), nowMs))
            list.DeleteCurrent();  // the cursor moves into the gap; MovePrev goes on with the older one
        if (!list.MovePrev()) break;
    }
}

int32_t BannerAlpha(uint16_t counter, int32_t alpha) {
    if (counter < 30) {
        alpha += kBannerAlphaStep;
        return alpha > kBannerAlphaMax ? kBannerAlphaMax : alpha;
    }
    if (counter < 70) return alpha;
    alpha -= kBannerAlphaStep;
    return alpha < kBannerAlphaStep ? 0 : alpha;
}

uint16_t NextBannerCounter(uint16_t counter) {
    ++counter;
    return counter > kBannerLastFrame ? 0 : counter;
}

uint16_t NextIndicatorCounter(uint16_t counter) {
    ++counter;
    return counter > kIndicatorFrames ? 0 : counter;
}

int32_t BannerLeft(int32_t viewWidth, int32_t spriteWidth) { return (viewWidth - spriteWidth) / 2; }

int32_t BannerTextX(int32_t textWidth) { return (kBannerTextWidth - textWidth) / 2; }

}  // namespace render

// ---- the frame ----

void RenderWorld(const RenderHooks& hooks, bool fullRateTick) {
    // The UI root's origin is always (0, 0).
    constexpr int32_t originX = 0, originY = 0;
    WalkWorld& world = GetWalkWorld();
    world.LockWorld();
    world.LockObjects();
    try {
        Call(hooks.applyPendingOwnType);
        if (hooks.drawWorld) hooks.drawWorld(GetRenderState().fullRedraw.load() != 0, originX, originY, fullRateTick);
    } catch (...) {
        world.UnlockObjects();
        world.UnlockWorld();
        throw;
    }
    world.UnlockObjects();
    world.UnlockWorld();
}

void RenderInterface(const RenderHooks& hooks) {
    RenderState& state = GetRenderState();
    if (state.interfaceHidden.load()) return;
    Call(hooks.drawUi);
    if (hooks.chatLogVisible && hooks.chatLogVisible()) {
        state.chatLogClosedFrames = 0;
    } else if (state.chatLogClosedFrames.load() <= render::kChatLogClosedFrames) {
        state.chatLogClosedFrames.fetch_add(1);
    } else if (NoticeList* list = hooks.notices ? hooks.notices() : nullptr) {
        const render::NoticeLayout layout = render::ComputeNoticeLayout(
            hooks.mainBarLeft ? hooks.mainBarLeft() : 0, hooks.mainBarShortInset ? hooks.mainBarShortInset() : 0,
            hooks.comboVisible && hooks.comboVisible(), CharacterOptions::Instance().GetHideMacroBar() != 0,
            Global::GetInstance().GetViewHeight());
        render::DrawNotices(*list, layout, TimeGetTime());
    }
    Call(hooks.updateUi);
    Call(hooks.markExplored);
}

void RenderGameFrame(const RenderHooks& hooks, bool fullRateTick) {
    try {
        if (!(hooks.drawWorld && hooks.worldCoversBackBuffer && hooks.worldCoversBackBuffer()))
            Call(hooks.clearBackBuffer);
        RenderWorld(hooks, fullRateTick);
        RenderInterface(hooks);
        // The three final tasks, one after the other on this thread: each draws a few sprites or
        // lines, far less than waking two threads for them and waiting costs. Each one's
        // exceptions are logged, not passed on.
        Logged([&] { Call(hooks.updateDirectionCursor); });
        Logged([&] { Call(hooks.drawFrameStats); });
        Logged([&] {
            Call(hooks.drawIndicators);
            Call(hooks.drawZoneBanner);
        });
        // Only now is the picture whole: the tasks above draw into the back buffer.
        Logged([&] { TakeRequestedScreenshot(hooks); });
        Call(hooks.flip);
    } catch (...) {
        DEBUG_LOG_EXCEPTION();
    }
}

bool OnScreenshotKeyUp(uint32_t virtualKey) {
    if (virtualKey != kScreenshotKey || GetClientState().inGame.load() == 0) return false;
    GetRenderState().screenshotRequest = 1;
    return true;
}

void TakeRequestedScreenshot(const RenderHooks& hooks) {
    if (!GetRenderState().screenshotRequest.exchange(0)) return;
    Call(hooks.takeScreenshot);
    if (hooks.chatLine)
        hooks.chatLine(LocalizedTextTable::Get(render::kTextScreenshotTaken), render::kScreenshotColour);
}

void DrawFrameStats(const std::function<int32_t()>& objectCount) {
    BackBufferDc dc;
    if (!dc.Get()) return;
    const RenderResources res = GetRenderResources();
    const RenderState& state = GetRenderState();
    if (res.statsFont && UserSettings::Instance().GetShowFps() && GetPlayer().gameMaster.load()) {
        const int32_t objects = objectCount ? objectCount() : 0;
        res.statsFont->DrawColorText(dc.Get(), 60, 30, render::kStatsColour, 0,
                                     FormatString("Drawing at %d fps", state.framesPerSecond.load()), 0);
        res.statsFont->DrawColorText(
            dc.Get(), 60, 45, render::kStatsColour, 0,
            FormatString("Drawing take %lld ms", static_cast<long long>(state.averageDrawMs.load())), 0);
        res.statsFont->DrawColorText(dc.Get(), 60, 60, render::kStatsColour, 0,
                                     FormatString("Object count %d", objects), 0);
    }
    const Global& global = Global::GetInstance();
    ScreenMessage::Instance().Draw(dc.Get(), global.GetViewWidth(), global.GetViewHeight(), res.messageLongFont,
                                   res.messageFont);
}

void DrawConnectionIndicators() {
    const Global& global = Global::GetInstance();
    const RECT view{0, 0, global.GetViewWidth(), global.GetViewHeight()};
    const RenderResources res = GetRenderResources();
    ClientState& client = GetClientState();
    if (const uint16_t disk = client.diskAccessCounter.load(); disk > 0) {
        DrawCornerSprite(res.diskAccess, view);
        client.diskAccessCounter = render::NextIndicatorCounter(disk);
    }
    if (const uint16_t map = client.mapLoadingCounter.load(); map > 0) {
        DrawCornerSprite(res.mapLoading, view);
        client.mapLoadingCounter = render::NextIndicatorCounter(map);
    }
    if (!Comm::Get().IsReceivingRecently()) DrawCornerSprite(res.networkAccess, view);
}

void StartZoneBanner(const std::string& zoneName) {
    GetClientState().zoneBannerCounter = 1;
    {
        std::lock_guard<std::mutex> l(g_bannerNameMutex);
        g_bannerZoneName = zoneName;
    }
    const RenderResources res = GetRenderResources();
    if (res.zoneBanner) {
        // A fresh copy of the sprite: the last zone's name is not under the new one.
        res.zoneBanner->Release();
        res.zoneBanner->LoadFromDatabase(render::kBannerSprite, 0, 1);
        WriteBannerName(*res.zoneBanner, res.bannerFont, zoneName);
    }
    GetRenderState().bannerAlpha = 0;
}

void DrawZoneBanner() {
    Global& global = Global::GetInstance();
    ClientState& client = GetClientState();
    RenderState& state = GetRenderState();
    if (global.TakeZoneChange() >= 0) StartZoneBanner(global.GetCurrentZoneName());
    const RenderResources res = GetRenderResources();
    const uint16_t counter = client.zoneBannerCounter.load();
    if (counter == 0) return;
    const int32_t alpha = render::BannerAlpha(counter, state.bannerAlpha.load());
    state.bannerAlpha = alpha;
    if (res.zoneBanner && res.zoneBanner->GetRecord()) {
        const int32_t width = res.zoneBanner->GetWidth(), height = res.zoneBanner->GetHeight();
        const int32_t left = render::BannerLeft(global.GetViewWidth(), width);
        const RECT rect{left, render::kBannerTop, left + width, render::kBannerTop + height};
        SpriteDrawParams params;
        params.clipRect = &rect;
        res.zoneBanner->DrawRawEx(left, render::kBannerTop, &params, 1, static_cast<uint8_t>(alpha));
    }
    client.zoneBannerCounter = render::NextBannerCounter(counter);
}

RenderHooks DefaultRenderHooks() {
    RenderHooks h;
    h.clearBackBuffer = [] { ClearBackBuffer(); };
    h.flip = [] {
        if (g_pfnFlipBackBuffer) g_pfnFlipBackBuffer();
    };
    h.markExplored = [] {
        const PlayerRecord& player = GetPlayer();
        SaveGame::GetInstance().MarkExplored(player.x.load(), player.y.load(), player.world.load());
    };
    h.takeScreenshot = [] { ScreenshotBackBuffer(); };
    h.drawIndicators = [] { DrawConnectionIndicators(); };
    h.drawZoneBanner = [] { DrawZoneBanner(); };
    h.primaryUsable = [] {
        IDirectXDraw* display = GetDirectXDraw();
        if (!display) return true;
        DDrawSurface* primary = display->GetPrimarySurface();
        return !primary || display->RestoreSurface(&primary);
    };
    h.updateTargetFollow = [] { UpdateTargetFollow(); };
    h.fps32 = [] { return CharacterOptions::Instance().Get32Fps() != 0; };
    h.fps64 = [] { return CharacterOptions::Instance().Get64Fps() != 0; };
    h.markThreadRunning = [](int n) { ExitState::Instance().MarkThreadRunning(n); };
    h.markThreadDone = [](int n) { ExitState::Instance().MarkThreadDone(n); };
    h.applyPendingOwnType = [] {
        if (auto world = WorldHooks(); world->applyPendingOwnType) world->applyPendingOwnType();
    };
    h.drawWorld = [](bool fullRedraw, int32_t x, int32_t y, bool fullRate) {
        if (auto world = WorldHooks(); world->drawWorld) world->drawWorld(fullRedraw, x, y, fullRate);
    };
    h.worldCoversBackBuffer = [] {
        auto world = WorldHooks();
        return world->drawWorld && world->coversBackBuffer && world->coversBackBuffer();
    };
    h.refreshPickGrids = [] {
        if (auto world = WorldHooks(); world->refreshPickGrids) world->refreshPickGrids();
    };
    h.chatLogVisible = [] {
        auto windows = WindowHooks();
        return windows->chatLogVisible && windows->chatLogVisible();
    };
    h.notices = []() -> NoticeList* {
        auto windows = WindowHooks();
        return windows->notices ? windows->notices() : nullptr;
    };
    h.mainBarLeft = [] {
        auto windows = WindowHooks();
        return windows->mainBarLeft ? windows->mainBarLeft() : 0;
    };
    h.mainBarShortInset = [] {
        auto windows = WindowHooks();
        return windows->mainBarShortInset ? windows->mainBarShortInset() : 0;
    };
    h.comboVisible = [] {
        auto windows = WindowHooks();
        return windows->comboVisible && windows->comboVisible();
    };
    h.drawFrameStats = [] {
        DrawFrameStats([] {
            auto world = WorldHooks();
            return world->objectCount ? world->objectCount() : 0;
        });
    };
    return h;
}
