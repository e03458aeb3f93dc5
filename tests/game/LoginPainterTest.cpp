// The login screen's frame on a real back buffer: without the data files' sprites the panel and
// the button are drawn plain, where the placement rules put them.
#include <gtest/gtest.h>

#include <string>

#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "game/LoginScreen.h"
#include "game/LoginState.h"

namespace {

class LoginPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(display.Init(nullptr, 800, 600), DD_OK);
        SetDirectXDraw(&display);
        Global::GetInstance().SetViewSize(800, 600);
    }
    void TearDown() override { SetDirectXDraw(nullptr); }

    uint16_t Pixel(int x, int y) {
        DDSURFACEDESC2 d{};
        DDrawSurface* s = display.LockBackBuffer(nullptr, &d, DDLOCK_WAIT);
        if (!s) return 0xDEAD;
        const uint16_t v = static_cast<uint16_t*>(d.lpSurface)[y * (d.lPitch / 2) + x];
        s->Unlock(nullptr);
        return v;
    }

    IDirectXDraw display;
};

TEST_F(LoginPainterTest, WithoutSpritesThePanelAndButtonAreDrawnPlainInTheirPlaces) {
    int legalLines = 0;
    std::vector<std::pair<int32_t, int32_t>> cursors;
    LoginPainter painter([&] { ++legalLines; }, [&](int32_t x, int32_t y) { cursors.emplace_back(x, y); },
                         [](int id) { return "T" + std::to_string(id); });
    LoginFrame frame;
    frame.state = kLoginFailed;
    frame.lines = {"one", "two", "", "", ""};
    frame.mouseX = 360;
    frame.mouseY = 330;
    frame.showCursor = true;
    const ButtonRect button = painter.Draw(frame);
    // Panel 392 x 240 centred across the view (800 x 592 in whole cells), two fifths of the free
    // height above it.
    ASSERT_EQ(Global::GetInstance().GetViewHeight(), 592);
    const int32_t x = (800 - LoginPainter::kFallbackPanelWidth) / 2;
    const int32_t y = ((592 - LoginPainter::kFallbackPanelHeight) / 5) * 2;
    EXPECT_EQ(button.left, x + 150);
    EXPECT_EQ(button.top, y + 185);
    EXPECT_EQ(button.right, x + 150 + LoginPainter::kFallbackButtonWidth);
    EXPECT_EQ(button.bottom, y + 185 + LoginPainter::kFallbackButtonHeight);
    EXPECT_NE(Pixel(x + 2, y + 2), 0) << "the panel";
    EXPECT_EQ(Pixel(x - 2, y + 2), 0) << "outside the panel";
    EXPECT_NE(Pixel(button.left + 1, button.top + 1), Pixel(x + 2, y + 2)) << "the button, highlighted";
    EXPECT_EQ(legalLines, 1);
    EXPECT_EQ(cursors, (std::vector<std::pair<int32_t, int32_t>>{{360, 330}}));

    // Waiting: the panel without the button; done: the background alone.
    frame.state = kLoginWaiting;
    painter.Draw(frame);
    EXPECT_EQ(Pixel(button.left + 1, button.top + 1), Pixel(x + 2, y + 2));
    frame.state = kLoginDone;
    frame.showCursor = false;
    const ButtonRect none = painter.Draw(frame);
    EXPECT_EQ(Pixel(x + 2, y + 2), 0);
    EXPECT_FALSE(none.Contains(360, 330));
    EXPECT_EQ(cursors.size(), 2u);
}

TEST_F(LoginPainterTest, TheHoveredButtonDiffersFromTheRestingOne) {
    LoginPainter painter(nullptr, nullptr, nullptr);
    LoginFrame frame;
    frame.state = kLoginFailed;
    frame.mouseX = 0;
    frame.mouseY = 0;
    const ButtonRect button = painter.Draw(frame);
    const uint16_t resting = Pixel(button.left + 1, button.top + 1);
    frame.mouseX = button.right;
    frame.mouseY = button.bottom;
    painter.Draw(frame);
    EXPECT_NE(Pixel(button.left + 1, button.top + 1), resting);
}

}  // namespace
