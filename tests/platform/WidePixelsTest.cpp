#include <gtest/gtest.h>

#include <vector>

#include "platform/WidePixels.h"

using namespace qyx::platform;

namespace {

// Channel widening written as arithmetic: 5 bits times 33 / 4, 6 bits times 65 / 16 (the top bits
// repeated below the value), opaque on top.
uint32_t Reference(uint16_t p, WideLayout layout) {
    const uint32_t r = ((p >> 11) * 33u) / 4u, g = (((p >> 5) & 0x3Fu) * 65u) / 16u, b = ((p & 0x1Fu) * 33u) / 4u;
    return layout == WideLayout::kRedHigh ? 0xFF000000u + r * 0x10000u + g * 0x100u + b
                                          : 0xFF000000u + b * 0x10000u + g * 0x100u + r;
}

}  // namespace

TEST(WidePixels, TheSurfaceFormatsThatTakeWidenedFrames) {
    const struct {
        SDL_PixelFormat format;
        WideLayout layout;
    } cases[] = {
        {SDL_PIXELFORMAT_XRGB8888, WideLayout::kRedHigh}, {SDL_PIXELFORMAT_ARGB8888, WideLayout::kRedHigh},
        {SDL_PIXELFORMAT_XBGR8888, WideLayout::kRedLow},  {SDL_PIXELFORMAT_ABGR8888, WideLayout::kRedLow},
        {SDL_PIXELFORMAT_RGBX8888, WideLayout::kNone},    {SDL_PIXELFORMAT_BGRA8888, WideLayout::kNone},
        {SDL_PIXELFORMAT_RGB565, WideLayout::kNone},      {SDL_PIXELFORMAT_RGB24, WideLayout::kNone},
        {SDL_PIXELFORMAT_XRGB2101010, WideLayout::kNone}, {SDL_PIXELFORMAT_INDEX8, WideLayout::kNone},
        {SDL_PIXELFORMAT_UNKNOWN, WideLayout::kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(WideLayoutOf(c.format), c.layout) << SDL_GetPixelFormatName(c.format);
}

// Every 16-bit value, in rows of odd lengths so that both the wide steps and the single-pixel tail
// of each row are covered.
TEST(WidePixels, EveryRgb565ValueWidensExactly) {
    for (WideLayout layout : {WideLayout::kRedHigh, WideLayout::kRedLow}) {
        for (int32_t width : {65536, 4093, 7, 1}) {
            const int32_t height = 65536 / width + (65536 % width ? 1 : 0);
            std::vector<uint16_t> from(size_t(width) * height, 0);
            for (uint32_t v = 0; v < 65536; ++v) from[v] = static_cast<uint16_t>(v);
            std::vector<uint32_t> to(size_t(width) * height, 0);
            WidenRects({{0, 0, width, height}}, from.data(), width * 2, to.data(), width * 4, layout);
            int wrong = 0;
            for (uint32_t v = 0; v < 65536; ++v) {
                if (to[v] == Reference(static_cast<uint16_t>(v), layout)) continue;
                if (++wrong <= 5)
                    ADD_FAILURE() << "width " << width << std::hex << ": 0x" << v << " became 0x" << to[v] << ", not 0x"
                                  << Reference(static_cast<uint16_t>(v), layout);
            }
            EXPECT_EQ(wrong, 0) << "width " << width;
        }
    }
    // The ends of each channel.
    std::vector<uint16_t> ends = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F};
    std::vector<uint32_t> out(ends.size());
    WidenRects({{0, 0, 5, 1}}, ends.data(), 10, out.data(), 20, WideLayout::kRedHigh);
    EXPECT_EQ(out, (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
    WidenRects({{0, 0, 5, 1}}, ends.data(), 10, out.data(), 20, WideLayout::kRedLow);
    EXPECT_EQ(out, (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000}));
}

// Only the rectangles are written; padded pitches on both sides are honoured.
TEST(WidePixels, OnlyTheRectanglesAreWritten) {
    constexpr int32_t kH = 12, kFromPitch = 48 * 2, kToPitch = 44 * 4;  // 40 pixels wide
    constexpr uint32_t kSentinel = 0x5A5A5A5A;
    std::vector<uint16_t> from(size_t(kFromPitch / 2) * kH);
    for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint16_t>(i * 2654435761u);
    std::vector<uint32_t> to(size_t(kToPitch / 4) * kH, kSentinel);
    const std::vector<ChangedRect> rects = {{0, 0, 3, 2}, {5, 4, 35, 5}, {37, 11, 3, 1}, {10, 0, 1, 12}, {2, 9, 17, 2}};
    // The RGB565 pixels kept beside (the yardstick of the next frame), with a pitch of their own.
    constexpr int32_t kKeepPitch = 42 * 2;
    constexpr uint16_t kKeepSentinel = 0xA5A5;
    std::vector<uint16_t> keep(size_t(kKeepPitch / 2) * kH, kKeepSentinel);
    WidenRects(rects, from.data(), kFromPitch, to.data(), kToPitch, WideLayout::kRedHigh, keep.data(), kKeepPitch);
    auto inside = [&](int32_t x, int32_t y) {
        for (const ChangedRect& r : rects)
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
        return false;
    };
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kToPitch / 4; ++x) {
            const uint16_t source = from[size_t(y) * (kFromPitch / 2) + x];
            const uint32_t got = to[size_t(y) * (kToPitch / 4) + x];
            ASSERT_EQ(got, inside(x, y) ? Reference(source, WideLayout::kRedHigh) : kSentinel)
                << "at " << x << "," << y;
            if (x < kKeepPitch / 2) {
                ASSERT_EQ(keep[size_t(y) * (kKeepPitch / 2) + x], inside(x, y) ? source : kKeepSentinel)
                    << "kept at " << x << "," << y;
            }
        }
    }
    // Nothing to widen for a format that is not one of ours.
    std::vector<uint32_t> untouched(size_t(kToPitch / 4) * kH, kSentinel);
    WidenRects(rects, from.data(), kFromPitch, untouched.data(), kToPitch, WideLayout::kNone);
    EXPECT_EQ(untouched, std::vector<uint32_t>(untouched.size(), kSentinel));
}
