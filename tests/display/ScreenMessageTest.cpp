// The on-screen announcement: trimming, font choice, layout in the view, colours and expiry.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "core/Clock.h"
#include "display/ScreenMessage.h"
#include "display/TextFont.h"
#include "tests/display/RecordingTextDevice.h"

namespace {

const auto kDC = reinterpret_cast<qyx::platform::HDC>(0x4321);

class ScreenMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.charWidth = 8;
        device.lineHeight = 16;
        for (TextFont* f : {&longFont, &normalFont}) {
            qyx::platform::LOGFONTA lf{};
            lf.lfHeight = 14;
            std::strcpy(lf.lfFaceName, "Verdana");
            f->SetLogFont(lf);
            f->CreateFontHandle();
        }
        clock.Set(1000);
    }
    void Draw(int32_t w = 800, int32_t h = 600) {
        device.Forget();
        message.Draw(kDC, w, h, &longFont, &normalFont);
    }

    RecordingTextDevice device;
    TextFont longFont, normalFont;
    ManualClock clock;
    ScreenMessage message{clock};
};

TEST_F(ScreenMessageTest, TextIsTrimmedAndTheFontFollowsItsLength) {
    message.Show(" \t hello \r\n", 0xFFFFFF);
    EXPECT_EQ(message.GetText(), "hello");
    for (size_t length : {50u, 51u}) {
        message.Show(std::string(length, 'x'), 0xFFFFFF);
        Draw(2000, 600);
        ASSERT_EQ(device.drawn.size(), 1u);
        EXPECT_EQ(device.fonts[0], length > 50 ? longFont.GetHandle() : normalFont.GetHandle()) << length;
    }
}

TEST_F(ScreenMessageTest, LinesFitAtMostEightyPercentOfTheView) {
    const std::string exact = std::string(39, 'a') + " " + std::string(40, 'b');  // 80 x 8 = 640
    message.Show(exact, 0xFFFFFF);
    Draw();
    EXPECT_EQ(message.GetLines(), std::vector<std::string>{exact});
    message.Show(exact + " c", 0xFFFFFF);
    Draw();
    EXPECT_EQ(message.GetLines(), (std::vector<std::string>{exact, "c"}));
}

TEST_F(ScreenMessageTest, ForcedBreaksMakeParagraphs) {
    message.Show("one<>two", 0xFFFFFF);
    Draw();
    EXPECT_EQ(message.GetLines(), (std::vector<std::string>{"one", "two"}));
    message.Show("one<><>two", 0xFFFFFF);
    Draw();
    EXPECT_EQ(message.GetLines(), (std::vector<std::string>{"one", "", "two"}));
    message.Show("one <> two", 0xFFFFFF);  // lines are trimmed
    Draw();
    EXPECT_EQ(message.GetLines(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(ScreenMessageTest, LinesAreCentredInTheUpperPartOfTheView) {
    message.Show("abcd<>[:red:]ab[/]", 0xFFFFFF);
    Draw(800, 600);
    // Two lines of 16: top (600 - 32) / 4 = 142; widths 32 and 16 (tags stripped).
    const std::vector<DrawnPiece> expected = {{0xFFFFFF, "abcd", 384, 142, qyx::platform::TRANSPARENT},
                                              {0x0000FF, "ab", 392, 158, qyx::platform::TRANSPARENT}};
    EXPECT_EQ(device.drawn, expected);
}

TEST_F(ScreenMessageTest, AWordWiderThanTheLimitStandsAloneCentred) {
    const std::string wide(110, 'w');  // 880 px in a view of 800
    message.Show("a " + wide + " b", 0xFFFFFF);
    Draw(800, 600);
    EXPECT_EQ(message.GetLines(), (std::vector<std::string>{"a", wide, "b"}));
    ASSERT_EQ(device.drawn.size(), 3u);
    EXPECT_EQ(device.drawn[1].x, -40);
}

TEST_F(ScreenMessageTest, QuotesSwitchNothingOnWhiteAndBracesTurnGrey) {
    message.Show("a \"b\" {c}", 0xFFFFFF);
    Draw();
    ASSERT_EQ(device.drawn.size(), 4u);
    const uint32_t colors[] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x969696};
    const char* texts[] = {"a ", "b", " ", "c"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(device.drawn[i].color, colors[i]);
        EXPECT_EQ(device.drawn[i].text, texts[i]);
    }
}

TEST_F(ScreenMessageTest, ExpiresExactlyAtItsDuration) {
    message.Show("hello", 0x00FF00, 10000);
    clock.Set(1000 + 9999);
    EXPECT_TRUE(message.IsActive());
    Draw();
    EXPECT_EQ(device.drawn.size(), 1u);
    clock.Set(1000 + 10000);
    Draw();
    EXPECT_TRUE(device.drawn.empty());
    EXPECT_FALSE(message.IsActive());
    EXPECT_EQ(message.GetText(), "");
}

TEST_F(ScreenMessageTest, NothingIsDrawnWithoutAContextOrFonts) {
    message.Show("hello", 0xFFFFFF);
    message.Draw(nullptr, 800, 600, &longFont, &normalFont);
    message.Draw(kDC, 800, 600, nullptr, &normalFont);
    message.Draw(kDC, 800, 600, &longFont, nullptr);
    EXPECT_TRUE(device.drawn.empty());
    EXPECT_FALSE(message.IsLaidOut());
}

TEST_F(ScreenMessageTest, LinesStayLaidOutUntilTheNextShow) {
    message.Show("aaaa bbbb", 0xFFFFFF);
    Draw(800, 600);
    EXPECT_EQ(message.GetLines().size(), 1u);
    Draw(50, 600);  // a narrower view later changes nothing
    EXPECT_EQ(message.GetLines().size(), 1u);
    message.Show("aaaa bbbb", 0xFFFFFF);
    Draw(50, 600);
    EXPECT_EQ(message.GetLines().size(), 2u);
}

// Show runs on the delivery thread while the render thread draws.
TEST_F(ScreenMessageTest, ShowAndDrawOnTwoThreads) {
    std::atomic<bool> stop{false};
    std::thread delivery([&] {
        for (int i = 0; !stop.load(); ++i)
            message.Show(i % 2 ? "short" : std::string(60, 'x') + "<>and more text here", 0xFFFFFF);
    });
    for (int i = 0; i < 2000; ++i) message.Draw(kDC, 800, 600, &longFont, &normalFont);
    stop = true;
    delivery.join();
    clock.Set(1000 + ScreenMessage::kDefaultDurationMs);  // the last message's time is up
    EXPECT_FALSE(message.IsActive());
    EXPECT_EQ(message.GetText(), "");
}

}  // namespace
