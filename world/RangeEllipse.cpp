// The range ellipse of the world frame: its points blended into the frame surface.
#include <mutex>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "display/DDraw.h"
#include "world/Tileset.h"

namespace {

uint16_t Blend565(uint16_t colour, uint16_t pixel, uint32_t a) {
    const uint32_t na = 255 - a;
    const uint32_t r = (((colour >> 11) & 31) * a + ((pixel >> 11) & 31) * na) / 255;
    const uint32_t g = (((colour >> 5) & 63) * a + ((pixel >> 5) & 63) * na) / 255;
    const uint32_t b = ((colour & 31) * a + (pixel & 31) * na) / 255;
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

}  // namespace

void BlendRangePoints(uint8_t* pixels, int32_t pitch, int32_t height, const std::vector<RangeEllipsePoint>& points) {
    if (!pixels || pitch <= 0 || height <= 0) return;
    const int64_t end = int64_t(pitch) * height;
    for (const RangeEllipsePoint& p : points) {
        const int64_t offset = int64_t(p.y) * pitch + 2 * int64_t(p.x);
        if (offset < 0 || offset + 2 > end) continue;
        auto* pixel = reinterpret_cast<uint16_t*>(pixels + offset);
        *pixel = Blend565(p.colour, *pixel, p.opacity);
    }
}

void Tileset::DrawRangeEllipse(DDrawSurface* surface, const std::vector<RangeEllipsePoint>& points) {
    if (!surface || !Global::GetInstance().IsLargeView() || !CharacterOptions::Instance().GetRadarRange()) return;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) < 0) return;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        BlendRangePoints(static_cast<uint8_t*>(desc.lpSurface), desc.lPitch, static_cast<int32_t>(desc.dwHeight),
                         points);
    }
    surface->Unlock(nullptr);
}
