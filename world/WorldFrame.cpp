// The world part of every frame: the terrain onto the frame surface, the object passes over it,
// the range ellipse and the weather, the light into the back buffer, the unlit labels and the
// own character's talk, the level-up notice, and last the zoom.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "display/DDraw.h"
#include "display/IDirectXDraw.h"
#include "world/DrawPasses.h"
#include "world/LightMap.h"
#include "world/PickGrids.h"
#include "world/Tileset.h"
#include "world/Weather.h"

namespace {

std::atomic<void (*)(DDrawSurface*, int32_t)> g_levelUpNotice{nullptr};

void Step(const char* name) {
    if (ObjectPassObserver* o = GetObjectPassObserver()) o->FrameStep(name);
}

DDrawSurface* MakeViewSurface(int32_t width, int32_t height) {
    IDirectXDraw* display = GetDirectXDraw();
    if (!display || width <= 0 || height <= 0) return nullptr;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    DDrawSurface* s = nullptr;
    return display->CreateSurface(&desc, &s) == DD_OK ? s : nullptr;
}

}  // namespace

void SetLevelUpNoticeDrawer(void (*draw)(DDrawSurface* backBuffer, int32_t viewWidth)) { g_levelUpNotice.store(draw); }

void Tileset::DrawWeather(bool animate) {
    if (CharacterOptions::Instance().GetMeteoEffect() && m_frameSurface) Step("weather");
    DrawWeatherOn(m_frameSurface, DrawRawPosition, animate);
}

void Tileset::DrawWeatherOn(DDrawSurface* target, uint32_t flags, bool animate) {
    if (!CharacterOptions::Instance().GetMeteoEffect() || !target) return;
    const Global& g = Global::GetInstance();
    const RECT clip{0, 0, g.GetViewWidth(), g.GetViewHeight()};
    SpriteDrawParams params{};
    params.clipRect = &clip;
    params.target = target;
    params.flags = flags;
    Weather::Sprites sprites;
    sprites.rain = WeatherArray(0).At(0);
    sprites.rainMask = WeatherArray(0).At(1);
    sprites.snow = &WeatherSprite(kSnowSprite);
    sprites.snow2 = &WeatherSprite(kSecondSnowSprite);
    sprites.lightning1 = WeatherArray(kLightningPair).At(0);
    sprites.lightning2 = WeatherArray(kLightningPair).At(1);
    sprites.fog = &WeatherSprite(kFogSprite);
    Weather::Instance().Draw(animate, world_.load(), x_.load(), y_.load(), &params, sprites);
}

void Tileset::DrawFrame(bool viewShifted, int32_t originX, int32_t originY, bool animate) {
    Lock();
    struct Leave {
        Tileset& t;
        ~Leave() { t.Unlock(); }
    } leave{*this};
    const Global& g = Global::GetInstance();
    const int32_t W = g.GetViewWidth(), H = g.GetViewHeight();
    if (!m_frameSurface) m_frameSurface = MakeViewSurface(W, H);
    // The frame does not clear the back buffer before the world (every pixel is written here):
    // whatever the light below does not cover is cleared instead.
    if (!m_frameSurface) {
        ClearBackBuffer();
        return;
    }

    // 1. The running scroll moves the terrain's source rectangle by one frame.
    AdvanceScroll();
    // 2. The terrain onto the frame surface: where the last frame drew over it (and anything drawn
    // on the surface since), or all of it when the terrain or the view moved.
    Step("terrain");
    if (!m_frameSurface->TracksWrites()) m_frameSurface->TrackWrites(true);
    WrittenArea restore = m_drawnOverTerrain;
    restore.Add(m_frameSurface->TakeWritten(WriteReader::kWorld));
    bool composedWhole = true;
    DDSURFACEDESC2 frame{};
    frame.dwSize = sizeof frame;
    if (m_frameSurface->Lock(nullptr, &frame, DDLOCK_WAIT | kLockNotesWrites, nullptr) == DD_OK && frame.lpSurface) {
        auto* pixels = static_cast<uint16_t*>(frame.lpSurface);
        const int32_t fw = int32_t(frame.dwWidth), fh = int32_t(frame.dwHeight), pitch = frame.lPitch / 2;
        if (!ComposeTerrain(pixels, fw, fh, pitch, originX, originY, &restore, composedWhole)) {
            DrawGround(pixels, fw, fh, pitch, originX, originY);
            m_composed = TerrainPlacement{};
            composedWhole = true;
        }
        m_frameSurface->Unlock(nullptr);
    } else {
        m_composed = TerrainPlacement{};
    }
    // What the light must reach again: all that was composed, and below what the passes draw.
    WrittenArea relit(m_frameSurface->GetWidth(), m_frameSurface->GetHeight());
    relit.Clear();
    if (composedWhole)
        relit.AddWhole();
    else
        relit.Add(restore);
    // 3. The objects stand at their new cells already; while a scroll runs they are drawn displaced
    // by the part of the step not yet scrolled.
    int32_t dx = 0, dy = 0;
    ScrollObjectOffset(dx, dy);

    // 4. The object passes on the frame surface.
    VisualObjectList& objects = Objects();
    {
        ObjectsHold held(objects);
        Step("sort");
        objects.SortForDrawing();
        objects.CreateDrawParams();
        ClearPickGrids();
        Step("decorations");
        objects.DrawMapAnimations(dx, dy, m_frameSurface, 1, 0, animate);
        Step("bars");
        objects.DrawHealthBars(dx, dy, m_frameSurface, 1, 0, animate);
        Step("objects");
        objects.DrawObjects(dx, dy, viewShifted, m_frameSurface, true, false, animate);
        Step("tags");
        objects.DrawTagsAndSmileys(dx, dy, 0, m_frameSurface, 1, 0);
        objects.DeleteDrawParams();
        std::vector<int32_t>& ids = m_overlapIds;
        objects.CollectOverlapIds(VisualObjectList::kOwnOverlapId, ids);
        for (int32_t id : ids) objects.RedrawAnimationsOverPlayer(id, 1, dx, dy, m_frameSurface);
        ids.clear();
    }

    // 5-6. The range ellipse and the weather, lit with the frame.
    Step("ellipse");
    DrawRangeEllipse(m_frameSurface, m_rangeEllipse);
    DrawWeather(animate);
    m_drawnOverTerrain = m_frameSurface->TakeWritten(WriteReader::kWorld);
    relit.Add(m_drawnOverTerrain);

    // 7. The light: the frame surface, multiplied by the light buffer, into the back buffer.
    IDirectXDraw* display = GetDirectXDraw();
    {
        DDrawSurface* back = display ? display->GetBackBuffer() : nullptr;
        const bool lightCovers =
            !g_lightBuffer || (LightMap::BufferWidth() * 2 >= W && LightMap::BufferHeight() * 2 >= H);
        if (!back || back->GetWidth() < W || back->GetHeight() < H || m_frameSurface->GetWidth() < W ||
            m_frameSurface->GetHeight() < H || !lightCovers) {
            ClearBackBuffer();
        } else {
            // A back buffer larger than the view (whose height is whole rows of the terrain): the
            // strips beside and below the view are cleared.
            const int32_t bw = back->GetWidth(), bh = back->GetHeight();
            DDBLTFX fx{};
            fx.dwSize = sizeof fx;
            fx.dwFillColor = 0;
            if (bw > W) {
                RECT right{W, 0, bw, bh};
                back->Blt(&right, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
            }
            if (bh > H) {
                RECT below{0, H, W, bh};
                back->Blt(&below, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
            }
        }
    }
    DDSURFACEDESC2 back{};
    back.dwSize = sizeof back;
    DDrawSurface* backBuffer =
        display ? display->LockBackBuffer(nullptr, &back, DDLOCK_WAIT | kLockNotesWrites) : nullptr;
    if (!backBuffer) {
        Step("no back buffer");
        m_litBackBuffer = nullptr;
        return;
    }
    if (m_frameSurface->IsLost() != DD_OK) {
        backBuffer->Unlock(nullptr);
        ClearBackBuffer();
        m_litBackBuffer = nullptr;
        Step("frame lost");
        return;
    }
    // The lit frame stays in the back buffer: what else was drawn there since the last light (the
    // unlit layer, the windows, the cursor) is lit over again, or all of it on a new back buffer.
    if (backBuffer != m_litBackBuffer || !backBuffer->TracksWrites()) {
        backBuffer->TrackWrites(true);
        m_litBackBuffer = backBuffer;
    }
    WrittenArea overlays = backBuffer->TakeWritten(WriteReader::kWorld);
    for (const RECT& r : overlays.Rects()) relit.Add(r);
    frame = DDSURFACEDESC2{};
    frame.dwSize = sizeof frame;
    const bool frameLocked = m_frameSurface->Lock(nullptr, &frame, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) == DD_OK;
    if (frameLocked && back.lpSurface && frame.lpSurface) {
        Step("light");
        auto* dst = static_cast<uint16_t*>(back.lpSurface);
        const auto* src = static_cast<const uint16_t*>(frame.lpSurface);
        // What the present must compare: where the light changed a pixel of the back buffer.
        WrittenArea litChanged(relit.Width(), relit.Height());
        litChanged.Clear();
        if (g_lightBuffer) {
            g_screenLight.ApplyToSurfaceWithin(dst, src, back.lPitch, frame.lPitch, relit, &litChanged);
        } else {
            litChanged.Add(relit);
            // Without light images the frame goes over unlit.
            const int32_t w = std::min<int32_t>({W, int32_t(back.dwWidth), int32_t(frame.dwWidth)});
            const int32_t h = std::min<int32_t>({H, int32_t(back.dwHeight), int32_t(frame.dwHeight)});
            for (const RECT& r : relit.Rects()) {
                const int32_t left = std::max<int32_t>(r.left, 0), right = std::min<int32_t>(r.right, w);
                for (int32_t y = std::max<int32_t>(r.top, 0); y < std::min<int32_t>(r.bottom, h) && left < right; ++y)
                    std::memcpy(
                        reinterpret_cast<uint8_t*>(dst) + ptrdiff_t(y) * back.lPitch + ptrdiff_t(left) * 2,
                        reinterpret_cast<const uint8_t*>(src) + ptrdiff_t(y) * frame.lPitch + ptrdiff_t(left) * 2,
                        size_t(right - left) * 2);
            }
        }
        // The present compares where the light changed something (not the next light: it lights
        // again for its own reasons only).
        for (const RECT& r : litChanged.Rects()) backBuffer->NoteWritten(r, WriteReader::kPresent);
    } else {
        Step("no light");
        m_litBackBuffer = nullptr;
    }
    if (frameLocked) m_frameSurface->Unlock(nullptr);
    backBuffer->Unlock(nullptr);
    if (!(frameLocked && back.lpSurface && frame.lpSurface)) ClearBackBuffer();

    // 8. The unlit layer: labels and speech, the own character's talk.
    {
        ObjectsHold held(objects);
        Step("labels");
        objects.DrawObjects(dx, dy, viewShifted, backBuffer, true, true, animate);
        VRKObject* own = objects.GetOwnObject();
        const int32_t x = objects.HalfRangeX() * 32 - 32, y = objects.HalfRangeY() * 16 - 87;
        own->DrawName(x, y);
        if (own->HasSpeech()) own->DrawSpeech(x, y);
    }

    // 9. The level-up notice.
    if (BannerUp()) {
        Step("notice");
        if (auto notice = g_levelUpNotice.load()) notice(backBuffer, W);
    }

    // 10. The zoom.
    Step("zoom");
    DrawZoomed();
}
