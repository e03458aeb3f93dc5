#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "DrawTestSupport.h"
#include "sprites/SpriteSurfaceBlend.h"
#include "sprites/SpriteBlend.h"
#include "sprites/SurfaceSprite.h"

using namespace spriteblend;

namespace {
std::vector<uint16_t> RandomPixels(std::mt19937& rng, size_t n, uint16_t key, int keyPercent) {
    std::vector<uint16_t> v(n);
    for (auto& p : v) p = (int(rng() % 100) < keyPercent) ? key : uint16_t(rng());
    return v;
}
}  // namespace

TEST(BlendRows, VectorFormsMatchScalarOnRandomPixels) {
    std::mt19937 rng(1234);
    const unsigned levels[] = {0, 1, 3, 64, 127, 128, 140, 200, 255, 256, 300};
    for (int width = 0; width <= 37; ++width)
        for (unsigned level : levels)
            for (int keyPercent : {0, 30, 100}) {
                const uint16_t key = uint16_t(rng());
                const auto s = RandomPixels(rng, width, key, keyPercent);
                const auto d = RandomPixels(rng, width, key, 0);
                auto a = d, b = d;
                BlendLevelRowScalar(s.data(), a.data(), width, level, key);
                BlendLevelRowSse2(s.data(), b.data(), width, level, key);
                ASSERT_EQ(a, b) << "width " << width << " level " << level;
            }
    for (int width = 0; width <= 37; ++width) {
        const auto s = RandomPixels(rng, width, 0, 0);
        const auto d = RandomPixels(rng, width, 0, 0);
        std::vector<uint8_t> m(width);
        for (auto& x : m) x = uint8_t(rng());
        if (width > 2) m[0] = 0, m[1] = 255;
        auto a = d, b = d;
        MaskRowScalar(s.data(), a.data(), m.data(), width);
        MaskRowSse2(s.data(), b.data(), m.data(), width);
        ASSERT_EQ(a, b) << "width " << width;
        for (int i = 0; i < width; ++i) ASSERT_EQ(a[i], ModelMaskRow(s[i], d[i], m[i])) << i;
    }
}

TEST(BlendRows, LevelEdgeCases) {
    std::mt19937 rng(5);
    const uint16_t key = 0xF81F;
    for (int width : {1, 2, 7, 8, 9, 16}) {
        auto s = RandomPixels(rng, width, key, 25);
        const auto d = RandomPixels(rng, width, key, 0);
        auto full = d, none = d, over = d;
        BlendLevelRow(s.data(), full.data(), width, 256, key);
        BlendLevelRow(s.data(), none.data(), width, 0, key);
        BlendLevelRow(s.data(), over.data(), width, 300, key);
        for (int i = 0; i < width; ++i) {
            EXPECT_EQ(full[i], s[i] == key ? d[i] : s[i]);
            EXPECT_EQ(none[i], d[i]);
        }
        EXPECT_EQ(over, full);
    }
    // An odd width blends its first pixel alone (exact floor), the rest in biased pairs; a
    // level divisible by 4 gives the same in both.
    const std::vector<uint16_t> s{0xFFFF, 0x1234, 0xFFFF};
    const std::vector<uint16_t> d{0x0000, 0x8410, 0x0000};
    auto out = d;
    BlendLevelRow(s.data(), out.data(), 3, 140, key);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], ModelLevel(s[i], d[i], 140)) << i;
    // A pair whose right pixel is the key changes only its left pixel, and the other way round.
    std::vector<uint16_t> pair{0x07E0, key, key, 0x001F};
    std::vector<uint16_t> under{0x1111, 0x2222, 0x3333, 0x4444};
    BlendLevelRow(pair.data(), under.data(), 4, 256, key);
    EXPECT_EQ(under, (std::vector<uint16_t>{0x07E0, 0x2222, 0x3333, 0x001F}));
}

TEST(BlendRows, NearbyColourLooksOffTheMiddleRowAndColumn) {
    const int W = 9, H = 9;
    std::vector<uint16_t> px(W * H, 1);
    EXPECT_TRUE(HasNearbyColor(px.data(), W, H, W, 1, 4, 0, 2));  // border
    EXPECT_TRUE(HasNearbyColor(px.data(), W, H, W, 4, 7, 0, 2));
    EXPECT_FALSE(HasNearbyColor(px.data(), W, H, W, 4, 4, 0, 2));
    px[4 * W + 6] = 0;  // same row
    px[2 * W + 4] = 0;  // same column
    EXPECT_FALSE(HasNearbyColor(px.data(), W, H, W, 4, 4, 0, 2));
    px[2 * W + 6] = 0;  // two across, two up
    EXPECT_TRUE(HasNearbyColor(px.data(), W, H, W, 4, 4, 0, 2));
}

TEST(BlendRows, OutlineAroundOneOpaquePixel) {
    const uint16_t key = 0xF81F, outline = 0x07E0;
    std::vector<uint16_t> s(25, key), d(25, 0x1111);
    s[12] = 0xABCD;
    CopyWithOutlineRows(Rows{s.data(), 5, d.data(), 5, 5, 5}, key, outline);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool neighbour = std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1 && !(x == 2 && y == 2);
            const uint16_t want = (x == 2 && y == 2) ? 0xABCD : neighbour ? outline : 0x1111;
            EXPECT_EQ(d[y * 5 + x], want) << x << "," << y;
        }
}

TEST(BlendRows, KeepGreenAndMaskExtremes) {
    const std::vector<uint16_t> s{0x1234, 0x1234, 0x1234, 0x1234};
    std::vector<uint16_t> d{0x07E0, 0x07E0, 0x8410, 0x8410};
    const std::vector<uint8_t> m{128, 0, 255, 100};
    BlendMaskKeepGreenRows(Rows{s.data(), 4, d.data(), 4, 4, 1}, m.data(), 4);
    EXPECT_EQ(d[0], 0x07E0);
    EXPECT_EQ(d[1], 0x1234);
    EXPECT_EQ(d[2], 0x8410);
    EXPECT_EQ(d[3], ModelWeightShift(0x1234, 0x8410, 100));
}

class BlendSurfaces : public ::testing::Test {
protected:
    HeadlessDisplay display{64, 48};
};

TEST_F(BlendSurfaces, BlendBltClipsToBothSurfacesAndSkipsTheKey) {
    OwnedSurface src(6, 3), dst(8, 4);
    const auto sp = Background(6, 3, 1), dp = Background(8, 4, 2);
    auto keyed = sp;
    keyed[0] = 0xF81F;
    WritePixels(src, keyed);
    WritePixels(dst, dp);
    RECT all{0, 0, 6, 3};
    EXPECT_EQ(BlendBlt(src, dst, 5, 2, &all, 256, 0xF81F), 0);  // only a 3 x 2 corner fits
    const auto out = ReadPixels(dst);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 5 && y >= 2;
            const uint16_t s = inside ? keyed[(y - 2) * 6 + (x - 5)] : 0;
            EXPECT_EQ(out[y * 8 + x], inside && s != 0xF81F ? s : dp[y * 8 + x]) << x << "," << y;
        }
    EXPECT_EQ(BlendBlt(nullptr, dst, 0, 0, &all, 128, 0), E_FAIL);
}

TEST_F(BlendSurfaces, SurfaceRoutinesIgnoreOtherDepthsAndStayInsideTheDestination) {
    OwnedSurface src(8, 8), dst(4, 4);
    WritePixels(src, Background(8, 8, 3));
    const auto before = Background(4, 4, 4);
    WritePixels(dst, before);
    RECT r{0, 0, 8, 8};
    BlendLevel(src, dst, 0, 0, &r, 256, 0, 32);
    EXPECT_EQ(ReadPixels(dst), before);
    BlendLevel(src, dst, -3, 2, &r, 256, 0xFFFF, 16);  // cut on every side but the top
    const auto out = ReadPixels(dst);
    const auto sp = Background(8, 8, 3);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(out[y * 4 + x], y >= 2 ? sp[(y - 2) * 8 + x + 3] : before[y * 4 + x]);
}

TEST_F(BlendSurfaces, ColourTablesOfTheDisplayObject) {
    IDirectXDraw& d = display.Get();
    FillColourTables(d);
    EXPECT_EQ(d.redTo8Bit[0xF800], 255);
    EXPECT_EQ(d.redTo8Bit[0x0800], 8);  // 2048 x 255 / 63488
    EXPECT_EQ(d.greenTo8Bit[0x07E0], 255);
    EXPECT_EQ(d.blueTo8Bit[0x001F], 255);
    EXPECT_EQ(d.blueTo8Bit[0x0010], 131);
    EXPECT_EQ(d.redFrom8Bit[0x00F8], 0x1F);
    EXPECT_EQ(d.greenFrom8Bit[0x00FC], 0x3F);
    EXPECT_EQ(d.inverseLevel[0], 255);
    EXPECT_EQ(d.inverseLevel[254], 1);
    EXPECT_FLOAT_EQ(d.levelFraction[51], 0.2f);
    for (int c = 0; c < 32; ++c) EXPECT_EQ(d.redTo8Bit[c << 11], kExpand5[c]);
    for (int c = 0; c < 64; ++c) EXPECT_EQ(d.greenTo8Bit[c << 5], kExpand6[c]);
}

TEST(BlendRows, OutlinedMaskBlendMarksWhereTheSpriteBeginsAndEnds) {
    const int w = 10;
    const std::vector<uint8_t> m{255, 255, 255, 255, 100, 0,   100, 255, 255, 255,  // a span closed in its row
                                 255, 255, 255, 255, 255, 255, 255, 0,   0,   0};   // a span still open at the end
    const std::vector<uint16_t> s(2 * w, 0x07E0);
    std::vector<uint16_t> d(2 * w, 0x8410);
    BlendMaskOutlinedRows(Rows{s.data(), w, d.data(), w, w, 2}, m.data(), w, 0xF800);
    EXPECT_EQ(d[2], 0x8410);
    EXPECT_EQ(d[3], 0xF800);  // before the span
    EXPECT_EQ(d[4], ModelWeightShift(0x07E0, 0x8410, 100));
    EXPECT_EQ(d[5], 0x07E0);
    EXPECT_EQ(d[7], 0xF800);  // first background pixel after it
    EXPECT_EQ(d[8], 0x8410);
    EXPECT_EQ(d[w + 6], 0xF800);
    EXPECT_EQ(d[w + 7], 0x07E0);
    EXPECT_EQ(d[w + 9], 0x07E0);  // the last row closes nothing
}
