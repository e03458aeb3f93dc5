#include <gtest/gtest.h>

#include <random>

#include "platform/ChangedRegions.h"

using qyx::platform::ChangedRect;
using qyx::platform::FindChangedRects;

namespace {

struct Pixel {
    int32_t x, y;
};

struct Case {
    const char* name;
    int32_t width, height;
    std::vector<Pixel> changed;
    int32_t maxRects;
    std::vector<ChangedRect> expected;
};

std::vector<ChangedRect> RectsFor(const Case& c, int32_t padding = 0) {
    const int32_t stride = c.width + padding;
    std::vector<uint16_t> before(size_t(stride) * c.height, 0x1234), after(before);
    for (const Pixel& p : c.changed) after[size_t(p.y) * stride + p.x] ^= 0x0801;
    std::vector<ChangedRect> out{{1, 2, 3, 4}};  // whatever was there goes
    FindChangedRects(before.data(), stride * 2, after.data(), stride * 2, c.width, c.height, c.maxRects, out);
    return out;
}

}  // namespace

TEST(ChangedRegions, RectanglesHoldTheChangedPixels) {
    const std::vector<Case> cases = {
        {"equal frames", 40, 30, {}, 8, {}},
        {"one pixel", 40, 30, {{5, 7}}, 8, {{5, 7, 1, 1}}},
        {"first and last column of one row", 37, 5, {{0, 2}, {36, 2}}, 8, {{0, 2, 37, 1}}},
        {"the frame's last pixel (odd width)", 37, 5, {{36, 4}}, 8, {{36, 4, 1, 1}}},
        {"rows a short gap apart share a band", 40, 30, {{3, 2}, {10, 4}}, 8, {{3, 2, 8, 3}}},
        {"the longest gap that still joins", 40, 30, {{1, 0}, {1, 9}}, 8, {{1, 0, 1, 10}}},
        {"one row more makes two bands", 40, 30, {{1, 0}, {1, 10}}, 8, {{1, 0, 1, 1}, {1, 10, 1, 1}}},
        {"the closest bands join past the limit",
         40,
         60,
         {{1, 0}, {2, 20}, {3, 50}},
         2,
         {{1, 0, 2, 21}, {3, 50, 1, 1}}},
        {"one rectangle at least", 40, 60, {{1, 0}, {2, 40}}, 0, {{1, 0, 2, 41}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectsFor(c), c.expected) << c.name;
        EXPECT_EQ(RectsFor(c, 3), c.expected) << c.name << " (padded rows)";
    }
}

TEST(ChangedRegions, AWhollyNewFrameIsOneRectangle) {
    std::vector<uint16_t> before(64 * 48, 0), after(64 * 48, 0xFFFF);
    std::vector<ChangedRect> out;
    FindChangedRects(before.data(), 128, after.data(), 128, 64, 48, 16, out);
    EXPECT_EQ(out, (std::vector<ChangedRect>{{0, 0, 64, 48}}));
}

TEST(ChangedRegions, ScatteredChangesStayCoveredWithinTheLimit) {
    std::mt19937 random(75);
    const int32_t w = 131, h = 97;
    for (int round = 0; round < 50; ++round) {
        std::vector<uint16_t> before(size_t(w) * h), after;
        for (auto& p : before) p = uint16_t(random());
        after = before;
        const int count = int(random() % 40);
        for (int i = 0; i < count; ++i) after[random() % after.size()] ^= uint16_t(1u << (random() % 16));
        const int32_t limit = int32_t(1 + random() % 6);
        std::vector<ChangedRect> rects;
        FindChangedRects(before.data(), w * 2, after.data(), w * 2, w, h, limit, rects);
        EXPECT_LE(int32_t(rects.size()), limit);
        for (const ChangedRect& r : rects) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= w && r.y + r.h <= h);
        }
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                if (before[size_t(y) * w + x] == after[size_t(y) * w + x]) continue;
                bool inside = false;
                for (const ChangedRect& r : rects) inside |= x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                EXPECT_TRUE(inside) << "round " << round << " pixel " << x << "," << y;
            }
    }
}

// The present compares only where the frame was written: within those bands the changes found
// hold every changed pixel, rows outside them are not read, and a band wider than the frame is cut.
TEST(ChangedRegions, WithinBandsEveryChangeInsideThemIsFoundAndNothingOutsideIsRead) {
    using qyx::platform::FindChangedRectsWithin;
    using qyx::platform::RowBand;
    std::mt19937 random(1217);
    const int32_t w = 160, h = 96;
    for (int round = 0; round < 60; ++round) {
        std::vector<RowBand> bands;
        for (int32_t top = int32_t(random() % 12); top < h; top += 8 + int32_t(random() % 24)) {
            RowBand band{top, std::min<int32_t>(top + 1 + int32_t(random() % 16), h + 4), {}};
            for (int32_t left = int32_t(random() % 20); left < w; left += 10 + int32_t(random() % 50))
                band.spans.emplace_back(left, left + 1 + int32_t(random() % 40));
            bands.push_back(band);
            top = band.bottom;
        }
        const auto inside = [&](int32_t x, int32_t y) {
            for (const RowBand& b : bands)
                if (y >= b.top && y < b.bottom)
                    for (const auto& [first, second] : b.spans)
                        if (x >= first && x < second) return true;
            return false;
        };
        std::vector<uint16_t> before(size_t(w) * h), after;
        for (auto& p : before) p = uint16_t(random());
        after = before;
        std::vector<std::pair<int32_t, int32_t>> changedInside;
        for (int i = 0; i < 40; ++i) {
            const int32_t x = int32_t(random() % w), y = int32_t(random() % h);
            after[size_t(y) * w + x] ^= 0x1111;
            if (inside(x, y)) changedInside.emplace_back(x, y);
        }
        std::vector<qyx::platform::ChangedRect> rects{{1, 2, 3, 4}};
        FindChangedRectsWithin(before.data(), w * 2, after.data(), w * 2, w, h, bands, 6, rects);
        EXPECT_LE(rects.size(), 6u);
        for (const auto& [x, y] : changedInside) {
            bool covered = false;
            for (const auto& r : rects) covered |= x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
            EXPECT_TRUE(covered) << "round " << round << ": " << x << "," << y;
        }
        for (const auto& r : rects) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= w && r.y + r.h <= h);
            bool inBand = false;
            for (const RowBand& b : bands) inBand |= r.y >= b.top && r.y < b.bottom;
            EXPECT_TRUE(inBand) << "a rectangle starts on a row no band names";
        }
        if (changedInside.empty()) {
            EXPECT_TRUE(rects.empty()) << "changes outside the bands are not read";
        }
    }
}
