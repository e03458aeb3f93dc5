// The run-coded drawer walks a run list built once per sprite, or draws a whole visible sprite
// from an image of it, with copies in SSE2, AVX2 or AVX-512.
// Every form must give exactly the pixels of the plain walk straight over the run code, on random
// sprites: pixel and shadow runs, other kinds, every control byte, truncated code, odd target
// widths (the shadow checkerboard follows the pixel's address), clipping, mirroring and outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "DrawTestSupport.h"
#include "display/WideBlits.h"

namespace {

// The drawer written plainly: one pixel at a time straight from the run code.
void ReferenceDraw(const std::vector<uint8_t>& code, int W, int H, const std::vector<uint8_t>& palette,
                   std::vector<uint16_t>& px, int tw, int th, int sx, int sy, const RECT* clipRect, uint32_t flags,
                   bool plainDraw) {
    const bool mirrored = flags & DrawMirrored;
    RECT clip{0, 0, tw, th};
    if (clipRect) {
        const RECT& c = *clipRect;
        if (!mirrored) {
            if (sx > c.right || sy > c.bottom || sx + W < c.left || sy + H < c.top) return;
        } else {
            if (sx > c.right || sy > c.bottom || sx + W <= c.left || sy + H < c.top) return;
        }
        clip = RECT{std::max(clip.left, c.left), std::max(clip.top, c.top), std::min(clip.right, c.right),
                    std::min(clip.bottom, c.bottom)};
    }
    if (clip.left >= clip.right || clip.top >= clip.bottom) return;
    int colLo, colHi;
    if (!mirrored) {
        colLo = std::max(0, int(clip.left) - sx);
        colHi = std::min(W, int(clip.right) - sx);
    } else {
        colLo = std::max(0, sx + W - int(clip.right));
        colHi = std::min(W, sx + W - int(clip.left));
    }
    if (colLo >= colHi || sy >= clip.bottom || sy + H <= clip.top) return;
    const bool outlineOnly = flags & DrawOutlineOnly, outline = flags & DrawOutline;
    const uint16_t outlineColour = 0x1234;
    const bool shadows = !mirrored && !outlineOnly && !plainDraw;
    const size_t length = code.size();
    size_t pos = 0;
    int row = 0;
    while (row < H && pos < length) {
        const int ty = sy + row;
        if (ty >= clip.bottom || length - pos < 5) break;
        const int start = int(int16_t(uint16_t(code[pos] | code[pos + 1] << 8)));
        const int n = 4 * code[pos + 2] + code[pos + 3];
        const uint8_t kind = code[pos + 4];
        pos += 5;
        const size_t pixelsAt = pos;
        if (kind == 0) {
            if (length - pos < size_t(n)) break;
            pos += size_t(n);
        }
        if (ty >= clip.top && start >= 0 && (kind == 0 || kind == 1)) {
            const int lo = std::max(start, colLo), hi = std::min(start + n, colHi);
            if (lo < hi) {
                const bool cutRight = start + n > colHi, cutLeft = start < colLo;
                const int count = hi - lo;
                uint16_t* rowPtr = &px[size_t(ty) * tw];
                if (!mirrored) {
                    const int x0 = sx + lo;
                    if (kind == 1) {
                        if (shadows) {
                            // Every second pixel: on even rows those on a 4-byte boundary of the
                            // target, on odd rows the others; a lone pixel always.
                            for (int i = 0; i < count; ++i) {
                                const bool aligned = ((size_t(ty) * tw + x0 + i) & 1) == 0;
                                if (count == 1 || aligned != ((ty & 1) != 0)) rowPtr[x0 + i] = 0;
                            }
                        }
                    } else {
                        if (!outlineOnly)
                            for (int i = 0; i < count; ++i)
                                rowPtr[x0 + i] = PaletteColour(palette, code[pixelsAt + (lo - start) + i]);
                        if (outline) {
                            if (!cutRight) rowPtr[x0] = outlineColour;
                            rowPtr[x0 + count - 1] = outlineColour;
                        }
                    }
                } else if (kind == 0) {
                    const int x0 = sx + W - 1 - lo;
                    if (!outlineOnly)
                        for (int i = 0; i < count; ++i)
                            rowPtr[x0 - i] = PaletteColour(palette, code[pixelsAt + (lo - start) + i]);
                    if (outline) {
                        if (!cutRight) rowPtr[x0] = outlineColour;
                        if (!cutLeft) rowPtr[x0 - (count - 1)] = outlineColour;
                    }
                }
            }
        }
        if (pos >= length) break;
        const uint8_t control = code[pos];
        if (control == 0) break;
        if (control == 1) {
            ++pos;
        } else if (control == 2) {
            ++pos;
            ++row;
        }
    }
}

// Random run code: rows of runs of every length class, some shadows and other kinds, control
// bytes 1, 2 and (rarely) larger ones, runs over runs, sometimes cut short.
std::vector<uint8_t> RandomCode(std::mt19937& rng, int W, int H) {
    std::vector<uint8_t> code;
    for (int row = 0; row < H; ++row) {
        int x = int(rng() % 4);
        const int runs = 1 + int(rng() % 5);
        for (int r = 0; r < runs; ++r) {
            const int lengthClass = int(rng() % 4);
            const int n = lengthClass == 0   ? 1 + int(rng() % 3)
                          : lengthClass == 1 ? 4 + int(rng() % 12)
                          : lengthClass == 2 ? 16 + int(rng() % 40)
                                             : int(rng() % 90);
            const int roll = int(rng() % 20);
            const uint8_t kind = roll < 14 ? 0 : roll < 19 ? 1 : uint8_t(2 + rng() % 5);
            // Now and then a run left of the column limit or over the previous run.
            const int roll2 = int(rng() % 30);
            const int start = roll2 == 0 ? -int(rng() % 5) - 1 : roll2 == 1 ? std::max(0, x - 1 - int(rng() % 10)) : x;
            code.push_back(uint8_t(start));
            code.push_back(uint8_t(uint16_t(start) >> 8));
            code.push_back(uint8_t(n / 4));
            code.push_back(uint8_t(n % 4));
            code.push_back(kind);
            if (kind == 0)
                for (int i = 0; i < n; ++i) code.push_back(uint8_t(1 + rng() % 254));
            x += n + int(rng() % 6);
            const bool last = r + 1 == runs;
            if (!last) {
                if (rng() % 25 == 0) continue;  // a control byte of 3 or more: the next run's start
                code.push_back(1);
            }
        }
        code.push_back(row + 1 < H ? 2 : 0);
    }
    if (rng() % 6 == 0) code.resize(code.size() - rng() % std::min<size_t>(code.size(), 40));
    return code;
}

class RunCodedFastPath : public ::testing::Test {
protected:
    HeadlessDisplay display{64, 48};
};

TEST_F(RunCodedFastPath, EveryFormDrawsThePixelsOfThePlainWalk) {
    std::mt19937 rng(2024);
    const auto palette = TestPalette();
    using qyx::display::BlitLevel;
    const BlitLevel available = qyx::display::BlitLevelAvailable();
    for (int sprite = 0; sprite < 80; ++sprite) {
        const int W = 1 + int(rng() % 120), H = 1 + int(rng() % 20);
        std::vector<uint8_t> code = RandomCode(rng, W, H);
        if (code.empty()) continue;
        V2SpriteRecord record;
        record.kind = kSpriteRunCoded;
        record.width = uint16_t(W);
        record.height = uint16_t(H);
        record.data = code.data();
        record.dataSize = uint32_t(code.size());
        CV2Sprite drawn;
        drawn.AttachRecord(&record, palette.data());
        for (int draw = 0; draw < 12; ++draw) {
            // Every third draw has the whole sprite inside the target (the usual draw).
            const bool inside = draw % 3 == 0;
            const int tw = inside ? W + 3 + int(rng() % 9) : 20 + int(rng() % 140);  // odd and even widths
            const int th = inside ? H + 1 + int(rng() % 4) : 4 + int(rng() % 30);
            const int sx = inside ? int(rng() % 3) : int(rng() % (tw + 40)) - 30;
            const int sy = inside ? int(rng() % 2) : int(rng() % (th + 20)) - 15;
            const uint32_t flagChoices[] = {0,
                                            DrawMirrored,
                                            DrawOutline,
                                            DrawOutline | DrawMirrored,
                                            DrawOutline | DrawOutlineOnly,
                                            DrawOutlineOnly | DrawMirrored};
            const uint32_t flags = flagChoices[inside ? rng() % 2 : rng() % 6] | DrawRawPosition;
            const RECT clip{LONG(rng() % 30) - 5, LONG(rng() % 10) - 3, LONG(tw - rng() % 30), LONG(th - rng() % 8)};
            const bool clipped = !inside && rng() % 2 == 0;
            const bool plainDraw = rng() % 5 == 0;
            const auto bg = Background(tw, th, uint32_t(draw));

            std::vector<uint16_t> expected = bg;
            ReferenceDraw(code, W, H, palette, expected, tw, th, sx, sy, clipped ? &clip : nullptr, flags, plainDraw);
            for (BlitLevel level : {BlitLevel::Sse2, BlitLevel::Avx2, BlitLevel::Avx512}) {
                if (level > available) continue;
                qyx::display::LimitBlitLevel(level);
                OwnedSurface target(tw, th);
                WritePixels(target, bg);
                SpriteDrawParams p;
                p.target = target;
                p.flags = flags;
                p.outlineColor = 0x1234;
                p.clipRect = clipped ? &clip : nullptr;
                g_boPlainSpriteDraw = plainDraw;
                EXPECT_EQ(drawn.DrawEx(sx, sy, &p, nullptr), 0);
                g_boPlainSpriteDraw = 0;
                ASSERT_EQ(ReadPixels(target), expected)
                    << "sprite " << sprite << " draw " << draw << " level " << int(level) << " flags " << flags;
            }
        }
        record.data = nullptr;
    }
    qyx::display::LimitBlitLevel(BlitLevel::Avx512);
}

TEST_F(RunCodedFastPath, ANewPaletteOrRecordIsDrawnWithItsOwnColours) {
    const auto first = TestPalette();
    auto second = first;
    for (auto& b : second) b = uint8_t(b ^ 0x5A);
    std::vector<uint8_t> codeA = {0, 0, 0, 3, 0, 10, 11, 12, 0};
    std::vector<uint8_t> codeB = {1, 0, 0, 2, 0, 20, 21, 0};
    V2SpriteRecord a, b;
    for (auto [r, c] : {std::pair{&a, &codeA}, std::pair{&b, &codeB}}) {
        r->kind = kSpriteRunCoded;
        r->width = 4;
        r->height = 1;
        r->data = c->data();
        r->dataSize = uint32_t(c->size());
    }
    std::vector<uint8_t> palette = first;
    CV2Sprite sprite;
    sprite.AttachRecord(&a, palette.data());
    auto draw = [&] {
        OwnedSurface t(4, 1);
        WritePixels(t, std::vector<uint16_t>(4, 0xFFFF));
        SpriteDrawParams p;
        p.target = t;
        sprite.DrawEx(0, 0, &p, nullptr);
        return ReadPixels(t);
    };
    EXPECT_EQ(draw(), (std::vector<uint16_t>{PaletteColour(first, 10), PaletteColour(first, 11),
                                             PaletteColour(first, 12), 0xFFFF}));
    palette = second;  // the same palette object with new colours
    EXPECT_EQ(draw(), (std::vector<uint16_t>{PaletteColour(second, 10), PaletteColour(second, 11),
                                             PaletteColour(second, 12), 0xFFFF}));
    sprite.AttachRecord(&b, palette.data());
    EXPECT_EQ(draw(), (std::vector<uint16_t>{0xFFFF, PaletteColour(second, 20), PaletteColour(second, 21), 0xFFFF}));
    a.data = b.data = nullptr;
}

}  // namespace
