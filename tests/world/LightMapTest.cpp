// The light map: light values applied to the frame, the ambient fill with the brightness option,
// stamps clipped to the buffer, the 128-bit forms against their scalar twins, light files that are
// missing or short, and the range ellipse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/UserSettings.h"
#include "world/LightMap.h"
#include "world/Tileset.h"

namespace {

uint16_t Light(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

// A view of the given size with a fresh light buffer, and the brightness option; restored after.
class LightFixture : public ::testing::Test {
protected:
    void SetUp() override { SetView(320, 160); }
    void TearDown() override {
        g_screenLight.Release();
        g_boLightsOff = false;
        CharacterOptions::Instance().SetBrightness(5);
        Global::GetInstance().SetViewSize(0, 0);
        for (const auto& f : files) std::filesystem::remove(f);
    }
    void SetView(int w, int h, int brightness = 1) {
        g_screenLight.Release();
        Global::GetInstance().SetViewSize(w, h);
        CharacterOptions::Instance().SetBrightness(static_cast<uint8_t>(brightness));
        holder.Load("no such light.raw", 1, 1);  // allocates the buffer at the view's size
    }
    // A light file in the game folder holding `bytes`.
    std::string WriteLight(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = UserSettings::Instance().GetServerFilePath(name, "");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        files.push_back(path);
        return name;
    }
    uint16_t Lit(uint16_t pixel) {
        const int w = Global::GetInstance().GetViewWidth(), h = Global::GetInstance().GetViewHeight();
        std::vector<uint16_t> src(size_t(w) * h, pixel), dst(size_t(w) * h, 0);
        g_screenLight.ApplyToSurface(dst.data(), src.data(), w * 2, w * 2, 0, 0);
        return dst[size_t(h / 2) * w + w / 2];
    }
    std::vector<std::string> files;
    LightMap holder;  // a loaded light: releasing any light frees the shared buffer
};

TEST_F(LightFixture, AmbientLightOnAWhitePixel) {
    struct Case {
        const char* name;
        int r, g, b, brightness;
        uint16_t lit;
    } cases[] = {
        {"full light: green 63 becomes 62", 31, 31, 31, 1, 0xFFDF},
        {"night colour", 1, 4, 5, 1, static_cast<uint16_t>((1 << 11) | (8 << 5) | 5)},
        {"brightness 11 adds 10, capped", 1, 4, 25, 11, static_cast<uint16_t>((11 << 11) | (28 << 5) | 31)},
        {"no light is black", 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        CharacterOptions::Instance().SetBrightness(static_cast<uint8_t>(c.brightness));
        g_screenLight.FillAmbient(c.r, c.g, c.b);
        EXPECT_EQ(Lit(0xFFFF), c.lit) << c.name;
    }
    // Every entry of the buffer holds the value, two per 32-bit word.
    CharacterOptions::Instance().SetBrightness(1);
    g_screenLight.FillAmbient(3, 2, 1);
    for (int i = 0; i < LightMap::BufferWidth() * LightMap::BufferHeight(); ++i)
        ASSERT_EQ(g_lightBuffer[i], Light(3, 2, 1)) << i;
    CharacterOptions::Instance().SetBrightness(0);
    EXPECT_EQ(LightMap::Brightness(), 1) << "a hand-edited brightness below 1 counts as 1";
    CharacterOptions::Instance().SetBrightness(40);
    EXPECT_EQ(LightMap::Brightness(), 11);
}

TEST_F(LightFixture, LightFilesAddTheBrightnessAndMissingPixelsAreDark) {
    // Two pixels of 2 x 2: (255, 0, 16) and (8, 128, 255); the file lacks the other two.
    const std::string name = WriteLight("test light short.raw", {255, 0, 16, 8, 128, 255, 7});
    for (int brightness : {1, 11}) {
        SetView(320, 160, brightness);
        LightMap l;
        l.Load(name, 2, 2);
        ASSERT_NE(l.Pixels(), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(l.Pixels()) % 16, 0u);
        const int add = brightness - 1;
        EXPECT_EQ(l.Pixels()[0], Light(31, std::min(31, 0 + add), std::min(31, 2 + add))) << brightness;
        EXPECT_EQ(l.Pixels()[1], Light(std::min(31, 1 + add), std::min(31, 16 + add), 31)) << brightness;
        EXPECT_EQ(l.Pixels()[2], 0) << "beyond the file: dark";
        EXPECT_EQ(l.Pixels()[3], 0);
        l.Load("no such light.raw", 3, 1);  // reloading frees the old pixels (ASan checks)
        EXPECT_EQ(l.Width(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(l.Pixels()[i], 0);
        l.Release();
        EXPECT_EQ(g_lightBuffer, nullptr) << "releasing a light frees the shared buffer";
        l.Release();
    }
}

TEST_F(LightFixture, StampsAreClippedAndKeepTheBrighterChannel) {
    SetView(320, 160);  // LW 160, LH 80
    const int lw = LightMap::BufferWidth(), lh = LightMap::BufferHeight();
    ASSERT_EQ(lw, 160);
    ASSERT_EQ(lh, 80);
    // A 20 x 20 red light over a blue ambient.
    const std::string name = WriteLight("test light red.raw", std::vector<uint8_t>(20 * 20 * 3, 0));
    LightMap red;
    red.Load(name, 20, 20);
    for (int i = 0; i < 400; ++i) const_cast<uint16_t*>(red.Pixels())[i] = Light(30, 2, 0);
    const auto fresh = [&] { g_screenLight.FillAmbient(0, 0, 25); };
    const auto at = [&](int x, int y) { return g_lightBuffer[size_t(y) * lw + x]; };

    fresh();
    red.AddAt(-10, -10);
    EXPECT_EQ(at(0, 0), Light(30, 2, 25)) << "each channel the larger, never a sum";
    EXPECT_EQ(at(9, 9), Light(30, 2, 25));
    EXPECT_EQ(at(10, 0), Light(0, 0, 25)) << "only the part inside the buffer";
    EXPECT_EQ(at(0, 10), Light(0, 0, 25));

    for (int x : {lw, lw + 5, -20, -100}) {
        fresh();
        red.AddAt(x, 3);
        for (int i = 0; i < lw * lh; ++i) ASSERT_EQ(g_lightBuffer[i], Light(0, 0, 25)) << "x " << x;
    }
    fresh();
    red.AddAt(lw - 3, lh - 2);
    EXPECT_EQ(at(lw - 1, lh - 1), Light(30, 2, 25));
    EXPECT_EQ(at(lw - 4, lh - 1), Light(0, 0, 25));

    fresh();
    g_boLightsOff = true;
    red.AddAt(5, 5);
    EXPECT_EQ(at(5, 5), Light(0, 0, 25)) << "lights off: the ambient alone";
}

// A frame's light is built only when it differs from the frame before; every change of the
// ambient, the brightness, a stamp or a light image must show in the very frame that has it.
TEST_F(LightFixture, AFramesLightIsRebuiltExactlyWhenItChanged) {
    SetView(320, 160, 3);
    const int w = 320, h = 160, lw = LightMap::BufferWidth(), lh = LightMap::BufferHeight();
    const std::string name = WriteLight("test light cache.raw", std::vector<uint8_t>(20 * 20 * 3, 200));
    LightMap lamp, candle;
    lamp.Load(name, 20, 20);
    candle.Load(name, 20, 20);
    struct Frame {
        const char* name;
        int ambientBlue;
        int brightness;
        bool lightsOff;
        std::vector<std::pair<int, int>> lampAt;  // stamps of the lamp, in order
        bool reloadLamp;                          // the lamp's pixels change before the frame
        bool rebuilt;
    };
    const Frame frames[] = {
        {"first frame", 20, 3, false, {{10, 10}}, false, true},
        {"nothing changed", 20, 3, false, {{10, 10}}, false, false},
        {"the light moved", 20, 3, false, {{40, 10}}, false, true},
        {"a second stamp", 20, 3, false, {{40, 10}, {60, 30}}, false, true},
        {"the same two", 20, 3, false, {{40, 10}, {60, 30}}, false, false},
        {"the same two in the other order", 20, 3, false, {{60, 30}, {40, 10}}, false, false},
        {"a stamp gone", 20, 3, false, {{40, 10}}, false, true},
        {"the one stamp twice", 20, 3, false, {{40, 10}, {40, 10}}, false, false},
        {"the ambient changed", 12, 3, false, {{40, 10}}, false, true},
        {"the brightness changed", 12, 6, false, {{40, 10}}, false, true},
        {"the lights off", 12, 6, true, {{40, 10}}, false, true},
        {"the lights on again", 12, 6, false, {{40, 10}}, false, true},
        {"the light image reloaded", 12, 6, false, {{40, 10}}, true, true},
        {"no light at all", 12, 6, false, {}, false, true},
    };
    std::vector<uint16_t> src(size_t(w) * h), dst(size_t(w) * h), want(size_t(w) * h);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint16_t(0xFFFF - i * 7);
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        CharacterOptions::Instance().SetBrightness(uint8_t(f.brightness));
        g_boLightsOff = f.lightsOff;
        if (f.reloadLamp) {
            std::vector<uint8_t> rgb(20 * 20 * 3, 90);
            lamp.Decode(rgb.data(), rgb.size(), 20, 20);
        }
        const uint64_t builds = LightMap::FrameBuilds();
        LightMap::BeginFrame(0, 4, f.ambientBlue);
        candle.AddAt(-100, -100);  // outside the view: it lights nothing
        for (const auto& [x, y] : f.lampAt) lamp.AddAt(x, y);
        g_screenLight.ApplyToSurface(dst.data(), src.data(), w * 2, w * 2, 0, 0);
        EXPECT_EQ(LightMap::FrameBuilds() - builds, f.rebuilt ? 1u : 0u);

        const int b = f.brightness;
        const auto channel = [b](int c) { return std::clamp(c + b - 1, 0, 31); };
        std::vector<uint16_t> light(size_t(lw) * lh, Light(channel(0), channel(4), channel(f.ambientBlue)));
        if (!f.lightsOff)
            for (const auto& [x, y] : f.lampAt)
                LightMap::StampScalar(light.data(), lw, lh, lamp.Pixels(), 20, 20, x, y);
        LightMap::ApplyScalar(want.data(), w, src.data(), w, light.data(), lw, w, h);
        ASSERT_EQ(dst, want);
    }
}

// The world frame lights again only the parts it names (where the frame was drawn) and where the
// light changed: after each frame the lit picture is the one a whole light would give.
TEST_F(LightFixture, LightingWithinAnAreaAddsWhereTheLightChangedAndMatchesAWholeLight) {
    SetView(320, 160, 3);
    const int w = 320, h = 160, lw = LightMap::BufferWidth(), lh = LightMap::BufferHeight();
    const std::string name = WriteLight("test light within.raw", std::vector<uint8_t>(24 * 24 * 3, 220));
    LightMap lamp;
    lamp.Load(name, 24, 24);
    std::vector<uint16_t> src(size_t(w) * h), dst(size_t(w) * h, 0), want(size_t(w) * h);
    std::mt19937 random(17);
    for (auto& p : src) p = uint16_t(random());
    struct Frame {
        const char* name;
        RECT drawn;                  // where the frame changed (empty: nowhere)
        std::pair<int, int> lampAt;  // in light entries
        bool wholeLightBefore;       // a whole light was applied just before
        bool grows;                  // the area handed in must grow (the light changed)
    };
    const Frame frames[] = {
        {"first frame: all of it", {}, {10, 10}, false, true},
        {"nothing changed", {}, {10, 10}, false, false},
        {"a sprite drawn", {70, 30, 90, 61}, {10, 10}, false, false},
        {"a sprite drawn again the same", {}, {10, 10}, false, false},
        {"the lamp moved", {}, {60, 40}, false, true},
        {"the lamp moved past the edge", {}, {150, 70}, false, true},
        {"after a whole light", {}, {150, 70}, true, true},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        for (int y = f.drawn.top; y < f.drawn.bottom; ++y)
            for (int x = f.drawn.left; x < f.drawn.right; ++x) src[size_t(y) * w + x] ^= 0x5A5A;
        if (f.wholeLightBefore) {
            LightMap::BeginFrame(0, 4, 20);
            lamp.AddAt(f.lampAt.first, f.lampAt.second);
            std::vector<uint16_t> other(dst.size());
            g_screenLight.ApplyToSurface(other.data(), src.data(), w * 2, w * 2, 0, 0);
        }
        LightMap::BeginFrame(0, 4, 20);
        lamp.AddAt(f.lampAt.first, f.lampAt.second);
        WrittenArea area(w, h);
        area.Clear();
        area.Add(f.drawn);
        const bool wasEmpty = area.Empty();
        const std::vector<uint16_t> before = dst;
        WrittenArea changed(w, h);
        changed.Clear();
        g_screenLight.ApplyToSurfaceWithin(dst.data(), src.data(), w * 2, w * 2, area, &changed);
        if (wasEmpty) {
            EXPECT_EQ(!area.Empty(), f.grows);
        }
        // Every pixel the light changed lies where it says it changed something.
        const auto inside = [&changed](int x, int y) {
            for (const RECT& r : changed.Rects())
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
            return false;
        };
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (before[size_t(y) * w + x] != dst[size_t(y) * w + x]) {
                    ++differing;
                    EXPECT_TRUE(inside(x, y)) << x << "," << y;
                }
        if (differing == 0) {
            EXPECT_TRUE(changed.Empty()) << "nothing changed, nothing named";
        }
        // The whole light, by the scalar forms.
        const auto channel = [](int c) { return std::clamp(c + 3 - 1, 0, 31); };
        std::vector<uint16_t> light(size_t(lw) * lh, Light(channel(0), channel(4), channel(20)));
        LightMap::StampScalar(light.data(), lw, lh, lamp.Pixels(), 24, 24, f.lampAt.first, f.lampAt.second);
        LightMap::ApplyScalar(want.data(), w, src.data(), w, light.data(), lw, w, h);
        ASSERT_EQ(dst, want);
    }
}

TEST(LightForms, VectorAndScalarFormsGiveTheSameOutput) {
    std::mt19937 rng(1234);
    const auto fill = [&](std::vector<uint16_t>& v, uint16_t mask) {
        for (uint16_t& x : v) x = static_cast<uint16_t>(rng() & mask);
    };
    // Frame application, widths with and without a tail of fewer than eight (or sixteen) pixels.
    for (int width : {64, 70, 7, 88, 95, 16, 1}) {
        const int height = 6, lw = (width + 1) / 2 + 3, pitch = width + 5;
        std::vector<uint16_t> src(size_t(pitch) * height), light(size_t(lw) * (height / 2));
        fill(src, 0xFFFF);
        fill(light, 0x7FFF);
        std::vector<uint16_t> a(src.size(), 0xABCD), b(src.size(), 0xABCD);
        LightMap::ApplySse2(a.data(), pitch, src.data(), pitch, light.data(), lw, width, height);
        LightMap::ApplyScalar(b.data(), pitch, src.data(), pitch, light.data(), lw, width, height);
        EXPECT_EQ(a, b) << width;
        EXPECT_EQ(a[size_t(width)], 0xABCD) << "the pitch's padding is left alone";
        if (LightMap::HasAvx2()) {
            std::vector<uint16_t> c(src.size(), 0xABCD);
            LightMap::ApplyAvx2(c.data(), pitch, src.data(), pitch, light.data(), lw, width, height);
            EXPECT_EQ(c, b) << "256-bit form, width " << width;
        }
    }
    // Stamps at many places, including partly outside.
    for (int i = 0; i < 200; ++i) {
        const int bw = 48, bh = 20, w = 1 + int(rng() % 30), h = 1 + int(rng() % 12);
        const int x = int(rng() % 80) - 30, y = int(rng() % 40) - 15;
        std::vector<uint16_t> buf(size_t(bw) * bh), img(size_t(w) * h);
        fill(buf, 0x7FFF);
        fill(img, 0x7FFF);
        std::vector<uint16_t> a = buf, b = buf;
        LightMap::StampSse2(a.data(), bw, bh, img.data(), w, h, x, y);
        LightMap::StampScalar(b.data(), bw, bh, img.data(), w, h, x, y);
        ASSERT_EQ(a, b) << w << "x" << h << " at " << x << "," << y;
    }
}

TEST(RangeEllipse, OpaqueOnTheAxisAtTheReferenceViewAndEmptyBelowIt) {
    Global& g = Global::GetInstance();
    int surfaceStandIn = 0;  // only the surface's presence is read
    DDrawSurface* surface = reinterpret_cast<DDrawSurface*>(&surfaceStandIn);
    g.SetViewSize(1568, 800);
    EXPECT_TRUE(Tileset::MakeLightMask(784, 400, 1600, 800, surface, 0xFFFFFF, 64, 20).empty());
    g.SetViewSize(1600, 800);
    EXPECT_TRUE(Tileset::MakeLightMask(800, 400, 1600, 800, nullptr, 0xFFFFFF, 64, 20).empty());
    const std::vector<RangeEllipsePoint> points =
        Tileset::MakeLightMask(800, 400, 1600, 800, surface, 0xFFFFFF, 64, 20);
    ASSERT_FALSE(points.empty());
    const auto find = [&](int x, int y) -> const RangeEllipsePoint* {
        for (const RangeEllipsePoint& p : points)
            if (p.x == x && p.y == y) return &p;
        return nullptr;
    };
    for (auto [x, y] : {std::pair{1600, 400}, std::pair{0, 400}, std::pair{800, 0}, std::pair{800, 800}}) {
        const RangeEllipsePoint* p = find(x, y);
        ASSERT_NE(p, nullptr) << x << "," << y;
        EXPECT_EQ(p->opacity, 64) << x << "," << y;
        EXPECT_EQ(p->colour, 0xFFFF);
    }
    EXPECT_EQ(find(800, 400), nullptr) << "the inside is clear";
    EXPECT_EQ(find(1600 + 21, 400), nullptr) << "band pixels outward along the long axis";
    EXPECT_EQ(find(1600 - 25, 400), nullptr) << "4 + band pixels inward";
    const RangeEllipsePoint* outward = find(1605, 400);  // t = (805 / 800)^2, half-way out
    ASSERT_NE(outward, nullptr);
    EXPECT_EQ(outward->opacity, 31);

    // Recolouring follows the combat mode only while the view is large.
    Tileset tiles;
    std::vector<RangeEllipsePoint> copy(points.begin(), points.begin() + 3);
    tiles.SetLightEntriesColour(copy, 0x0000FF);
    EXPECT_EQ(copy[0].colour, 0xF800);
    g.SetViewSize(1568, 800);
    tiles.SetLightEntriesColour(copy, 0xFFFFFF);
    EXPECT_EQ(copy[0].colour, 0xF800);
    EXPECT_EQ(Tileset::RgbToPixel(0x00FF8040),
              static_cast<uint16_t>((0x40 >> 3) << 11 | (0x80 >> 2) << 5 | (0xFF >> 3)));
    g.SetViewSize(0, 0);
}

}  // namespace
