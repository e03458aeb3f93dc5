// What the map-view tests share: a headless display whose size the view takes for the test (the
// previous view size comes back afterwards), and a map view sized and given its buffers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Global.h"
#include "display/DDraw.h"
#include "display/IDirectXDraw.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

// One pixel of a surface (0 when it cannot be locked).
inline uint16_t PixelAt(DDrawSurface* s, int x, int y) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    if (s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return 0;
    const uint16_t v = static_cast<const uint16_t*>(d.lpSurface)[size_t(y) * size_t(d.lPitch / 2) + size_t(x)];
    s->Unlock(nullptr);
    return v;
}

class HeadlessView {
public:
    HeadlessView(int width, int height) {
        ok_ = display_.Init(nullptr, width, height) == DD_OK;
        SetDirectXDraw(&display_);
        Global& g = Global::GetInstance();
        savedWidth_ = g.GetViewWidth();
        savedHeight_ = g.GetViewHeight();
        g.SetViewSize(width, height);
    }
    ~HeadlessView() {
        Global::GetInstance().SetViewSize(savedWidth_, savedHeight_);
        SetDirectXDraw(nullptr);
    }
    HeadlessView(const HeadlessView&) = delete;
    HeadlessView& operator=(const HeadlessView&) = delete;
    bool Ok() const { return ok_; }
    IDirectXDraw& Display() { return display_; }

private:
    IDirectXDraw display_;
    bool ok_ = false;
    int savedWidth_ = 0, savedHeight_ = 0;
};

// Tiles of 32 x 16, a view of columns x rows cells (one more tile each), a window of 256 x 256
// cells in a world of 3072 x 3072, with the six layers and the three view buffers.
inline void SizeMapView(Tileset& tiles, int8_t columns, int8_t rows) {
    tiles.SetTileSize(32, 16);
    tiles.SetViewTiles(columns, rows);
    tiles.SetWindowSize(256, 256);
    tiles.SetWorldSize(3072, 3072);
    for (int k = 0; k < Tileset::kLayers; ++k) tiles.Layer(k).Allocate(256 * 256);
    const uint32_t view = uint32_t((columns + 1 + 72) * (rows + 1 + 72));
    tiles.ViewGround().Allocate(view);
    tiles.ViewObjects().Allocate(view);
    tiles.ViewLayerA().Allocate(view);
}

// One world frame as the render thread draws it (DrawFrame with the World lock and then the
// Objects lock held), on the display and view size in place. Answers the frame surface's pixels
// (terrain and objects, before the light) row after row; the frame surface is given back
// afterwards. Without a display nothing is drawn and the answer is empty.
inline std::vector<uint16_t> DrawWorldFrame(Tileset& tiles, VisualObjectList& objects, bool animate = true) {
    tiles.Lock();
    objects.Lock();
    tiles.DrawFrame(false, 0, 0, animate);
    objects.Unlock();
    std::vector<uint16_t> pixels;
    DDrawSurface*& frame = tiles.FrameSurface();
    if (frame) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        if (frame->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) == DD_OK) {
            pixels.reserve(size_t(d.dwWidth) * d.dwHeight);
            for (DWORD y = 0; y < d.dwHeight; ++y) {
                const auto* row = static_cast<const uint16_t*>(d.lpSurface) + size_t(y) * size_t(d.lPitch / 2);
                pixels.insert(pixels.end(), row, row + d.dwWidth);
            }
            frame->Unlock(nullptr);
        }
        frame->Release();
        frame = nullptr;
    }
    tiles.Unlock();
    return pixels;
}
