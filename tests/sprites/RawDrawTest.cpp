#include <gtest/gtest.h>

#include <vector>

#include "DrawTestSupport.h"
#include "core/Global.h"
#include "sprites/CV2Sprite.h"

namespace {
constexpr int SW = 8, SH = 4;    // sprite
constexpr int TW = 16, TH = 10;  // target
constexpr int PX = 4, PY = 3;    // where the sprite lands
const uint8_t kMaskValues[8] = {0, 255, 100, 200, 30, 180, 60, 128};

std::vector<uint8_t> SpriteImage() {
    std::vector<uint8_t> img(SW * SH);
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x) img[y * SW + x] = uint8_t(x * 4 + y + 1);
    for (int y = 0; y < SH; ++y) img[y * SW] = 255;  // the first column is transparent
    img[2 * SW + 5] = 255;
    return img;
}
std::vector<uint8_t> MaskImage() {
    std::vector<uint8_t> m(SW * SH);
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x) m[y * SW + x] = kMaskValues[(x + y) % 8];
    return m;
}

struct DrawCase {
    uint16_t type;
    bool mirrored;
    bool mask;
};

class RawDraw : public ::testing::Test {
protected:
    void SetUp() override {
        palette = TestPalette();
        image = SpriteImage();
        ASSERT_EQ(sprite.LoadSpriteData(image.data(), palette.data(), SW, SH, 1), DD_OK);
        key = PaletteColour(palette, 255);
        bg = Background(TW, TH);
    }
    uint16_t Src(int x, int y) const { return PaletteColour(palette, image[y * SW + x]); }

    // The expected target for one case, built pixel by pixel from the effect's definition.
    std::vector<uint16_t> Expected(const DrawCase& c) const {
        std::vector<uint16_t> out = bg;
        const auto mask = MaskImage();
        for (int r = 0; r < SH; ++r)
            for (int col = 0; col < SW; ++col) {
                const int sc = c.mirrored ? SW - 1 - col : col;
                const uint16_t s = Src(sc, r);
                const bool isKey = s == key;
                uint16_t& t = out[(PY + r) * TW + PX + col];
                const uint16_t d = t;
                const int shownMask = mask[r * SW + sc];
                const uint16_t plain = isKey ? d : s;
                uint16_t v = plain;
                switch (c.type) {
                    case 0: v = s; break;
                    case 4: v = c.mirrored ? plain : (isKey ? d : ModelMax(s, d)); break;
                    case 5: v = isKey ? d : ModelMax(s, d); break;
                    case 6: v = isKey ? d : ModelGlow(s, d); break;
                    case 7: v = c.mirrored ? plain : (isKey ? d : ModelGlow(s, d)); break;
                    case 8: v = c.mirrored ? plain : (isKey ? 0 : d); break;
                    case 9: v = !c.mask ? plain : (isKey ? d : ModelLevel(s, d, shownMask)); break;
                    case 11: v = isKey ? d : ModelWeight(s, d, c.mask ? mask[r * SW + col] : 128); break;
                    case 12: v = c.mask ? ModelMaskRow(s, d, shownMask) : d; break;
                    case 13: v = c.mirrored ? d : plain; break;
                    case 14:
                        if (!c.mask || shownMask == 255)
                            v = d;
                        else if (shownMask == 0)
                            v = s;
                        else
                            v = d == 0x07E0 ? d : ModelWeightShift(s, d, shownMask);
                        break;
                    default: break;
                }
                t = v;
            }
        return out;
    }

    std::vector<uint16_t> Draw(const DrawCase& c, const RECT* clip = nullptr, uint32_t extraFlags = 0) {
        OwnedSurface target(TW, TH);
        WritePixels(target, bg);
        sprite.SetType(c.type);
        MaskSprite m(SW, SH, MaskImage());
        SpriteDrawParams p;
        p.target = target;
        p.clipRect = clip;
        p.flags = (c.mirrored ? uint32_t{DrawMirrored} : 0u) | extraFlags;
        EXPECT_EQ(sprite.DrawEx(PX, PY, &p, c.mask ? &m.sprite : nullptr), 0);
        return ReadPixels(target);
    }

    HeadlessDisplay display{64, 48};
    std::vector<uint8_t> palette, image;
    std::vector<uint16_t> bg;
    uint16_t key = 0;
    CV2Sprite sprite;
};

std::string Name(const DrawCase& c) {
    return "type " + std::to_string(c.type) + (c.mirrored ? " mirrored" : "") + (c.mask ? " with mask" : "");
}
}  // namespace

TEST_F(RawDraw, EveryDrawTypeMirroredOrNotWithOrWithoutMask) {
    for (uint16_t type = 0; type <= 15; ++type)
        for (bool mirrored : {false, true})
            for (bool mask : {false, true}) {
                const DrawCase c{type, mirrored, mask};
                EXPECT_EQ(Draw(c), Expected(c)) << Name(c);
            }
}

TEST_F(RawDraw, ClippingCutsEveryTypeToTheRectangleAndTheTarget) {
    const RECT clips[] = {{6, 4, 10, 6}, {0, 0, 5, 4}, {9, 5, 40, 40}, {-20, -20, 7, 100}, {-5, 4, 200, 5}};
    for (const RECT& clip : clips)
        for (uint16_t type = 0; type <= 15; ++type)
            for (bool mirrored : {false, true}) {
                const DrawCase c{type, mirrored, true};
                const auto full = Expected(c);
                auto want = bg;
                for (int y = std::max<int>(0, clip.top); y < std::min<int>(TH, clip.bottom); ++y)
                    for (int x = std::max<int>(0, clip.left); x < std::min<int>(TW, clip.right); ++x)
                        want[y * TW + x] = full[y * TW + x];
                EXPECT_EQ(Draw(c, &clip), want) << Name(c) << " clip " << clip.left << "," << clip.top;
            }
}

TEST_F(RawDraw, OutsideTheClipNothingIsDrawn) {
    const RECT clips[] = {{0, 0, 3, 10}, {0, 0, 16, 2}, {13, 0, 16, 10}, {0, 8, 16, 10}, {12, 3, 20, 7}};
    for (const RECT& clip : clips)
        for (uint16_t type : {0, 1, 6, 8, 12}) EXPECT_EQ(Draw({type, false, true}, &clip), bg) << type;
}

TEST_F(RawDraw, PlainWorldDrawingSkipsTheOptionalGlow) {
    g_boPlainSpriteDraw = 1;
    const auto plain = Draw({7, false, false});
    g_boPlainSpriteDraw = 0;
    auto want = bg;
    for (int r = 0; r < SH; ++r)
        for (int c = 0; c < SW; ++c)
            if (Src(c, r) != key) want[(PY + r) * TW + PX + c] = Src(c, r);
    EXPECT_EQ(plain, want);
    EXPECT_EQ(Draw({7, false, false}), Expected({7, false, false}));
}

TEST_F(RawDraw, OffsetsFollowMirroringUnlessRawPositionIsSet) {
    V2SpriteRecord* r = sprite.GetRecord();
    r->offsetX = 2;
    r->mirroredOffsetX = -3;
    OwnedSurface target(TW, TH);
    auto firstOpaqueColumn = [&](uint32_t flags) {
        WritePixels(target, std::vector<uint16_t>(TW * TH, 0));
        SpriteDrawParams p;
        p.target = target;
        p.flags = flags;
        sprite.DrawEx(PX, PY, &p, nullptr);
        const auto px = ReadPixels(target);
        for (int x = 0; x < TW; ++x)
            if (px[PY * TW + x] != 0) return x;
        return -1;
    };
    EXPECT_EQ(firstOpaqueColumn(0), PX + 2 + 1);         // column 0 is transparent
    EXPECT_EQ(firstOpaqueColumn(DrawMirrored), PX - 3);  // mirrored: the last column comes first
    EXPECT_EQ(firstOpaqueColumn(DrawMirrored | DrawRawPosition), PX + 2);
}

TEST_F(RawDraw, OutlineTranslucentStretchedAndLevel) {
    // Outline: opaque pixels inside the rectangle copied, border pixels next to sprite pixels become
    // the outline colour.
    {
        OwnedSurface target(TW, TH);
        WritePixels(target, bg);
        SpriteDrawParams p;
        p.target = target;
        p.flags = DrawOutline;
        p.outlineColor = 0x12345;
        sprite.SetType(1);
        EXPECT_EQ(sprite.DrawEx(PX, PY, &p, nullptr), 0);
        const auto px = ReadPixels(target);
        EXPECT_EQ(px[PY * TW + PX + 3], 0x2345);           // top border row
        EXPECT_EQ(px[(PY + 1) * TW + PX + 3], Src(3, 1));  // inside
        EXPECT_EQ(px[(PY + 2) * TW + PX + 5], 0x2345);     // transparent next to opaque
        EXPECT_EQ(px[(PY + 1) * TW + PX + 0], 0x2345);     // left border
    }
    // Translucent: level 140 over the target, whatever the type; white is the key of type 0.
    for (uint16_t type : {0, 1, 6}) {
        const auto got = Draw({type, false, false}, nullptr, DrawTranslucent);
        auto want = bg;
        for (int r = 0; r < SH; ++r)
            for (int c = 0; c < SW; ++c) {
                const uint16_t s = Src(c, r);
                const uint16_t k = type == 0 ? 0xFFFF : key;
                uint16_t& t = want[(PY + r) * TW + PX + c];
                if (s != k) t = ModelLevel(s, t, 140);
            }
        EXPECT_EQ(got, want) << type;
    }
    // Stretched wins over translucent and covers the whole target; mirrored ignores both.
    {
        const auto got = Draw({0, false, false}, nullptr, DrawStretched | DrawTranslucent);
        EXPECT_EQ(got[0], Src(0, 0));
        EXPECT_EQ(got[TW * TH - 1], Src(SW - 1, SH - 1));
        EXPECT_EQ(Draw({1, true, false}, nullptr, DrawStretched | DrawTranslucent), Expected({1, true, false}));
    }
    // Level blend of type 3 through DrawRawEx.
    {
        OwnedSurface target(TW, TH);
        WritePixels(target, bg);
        sprite.SetType(3);
        SpriteDrawParams p;
        p.target = target;
        EXPECT_EQ(sprite.DrawRawEx(PX, PY, &p, 1, 64), 0);
        auto want = bg;
        for (int r = 0; r < SH; ++r)
            for (int c = 0; c < SW; ++c)
                if (Src(c, r) != key) {
                    uint16_t& t = want[(PY + r) * TW + PX + c];
                    t = ModelLevel(Src(c, r), t, 64);
                }
        EXPECT_EQ(ReadPixels(target), want);
    }
}

TEST_F(RawDraw, WrapPiecesAtTheWorldEdge) {
    std::vector<uint8_t> wide(20 * 4);
    for (int i = 0; i < 80; ++i) wide[i] = uint8_t(i % 20 + 1);
    CV2Sprite s;
    ASSERT_EQ(s.LoadSpriteData(wide.data(), palette.data(), 20, 4, 1), DD_OK);
    const RECT wrap{0, 0, 100, 100};
    OwnedSurface target(100, 100);
    auto drawAt = [&](int x, int y) {
        WritePixels(target, std::vector<uint16_t>(100 * 100, 0));
        SpriteDrawParams p;
        p.target = target;
        p.wrapRect = &wrap;
        EXPECT_EQ(s.DrawEx(x, y, &p, nullptr), 0);
        return ReadPixels(target);
    };
    for (int x : {90, 190, -10}) {
        const auto px = drawAt(x, 10);
        for (int c = 0; c < 100; ++c) {
            const int col = ((c - x) % 100 + 100) % 100;
            const uint16_t want = col < 20 ? PaletteColour(palette, col + 1) : 0;
            ASSERT_EQ(px[10 * 100 + c], want) << "x " << x << " column " << c;
        }
    }
    // Across a corner: four parts.
    const auto px = drawAt(90, 98);
    EXPECT_EQ(px[98 * 100 + 95], PaletteColour(palette, 6));
    EXPECT_EQ(px[99 * 100 + 5], PaletteColour(palette, 16));
    EXPECT_EQ(px[0 * 100 + 95], PaletteColour(palette, 6));
    EXPECT_EQ(px[1 * 100 + 9], PaletteColour(palette, 20));
    EXPECT_EQ(px[2 * 100 + 9], 0);
    // A wrap rectangle without a positive size is refused.
    const RECT bad{0, 0, 0, 100};
    SpriteDrawParams p;
    p.target = target;
    p.wrapRect = &bad;
    EXPECT_EQ(s.DrawEx(10, 10, &p, nullptr), E_INVALIDARG);
}

TEST_F(RawDraw, DefaultBlockClipsToTheViewInWholeCells) {
    Global::GetInstance().SetViewSize(40, 20);  // 32 x 16 in whole cells
    IDirectXDraw* d = GetDirectXDraw();
    DDrawSurface* back = d->GetBackBuffer();
    ASSERT_NE(back, nullptr);
    WritePixels(back, std::vector<uint16_t>(size_t(back->GetWidth()) * back->GetHeight(), 0));
    sprite.SetType(0);
    EXPECT_EQ(sprite.DrawEx(28, 14, nullptr, nullptr), 0);
    const auto px = ReadPixels(back);
    const int bw = back->GetWidth();
    EXPECT_EQ(px[14 * bw + 31], Src(3, 0));
    EXPECT_EQ(px[14 * bw + 32], 0);
    EXPECT_EQ(px[15 * bw + 28], Src(0, 1));
    EXPECT_EQ(px[16 * bw + 28], 0);
}
