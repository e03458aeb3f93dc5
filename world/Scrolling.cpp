// Steps, jumps and reloads of the map view: a step of the own character moves the terrain ring's
// origin by one tile and draws the strip it exposes (MovePlayer), the walk step commits it
// (FinishScroll) and the frames then scroll the view one tile (AdvanceScroll); a jump rebuilds
// everything around a tile (JumpTo).
#include <algorithm>
#include <filesystem>

#include "core/Global.h"
#include "core/ProcessState.h"
#include "display/DDraw.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "world/Tileset.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"
#include "Network/RequestIds.h"

namespace {

RECT Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return RECT{l, t, r, b}; }

void Shift(RECT& r, int32_t dx, int32_t dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

}  // namespace

Tileset::ScrollHooks Tileset::GetScrollHooks() {
    WorldHold l(*this);
    return scrollHooks_;
}

void Tileset::SetScrollHooks(ScrollHooks hooks) {
    WorldHold l(*this);
    scrollHooks_ = std::move(hooks);
}

uint8_t Tileset::StepDirection(int32_t dx, int32_t dy) {
    static constexpr uint8_t kCodes[3][3] = {{7, 8, 9}, {4, 0, 6}, {1, 2, 3}};
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return 0;
    return kCodes[dy + 1][dx + 1];
}

// The four pieces that copy the ring with origin (ox, oy) into the terrain surface un-wrapped.
static void SetWrapPieces(std::array<RECT, 4>& src, std::array<RECT, 4>& dst, int32_t ox, int32_t oy, int32_t SW,
                          int32_t SH) {
    dst[0] = Rect(0, 0, SW - ox, SH - oy), src[0] = Rect(ox, oy, SW, SH);
    dst[1] = Rect(0, SH - oy, SW - ox, SH), src[1] = Rect(ox, 0, SW, oy);
    dst[2] = Rect(SW - ox, 0, SW, SH - oy), src[2] = Rect(0, oy, ox, SH);
    dst[3] = Rect(SW - ox, SH - oy, SW, SH), src[3] = Rect(0, 0, ox, oy);
}

uint8_t Tileset::MovePlayer(int32_t x, int32_t y) {
    WorldHold l(*this);
    if (m_stepFramesLeft == 0) {
        // The caller sends at most one tile; a farther target counts as one tile toward it, so
        // that the ring never skips a strip.
        const int32_t dx = std::clamp(x - x_.load(), -1, 1), dy = std::clamp(y - y_.load(), -1, 1);
        m_stepX = int16_t(dx);
        m_stepY = int16_t(dy);
        const TickTimer& timer = tickTimer_ ? *tickTimer_ : TickTimer::Instance();
        m_stepFramesLeft = timer.GetTicksPerTile();
        const int32_t nx = x_.load() + dx, ny = y_.load() + dy;
        x_ = nx;
        y_ = ny;
        m_playerWindowX += dx;
        m_playerWindowY += dy;
        VRKPlayer& player = VRKPlayer::Instance();
        VRKPlayer::Set(player.m_x, nx);
        VRKPlayer::Set(player.m_y, ny);
        scrollSteps_.fetch_add(1);
        if (scrollHooks_.resetWalkOrigin) scrollHooks_.resetWalkOrigin();
        Global::GetInstance().TrackZone(nx, ny);
        if (HasWindowLayers()) KeepWindowAroundPlayer();

        const int32_t tw = m_tileWidth, th = m_tileHeight;
        const int32_t SW = (m_viewTilesX + 2) * tw, SH = (m_viewTilesY + 2) * th;
        m_savedRingOffsetX = m_ringOffsetX;
        m_savedRingOffsetY = m_ringOffsetY;
        if (SW > 0 && SH > 0) {
            int32_t ox = m_ringOffsetX + dx * tw, oy = m_ringOffsetY + dy * th;
            if (ox < 0) ox += SW;
            if (oy < 0) oy += SH;
            m_ringOffsetX = ox % SW;
            m_ringOffsetY = oy % SH;
            SetWrapPieces(m_wrapSourceRects, m_wrapDestRects, m_ringOffsetX, m_ringOffsetY, SW, SH);
        }
        RenderTerrain((dy != 0 ? 1 : 0) | (dx != 0 ? 2 : 0));
        // The resting rectangle goes back one tile; FinishScroll starts the scroll from there.
        const float frames = float(m_stepFramesLeft);
        stepShiftX_ = int32_t(float(m_stepX) * timer.GetTileStepX() * frames);
        stepShiftY_ = int32_t(float(m_stepY) * timer.GetTileStepY() * frames);
        Shift(m_terrainBaseRect, -stepShiftX_, -stepShiftY_);
    }
    return StepDirection(m_stepX, m_stepY);
}

void Tileset::FinishScroll() {
    WorldHold l(*this);
    DDrawSurface* terrain = m_terrainSurface;
    DDrawSurface* ring = g_terrainBackSurface;
    if (terrain && ring)
        for (size_t i = 0; i < 4; ++i) {
            RECT& d = m_wrapDestRects[i];
            RECT& s = m_wrapSourceRects[i];
            if (d.right > d.left && d.bottom > d.top) terrain->Blt(&d, ring, &s, 0, nullptr);
        }
    m_shownRingOffsetX = m_ringOffsetX;
    m_shownRingOffsetY = m_ringOffsetY;
    m_scrollFramesLeft = m_stepFramesLeft;
    m_scrollStepX = m_stepX;
    m_scrollStepY = m_stepY;
    {
        VisualObjectList& objects = Objects();
        ObjectsHold held(objects);
        if (m_stepFramesLeft != 0) objects.GetOwnObject()->m_direction = objects.OwnStepDirection();
    }
    m_scrollSourceRect = m_terrainBaseRect;
    // Forward by what the step moved it back, even when the frame rate changed in between.
    if (m_stepFramesLeft != 0) Shift(m_terrainBaseRect, stepShiftX_, stepShiftY_);
    stepShiftX_ = stepShiftY_ = 0;
    m_stepFramesLeft = 0;
}

void Tileset::AdvanceScroll() {
    if (m_scrollFramesLeft <= 0) return;
    const TickTimer& timer = tickTimer_ ? *tickTimer_ : TickTimer::Instance();
    Shift(m_scrollSourceRect, int32_t(float(m_scrollStepX) * timer.GetTileStepX()),
          int32_t(float(m_scrollStepY) * timer.GetTileStepY()));
    if (--m_scrollFramesLeft == 0) m_scrollSourceRect = m_terrainBaseRect;
}

void Tileset::ScrollObjectOffset(int32_t& dx, int32_t& dy) const {
    // The objects already stand at their new cells: they are drawn displaced by the part of the
    // step not yet scrolled.
    const TickTimer& timer = tickTimer_ ? *tickTimer_ : TickTimer::Instance();
    dx = int32_t(float(int32_t(m_scrollStepX) * m_scrollFramesLeft) * timer.GetTileStepX());
    dy = int32_t(float(int32_t(m_scrollStepY) * m_scrollFramesLeft) * timer.GetTileStepY());
}

void Tileset::JumpTo(int32_t x, int32_t y, uint16_t world, bool reloadZone) {
    WorldHold l(*this);
    x_ = x;
    y_ = y;
    world_ = world;
    if (GetClientState().inGame.load())
        if (auto hook = mapLoadingHook_.load()) hook();
    m_ringOffsetX = m_ringOffsetY = 0;
    m_savedRingOffsetX = m_savedRingOffsetY = 0;
    m_shownRingOffsetX = m_shownRingOffsetY = 0;
    m_stepFramesLeft = 0;
    m_stepX = m_stepY = 0;
    stepShiftX_ = stepShiftY_ = 0;
    m_viewRowBase = 0;
    m_playerWindowX = m_windowWidth / 2;
    m_playerWindowY = m_windowHeight / 2;
    m_world = world;
    {
        VisualObjectList& objects = Objects();
        ObjectsHold held(objects);
        objects.ForgetOverlap(-1);
    }
    if (reloadZone) {
        Global& g = Global::GetInstance();
        g.LoadZoneMap(world);
        g.SetZonePosition(x, y);
    }
    // The world's layer files in the server's folder, else in the game folder.
    bool all = false;
    if (world < m_worldCount.load()) {
        std::error_code ec;
        for (int set = 1; set >= 0 && !all; --set) {
            all = true;
            for (int k = 0; k < kLayers; ++k)
                all = all && std::filesystem::is_regular_file(LayerPath(set * kLayers + k, world), ec);
        }
    }
    LoadMapWindow(x - m_playerWindowX, y - m_playerWindowY, world);
    RedrawTerrain();

    const int32_t W = m_viewTilesX, H = m_viewTilesY, tw = m_tileWidth, th = m_tileHeight;
    const int32_t SW = (W + 2) * tw, SH = (H + 2) * th;
    m_frameDestRect = Rect(0, 0, (W - 1) * tw, (H - 1) * th);
    m_terrainBaseRect = Rect(tw + tw / 2, th + th / 2, W * tw + tw - tw / 2, H * th + th - th / 2);
    SetWrapPieces(m_wrapSourceRects, m_wrapDestRects, 0, 0, SW, SH);
    m_terrainCopyRects[0] = Rect(0, 0, SW, SH);
    DDrawSurface* terrain = m_terrainSurface;
    DDrawSurface* ring = g_terrainBackSurface;
    if (terrain && ring && SW > 0 && SH > 0)
        terrain->Blt(&m_terrainCopyRects[0], ring, &m_terrainCopyRects[0], 0, nullptr);
    // A rebuilt view is at rest: a scroll that was running belongs to the old terrain.
    m_scrollSourceRect = m_terrainBaseRect;
    m_scrollFramesLeft = 0;
    m_scrollStepX = m_scrollStepY = 0;
    terrainLoaded_ = all;
    jumps_.fetch_add(1);
}

void Tileset::ReloadAroundPlayer() {
    if (scrollHooks_.stopWalking) scrollHooks_.stopWalking();
    {
        WorldHold world(*this);
        VisualObjectList& objects = Objects();
        ObjectsHold held(objects);
        objects.RemoveAll();
        objects.LoadLights();
        objects.UpdateLightLevel(1, 100);
        JumpTo(x_.load(), y_.load(), m_world, false);
    }
    VRKPacket request;
    request.Put16(request::kWorldView);
    std::function<void(const VRKPacket&)> send;
    {
        WorldHold world(*this);
        send = scrollHooks_.sendRequest;
    }
    if (send)
        send(request);
    else
        Comm::Get().SendPacket(request);
}

void Tileset::SetViewWindow(int32_t cols, int32_t rows) {
    WorldHold l(*this);
    // The shown part is at most the view.
    const int32_t W = m_viewTilesX, H = m_viewTilesY;
    const int32_t a = std::clamp(cols + 1, 1, std::max<int32_t>(W, 1)),
                  b = std::clamp(rows + 1, 1, std::max<int32_t>(H, 1));
    {
        VisualObjectList& objects = Objects();
        ObjectsHold held(objects);
        objects.SetViewRange(uint8_t(a), uint8_t(b));
    }
    m_shownTilesX = int8_t(a);
    m_shownTilesY = int8_t(b);
    const int32_t tw = m_tileWidth, th = m_tileHeight;
    const int32_t dx = (W - a) * 16, dy = (H - b) * 8;
    m_terrainBaseRect = Rect(tw + dx + tw / 2, th + dy + th / 2, a * tw + dx + tw - tw / 2, b * th + dy + th - th / 2);
    m_frameDestRect = Rect(0, 0, (a - 1) * tw, (b - 1) * th);
    m_scrollSourceRect = m_terrainBaseRect;
}

void Tileset::ResetScrollState() {
    WorldHold l(*this);
    scrollSteps_ = 0;
    scrollDirection_ = 1;
}
