// Input: a 36-byte header, then run code drawn straight into a 64 x 48 target.
//   0  u16 width      2  u16 height     4  i16 offset x    6  i16 offset y
//   8  i32 x          12 i32 y          16 i32 x4 clip rectangle (left, top, right, bottom)
//   32 u8 flags (draw flags; bit 7: use the clip rectangle)
//   33 u8 wrap: bit 0 use a wrap rectangle of (0, 0, 16 x byte 34, 16 x byte 35)
// Every run-coded path must stay inside the code's bytes and the target, whatever the input.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "sprites/CV2Sprite.h"

namespace {
int32_t RleDrawI32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDisplay();
    static DDrawSurface* target = [] {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
        desc.dwWidth = 64;
        desc.dwHeight = 48;
        DDrawSurface* s = nullptr;
        GetDirectXDraw()->CreateSurface(&desc, &s);
        return s;
    }();
    if (!target || size < 36) return 0;
    static uint8_t palette[768];
    for (int i = 0; i < 768; ++i) palette[i] = uint8_t(i * 7);

    V2SpriteRecord record;
    record.kind = kSpriteRunCoded;
    record.width = uint16_t(data[0] | data[1] << 8);
    record.height = uint16_t(data[2] | data[3] << 8);
    record.offsetX = int16_t(data[4] | data[5] << 8);
    record.offsetY = int16_t(data[6] | data[7] << 8);
    record.mirroredOffsetX = record.offsetY;
    record.mirroredOffsetY = record.offsetX;
    const int32_t x = RleDrawI32(data + 8), y = RleDrawI32(data + 12);
    const RECT clip{RleDrawI32(data + 16), RleDrawI32(data + 20), RleDrawI32(data + 24), RleDrawI32(data + 28)};
    const uint8_t flags = data[32];
    const RECT wrap{0, 0, 16 * data[34], 16 * data[35]};
    // The code in a buffer of its own size, so reads past it are caught.
    std::vector<uint8_t> code(data + 36, data + size);
    record.data = code.empty() ? nullptr : code.data();
    record.dataSize = uint32_t(code.size());

    CV2Sprite sprite;
    sprite.AttachRecord(&record, palette);
    SpriteDrawParams params;
    params.target = target;
    params.flags = flags & 0x7F;
    params.outlineColor = 0xF800;
    if (flags & 0x80) params.clipRect = &clip;
    if (data[33] & 1) params.wrapRect = &wrap;
    sprite.DrawEx(x, y, &params, nullptr);
    sprite.DrawRle(x, y, &params);
    sprite.DrawRleMirrored(x, y, &params);
    record.data = nullptr;
    return 0;
}
