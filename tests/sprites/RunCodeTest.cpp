#include <gtest/gtest.h>

#include <vector>

#include "sprites/SpriteContainer.h"
#include "tools/SpriteWriter.h"

namespace {

struct RunCase {
    const char* what;
    std::vector<uint8_t> code;
    uint32_t rowWidth;
    uint32_t height;
    bool valid;
    std::vector<uint8_t> image;  // expected when valid (filled with 0xEE first)
};

TEST(RunCode, WalkTable) {
    const uint8_t T = 0xEE;
    const RunCase cases[] = {
        {"one run, end byte", {1, 0, 0, 2, 0, 7, 8, 0}, 4, 1, true, {T, 7, 8, T}},
        {"a = 1 counts four", {0, 0, 1, 0, 0, 1, 2, 3, 4, 0}, 4, 1, true, {1, 2, 3, 4}},
        {"next row", {0, 0, 0, 1, 0, 5, 2, 3, 0, 0, 1, 0, 6, 0}, 4, 2, true, {5, T, T, T, T, T, T, 6}},
        {"rows reach the height", {0, 0, 0, 1, 0, 5, 2, 99, 99}, 4, 1, true, {5, T, T, T}},
        {"buffer ends after a whole run", {2, 0, 0, 1, 0, 9}, 4, 1, true, {T, T, 9, T}},
        {"control 3 starts the next run", {0, 0, 0, 1, 0, 1, 3, 0, 0, 1, 0, 2, 0}, 4, 1, true, {1, T, T, 2}},
        {"shadow run has no pixel bytes", {0, 0, 0, 3, 1, 1, 3, 0, 0, 1, 0, 4, 0}, 4, 1, true, {T, T, T, 4}},
        {"empty code", {}, 4, 1, true, {T, T, T, T}},
        {"run leaves its row", {2, 0, 0, 3, 0, 1, 2, 3, 0}, 4, 1, false, {}},
        {"negative x", {0xFF, 0xFF, 0, 1, 0, 1, 0}, 4, 1, false, {}},
        {"pixels past the buffer", {0, 0, 0, 3, 0, 1, 2}, 4, 1, false, {}},
        {"header cut short", {0, 0, 0}, 4, 1, false, {}},
        {"shadow leaving its row", {3, 0, 0, 2, 1, 0}, 4, 1, false, {}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(spritefile::RunCodeIsValid(c.code.data(), c.code.size(), c.rowWidth, c.height), c.valid);
        std::vector<uint8_t> image(size_t(c.rowWidth) * c.height, T);
        EXPECT_EQ(spritefile::ExpandRunCode(c.code.data(), c.code.size(), image.data(), c.rowWidth, c.height), c.valid);
        if (c.valid) {
            EXPECT_EQ(image, c.image);
        } else {
            EXPECT_EQ(image, std::vector<uint8_t>(image.size(), T)) << "nothing written for bad code";
        }
    }
}

TEST(RunCode, WriterRoundTripWithShadowsAndEmptyRows) {
    const uint32_t w = 7, w4 = 8, h = 4;
    std::vector<uint8_t> image(w4 * h, 0), shadow(w * h, 0);
    image[1] = 5;
    image[2] = 6;
    image[6] = 9;
    // row 1 stays empty; row 2 has a shadow run; row 3 a long run
    shadow[2 * w + 3] = shadow[2 * w + 4] = 1;
    for (uint32_t x = 0; x < w; ++x) image[3 * w4 + x] = uint8_t(10 + x);
    const std::vector<uint8_t> code = spritewriter::EncodeRunCode(image, shadow, w, w4, h, 0);
    ASSERT_TRUE(spritefile::RunCodeIsValid(code.data(), code.size(), w4, h));
    std::vector<uint8_t> out(w4 * h, 0);
    ASSERT_TRUE(spritefile::ExpandRunCode(code.data(), code.size(), out.data(), w4, h));
    EXPECT_EQ(out, image);
}

}  // namespace
