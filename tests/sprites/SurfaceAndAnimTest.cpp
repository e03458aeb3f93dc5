// Surface sprites and animated sprites.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DrawTestSupport.h"
#include "core/CharacterOptions.h"
#include "core/TickTimer.h"
#include "sprites/AnimV2Sprite.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SurfaceSprite.h"
#include "tools/SpriteWriter.h"

using spritewriter::PaletteSpec;
using spritewriter::SpriteSpec;

namespace {
SpriteSpec Solid(const std::string& name, uint8_t index, uint16_t w = 4, uint16_t h = 2) {
    SpriteSpec s;
    s.name = name;
    s.kind = 1;
    s.width = w;
    s.height = h;
    s.type = 1;
    s.transparentIndex = 0;
    s.image.assign(size_t(w) * h, index);
    s.image[0] = 0;  // one transparent pixel
    return s;
}
}  // namespace

class SpriteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        PaletteSpec p;
        p.name = "Bright1";
        const auto t = TestPalette();
        std::copy(t.begin(), t.end(), p.colours);
        ASSERT_TRUE(spritewriter::WritePaletteFile(dir.Path(), 0, {p}, settings));
        palettes = std::make_unique<CV2PalManager>(dir.Path());
        db.SetFolder(dir.Path());
        db.SetPaletteManager(palettes.get());
        SpriteSpec big = Solid("Big", 9, 200, 3);  // wider than 180: stored deflated
        ASSERT_TRUE(spritewriter::WriteSpriteSet(
            dir.Path(), 0,
            {Solid("Black Tile", 1), Solid("f0", 10), Solid("f1", 11), Solid("f2", 12), Solid("m0", 20), big},
            settings));
        SetActiveSpriteDatabase(&db);
        SetActiveSpritePalettes(palettes.get());
    }
    void TearDown() override {
        SetActiveSpriteDatabase(nullptr);
        SetActiveSpritePalettes(nullptr);
        CharacterOptions::Instance().Set(CharacterOptions::Id::o32Fps, 1);
        CharacterOptions::Instance().Set(CharacterOptions::Id::o64Fps, 0);
        TickTimer::Instance().SetRate(TickTimer::kBaseRate);
    }
    uint16_t Colour(int i) const { return PaletteColour(TestPalette(), i); }

    TempFolder dir;
    HeadlessDisplay display{64, 48};
    SpriteFileSettings settings;
    std::unique_ptr<CV2PalManager> palettes;
    CV2Database db;
};

TEST_F(SpriteFiles, SurfaceSpriteCreateLoadAndDraw) {
    SurfaceSprite blank;
    blank.Create(5, 3, 1, 0xF81F, 0, 0, 0, 0);
    ASSERT_NE(blank.GetSurface(), nullptr);
    EXPECT_EQ(ReadPixels(blank.GetSurface()), std::vector<uint16_t>(15, 0xF81F));

    SurfaceSprite s;
    s.LoadFromDatabase("f1");
    ASSERT_EQ(s.GetWidth(), 4);
    EXPECT_EQ(s.GetColorKey(), Colour(0));
    OwnedSurface target(8, 4);
    WritePixels(target, std::vector<uint16_t>(32, 0));
    EXPECT_EQ(s.Draw(2, 1, nullptr, nullptr, target), 0);
    auto px = ReadPixels(target);
    EXPECT_EQ(px[1 * 8 + 2], 0);  // the transparent pixel
    EXPECT_EQ(px[1 * 8 + 3], Colour(11));
    EXPECT_EQ(px[2 * 8 + 5], Colour(11));
    s.LoadFromDatabase("missing");  // changes nothing
    EXPECT_EQ(s.GetWidth(), 4);

    SurfaceSprite big;
    big.LoadFromDatabase("Big");
    ASSERT_EQ(big.GetWidth(), 200);
    const uint16_t* p = big.Lock();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[big.GetPitch() * 2 + 199], Colour(9));
    big.Unlock();

    // A destination starting exactly at the clip's right edge draws nothing; wholly right neither.
    const RECT clip{0, 0, 4, 4};
    WritePixels(target, std::vector<uint16_t>(32, 0));
    s.Draw(4, 0, &clip, nullptr, target);
    s.Draw(6, 0, &clip, nullptr, target);
    EXPECT_EQ(ReadPixels(target), std::vector<uint16_t>(32, 0));
    EXPECT_TRUE(EqualsIgnoreCase("Black Tile", "BLACK TILE"));
    EXPECT_FALSE(EqualsIgnoreCase("Black Tile", "Black Tiles"));
}

TEST_F(SpriteFiles, SurfaceSpriteWrapsAroundTheWorldEdge) {
    SurfaceSprite s;
    s.Create(64, 2, 0, 0, 0, 0, 0, 0);
    uint16_t* p = s.Lock();
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 64; ++x) p[y * s.GetPitch() + x] = uint16_t(x + 1);
    s.Unlock();
    const RECT wrap{0, 0, 3072, 2048};
    OwnedSurface world(3072, 2);
    for (int x : {3050, -10}) {
        WritePixels(world, std::vector<uint16_t>(3072 * 2, 0));
        EXPECT_EQ(s.Draw(x, 0, nullptr, &wrap, world), 0);
        const auto px = ReadPixels(world);
        for (int c = 0; c < 3072; ++c) {
            const int col = ((c - x) % 3072 + 3072) % 3072;
            ASSERT_EQ(px[c], col < 64 ? col + 1 : 0) << x << " at " << c;
        }
    }
    const RECT bad{0, 0, 3072, -1};
    EXPECT_EQ(s.Draw(0, 0, nullptr, &bad, world), E_INVALIDARG);
}

TEST_F(SpriteFiles, TranslucentSurfaceSpritesFollowTheOption) {
    CharacterOptions& options = CharacterOptions::Instance();
    const uint8_t saved = options.Get(CharacterOptions::Id::oObjectTransparency);
    SurfaceSprite narrow, wide;
    narrow.Create(1, 2, 0, 0, 0, 0, 0, 0);
    wide.Create(4, 1, 1, 0xF81F, 0, 0, 0, 0);
    narrow.translucent = wide.translucent = 1;
    uint16_t* p = wide.Lock();
    p[0] = 0xFFFF, p[1] = 0xF81F, p[2] = 0x0000, p[3] = 0xFFFF;
    wide.Unlock();
    OwnedSurface target(4, 2);
    const std::vector<uint16_t> grey(8, 0x8410);

    options.Set(CharacterOptions::Id::oObjectTransparency, 1);
    WritePixels(target, grey);
    narrow.Draw(0, 0, nullptr, nullptr, target);
    EXPECT_EQ(ReadPixels(target), grey);
    wide.Draw(0, 0, nullptr, nullptr, target);
    auto px = ReadPixels(target);
    EXPECT_EQ(px[0], ModelLevel(0xFFFF, 0x8410, 128));
    EXPECT_EQ(px[1], 0x8410);
    EXPECT_EQ(px[2], ModelLevel(0x0000, 0x8410, 128));

    options.Set(CharacterOptions::Id::oObjectTransparency, 0);
    WritePixels(target, grey);
    narrow.Draw(0, 0, nullptr, nullptr, target);
    EXPECT_EQ(ReadPixels(target)[0], 0);
    options.Set(CharacterOptions::Id::oObjectTransparency, saved);
}

namespace {
// The colour of frame n's opaque pixels.
int FrameShown(DDrawSurface* target) {
    const auto px = ReadPixels(target);
    return px[1];
}
}  // namespace

TEST_F(SpriteFiles, AnimatedSpriteFrameSequences) {
    CharacterOptions& options = CharacterOptions::Instance();
    OwnedSurface target(8, 4);
    auto sequence = [&](AnimV2Sprite& a, int calls, bool ex) {
        std::vector<int> shown;
        for (int i = 0; i < calls; ++i) {
            WritePixels(target, std::vector<uint16_t>(32, 0));
            SpriteDrawParams p;
            p.target = target;
            if (ex)
                a.DrawEx(0, 0, &p, nullptr);
            else
                a.Draw(0, 0, nullptr, nullptr, target, 0, 0, nullptr);
            const uint16_t c = uint16_t(FrameShown(target));
            shown.push_back(c == Colour(10) ? 0 : c == Colour(11) ? 1 : c == Colour(12) ? 2 : -1);
        }
        return shown;
    };
    AnimV2Sprite a;
    a.SetFirstFrame("f0", "m0");
    a.AddFrame("f1", nullptr);
    a.AddFrame("f2", "m0");
    EXPECT_EQ(a.GetFrameCount(), 3u);

    options.Set(CharacterOptions::Id::o32Fps, 0);
    options.Set(CharacterOptions::Id::o64Fps, 0);
    EXPECT_EQ(sequence(a, 6, true), (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(sequence(a, 4, false), (std::vector<int>{0, 1, 2, 0}));

    // Rate factor 2: each frame for two DrawEx calls.
    AnimV2Sprite b;
    b.SetFirstFrame("f0", nullptr);
    b.AddFrame("f1", nullptr);
    b.AddFrame("f2", nullptr);
    options.Set(CharacterOptions::Id::o32Fps, 1);
    TickTimer::Instance().SetRate(32);
    ASSERT_EQ(TickTimer::Instance().GetRateFactor(), 2);
    EXPECT_EQ(sequence(b, 7, true), (std::vector<int>{0, 0, 1, 1, 2, 2, 0}));
    TickTimer::Instance().SetRate(16);
    ASSERT_EQ(TickTimer::Instance().GetRateFactor(), 1);
    EXPECT_EQ(sequence(b, 3, true), (std::vector<int>{0, 1, 2}));

    // Stop freezes the frame reached; Rewind goes back to frame 0 and stays.
    options.Set(CharacterOptions::Id::o32Fps, 0);
    AnimV2Sprite c;
    c.SetFirstFrame("f0", nullptr);
    c.AddFrame("f1", nullptr);
    c.AddFrame("f2", nullptr);
    sequence(c, 2, true);
    c.Stop();
    EXPECT_EQ(sequence(c, 3, true), (std::vector<int>{2, 2, 2}));
    c.Rewind();
    EXPECT_EQ(sequence(c, 3, true), (std::vector<int>{0, 1, 1}));  // frame 0 still moves on once
    c.Start();
    EXPECT_EQ(sequence(c, 2, true), (std::vector<int>{1, 2}));

    AnimV2Sprite lone;
    lone.SetFirstFrame("f0", nullptr);
    EXPECT_EQ(sequence(lone, 3, true), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(sequence(lone, 2, false), (std::vector<int>{0, 0}));
}
