// The launcher's widgets on a memory RGB565 back buffer: rectangles pixel by pixel, which widget
// takes a click, the edit field's keys, limits, masking and focus, and Tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/IDirectXDraw.h"
#include "launcher/Pregame.h"
#include "tests/launcher/PregameTestSupport.h"

namespace {

using pregame::PackRgb565;
using pregame::Ui;

class PregameUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(display.Init(nullptr, 64, 48), DD_OK);
        SetDirectXDraw(&display);
        Fill(0x0000);
        ui.fonts = pregame::LauncherFonts();
        ui.clickSound = [this] { ++sounds; };
    }
    void TearDown() override { SetDirectXDraw(nullptr); }

    void Fill(uint16_t value) {
        DDSURFACEDESC2 d{};
        DDrawSurface* s = display.LockBackBuffer(nullptr, &d, DDLOCK_WAIT);
        ASSERT_TRUE(s);
        for (DWORD y = 0; y < d.dwHeight; ++y)
            for (DWORD x = 0; x < d.dwWidth; ++x) static_cast<uint16_t*>(d.lpSurface)[y * (d.lPitch / 2) + x] = value;
        s->Unlock(nullptr);
    }
    uint16_t Pixel(int x, int y) { return pregame_test::BackBufferPixel(display, x, y); }
    // The pixels that are not `background`.
    int Changed(uint16_t background) {
        int n = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) n += Pixel(x, y) != background;
        return n;
    }
    void Frame(int x, int y, bool click, uint8_t key) { ui.BeginFrame(x, y, click, key, 0); }

    IDirectXDraw display;
    Ui ui;
    int sounds = 0;
};

TEST_F(PregameUiTest, DrawRectClipsClampsAlphaAndSkipsEmptyRectangles) {
    EXPECT_EQ(PackRgb565(0x0000FF), 0xF800) << "red is the low byte";
    EXPECT_EQ(PackRgb565(0x00FF00), 0x07E0);
    EXPECT_EQ(PackRgb565(0xFF0000), 0x001F);
    EXPECT_EQ(PackRgb565(0x3B6D8A), ((0x8A >> 3) << 11) | ((0x6D >> 2) << 5) | (0x3B >> 3));

    ui.DrawRect(60, 44, 10, 10, 0xFFFFFF, 255);
    EXPECT_EQ(Changed(0), 4 * 4) << "clipped at the right and bottom edges";
    EXPECT_EQ(Pixel(63, 47), 0xFFFF);
    Fill(0);
    ui.DrawRect(-5, -5, 7, 8, 0xFFFFFF, 300);
    EXPECT_EQ(Changed(0), 2 * 3) << "clipped at the left and top, alpha 300 is solid";
    EXPECT_EQ(Pixel(1, 2), 0xFFFF);
    Fill(0x1234);
    ui.DrawRect(0, 0, 64, 48, 0xFFFFFF, -5);
    EXPECT_EQ(Changed(0x1234), 0) << "alpha below 0 leaves every pixel";
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 5}, {5, -1}}) {
        ui.DrawRect(2, 2, w, h, 0xFFFFFF, 255);
        EXPECT_EQ(Changed(0x1234), 0) << w << " x " << h;
    }
    ui.DrawRect(70, 10, 5, 5, 0xFFFFFF, 255);
    ui.DrawRect(10, -20, 5, 5, 0xFFFFFF, 255);
    EXPECT_EQ(Changed(0x1234), 0) << "wholly off the surface";

    // Blending per channel: (colour x a + pixel x (255 - a)) / 255 on 8-bit channels.
    Fill(PackRgb565(0x000000));
    ui.DrawRect(0, 0, 1, 1, 0xFFFFFF, 128);
    const uint32_t c = 255 * 128 / 255;
    EXPECT_EQ(Pixel(0, 0), ((c & 0xF8) << 8) | ((c & 0xFC) << 3) | (c >> 3));
    Fill(PackRgb565(0xFFFFFF));  // white unpacks to 248, 252, 248
    ui.DrawRect(0, 0, 1, 1, 0x000000, 240);
    const uint32_t r = 248 * 15 / 255, g = 252 * 15 / 255;
    EXPECT_EQ(Pixel(0, 0), ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (r >> 3));
}

TEST_F(PregameUiTest, FrameAndPanelDrawTheirBorders) {
    ui.DrawFrame(2, 2, 10, 8, 0x0000FF, 2);
    EXPECT_EQ(Changed(0), 10 * 8 - 6 * 4);
    EXPECT_EQ(Pixel(11, 9), 0xF800);
    EXPECT_EQ(Pixel(4, 4), 0);
    Fill(0);
    ui.FillPanel(0, 0, 40, 30);
    EXPECT_EQ(Pixel(1, 1), PackRgb565(pregame::colour::kPanelOuter));
    EXPECT_EQ(Pixel(6, 6), PackRgb565(pregame::colour::kPanelInner));
    EXPECT_EQ(Pixel(33, 23), PackRgb565(pregame::colour::kPanelInner));
    EXPECT_NE(Pixel(10, 10), 0) << "the background, nearly opaque";
}

TEST_F(PregameUiTest, TheFirstButtonDrawnTakesTheClickAndDisabledOnesNever) {
    Frame(15, 10, true, 0);
    EXPECT_TRUE(ui.Button(0, 0, 30, 20, "first", true, false));
    EXPECT_FALSE(ui.Button(10, 5, 30, 20, "second", true, false)) << "the click is taken";
    EXPECT_EQ(sounds, 1);

    Frame(15, 10, true, 0);
    EXPECT_FALSE(ui.Button(0, 0, 30, 20, "off", false, false));
    EXPECT_FALSE(ui.SpriteButton(0, 0, "off", false, nullptr));
    EXPECT_TRUE(ui.click) << "a disabled button leaves the click";
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(ui.SpriteButton(0, 0, "on", true, nullptr)) << "160 x 24 without a sprite";
    EXPECT_EQ(Pixel(159 % 64, 5), PackRgb565(pregame::colour::kButtonFace));

    // Hover and highlight show in the border; a click outside is no click.
    Frame(5, 5, false, 0);
    ui.Button(0, 0, 30, 20, "b", true, false);
    EXPECT_EQ(Pixel(0, 0), PackRgb565(pregame::colour::kPanelOuter));
    Frame(50, 40, true, 0);
    EXPECT_FALSE(ui.Button(0, 0, 30, 20, "b", true, false));
    EXPECT_EQ(Pixel(0, 0), PackRgb565(pregame::colour::kBorder));
    EXPECT_FALSE(ui.TakeClick(30, 0, 10, 10)) << "the right edge is outside";
    EXPECT_TRUE(ui.TakeClick(50, 40, 1, 1));
}

TEST_F(PregameUiTest, CheckBoxAndRadioButtonReactOnTheirLabelsToo) {
    bool value = false;
    SetDirectXDraw(nullptr);             // 7 pixels a character without a device context
    Frame(7 * 5 + 18 - 1, 17, true, 0);  // the label's width plus 18, 18 high
    EXPECT_TRUE(ui.CheckBox(0, 0, "label", value, true));
    EXPECT_TRUE(value);
    Frame(7 * 5 + 18, 10, true, 0);
    EXPECT_FALSE(ui.CheckBox(0, 0, "label", value, true)) << "past the label";
    Frame(3, 3, true, 0);
    EXPECT_FALSE(ui.CheckBox(0, 0, "label", value, false));
    EXPECT_TRUE(value) << "a disabled box keeps its value";
    EXPECT_TRUE(ui.RadioButton(0, 0, "label", false));
}

TEST_F(PregameUiTest, EditFieldTypesUpToItsLimitAndLeavesOtherKeysToThePage) {
    std::string text(32, 'a');
    ui.focus = 1;
    Frame(0, 0, false, 'b');
    ui.EditField(1, 0, 0, 60, text, false, 32);
    EXPECT_EQ(text.size(), 32u);
    EXPECT_EQ(ui.key, 'b') << "at the limit the key stays for the page";

    struct Case {
        uint8_t key;
        std::string before, after;
        uint8_t left;
    };
    const Case cases[] = {
        {'x', "ab", "abx", 0},  {8, "ab", "a", 0},      {8, "", "", 0},  // Backspace on an empty field is used up
        {' ', "a", "a ", 0},    {127, "a", "a", 127},   {13, "a", "a", 13},      {27, "a", "a", 27},
        {0xC8, "a", "a", 0xC8},  // 200 and above are key codes, not letters
        {0xC9, "a", "a", 0xC9}, {0xCA, "a", "a", 0xCA}, {0xC7, "a", "a\xC7", 0}, {5, "a", "a", 5},
    };
    for (const Case& c : cases) {
        std::string t = c.before;
        Frame(0, 0, false, c.key);
        ui.EditField(1, 0, 0, 60, t, false, 32);
        EXPECT_EQ(t, c.after) << int(c.key);
        EXPECT_EQ(ui.key, c.left) << int(c.key);
    }
    std::string other = "a";
    Frame(0, 0, false, 'z');
    ui.EditField(2, 0, 30, 60, other, false, 32);
    EXPECT_EQ(other, "a") << "an unfocused field takes no keys";
}

TEST_F(PregameUiTest, EditFieldMasksTrimsAndBlinks) {
    SetDirectXDraw(nullptr);  // 7 pixels a character: a 100-pixel field shows 12
    std::string password = "s3cr3";
    ui.focus = 1;
    ui.frameCount = 23;  // the next frame is 24: caret on
    Frame(0, 0, false, 0);
    ui.EditField(1, 0, 0, 100, password, true, 32);
    ASSERT_EQ(ui.texts.size(), 1u);
    EXPECT_EQ(ui.texts[0].text, "*****_");
    EXPECT_EQ(ui.texts[0].x, 7);
    EXPECT_EQ(ui.texts[0].y, 4);
    ui.frameCount = 11;  // frame 12: off
    Frame(0, 0, false, 0);
    ui.EditField(1, 0, 0, 100, password, true, 32);
    EXPECT_EQ(ui.texts[0].text, "*****");

    std::string longText = "abcdefghijklmnopqrstuvwxyz";
    Frame(0, 0, false, 0);
    ui.EditField(2, 0, 0, 100, longText, false, 64);
    EXPECT_EQ(ui.texts[0].text, "opqrstuvwxyz") << "the end stays visible";
    std::string huge(100000, 'q');
    Frame(0, 0, false, 0);
    ui.EditField(2, 0, 0, 100, huge, false, 200000);
    EXPECT_EQ(ui.texts[0].text, std::string(12, 'q'));
}

TEST_F(PregameUiTest, AClickFocusesFromTheNextFrameAndTheKeyGoesToTheOldField) {
    std::string one, two;
    ui.focus = 1;
    Frame(5, 40, true, 'k');  // a click in field 2 with a key
    ui.EditField(1, 0, 0, 60, one, false, 32);
    ui.EditField(2, 0, 30, 60, two, false, 32);
    EXPECT_EQ(one, "k");
    EXPECT_EQ(two, "");
    EXPECT_EQ(ui.focus, 2);
    EXPECT_EQ(Pixel(0, 30), PackRgb565(pregame::colour::kBorder)) << "drawn unfocused in the frame of the click";
    Frame(0, 0, false, 'm');
    ui.EditField(1, 0, 0, 60, one, false, 32);
    ui.EditField(2, 0, 30, 60, two, false, 32);
    EXPECT_EQ(two, "m");
    EXPECT_EQ(Pixel(0, 30), PackRgb565(pregame::colour::kPanelOuter));
}

TEST_F(PregameUiTest, TabCyclesThroughTheFieldsDrawnInThisFrame) {
    struct Case {
        const char* name;
        std::vector<int> fields;
        int focus;
        uint8_t key;
        int after;
        uint8_t left;
    };
    const Case cases[] = {
        {"from 2 to 1", {1, 2}, 2, pregame::kKeyTab, 1, 0},
        {"from 1 to 2", {1, 2}, 1, 9, 2, 0},
        {"no focus: the first", {1, 2}, 0, pregame::kKeyTab, 1, 0},
        {"focus not drawn: the first", {4, 5}, 9, pregame::kKeyTab, 4, 0},
        {"no field: Tab stays", {}, 1, pregame::kKeyTab, 1, pregame::kKeyTab},
        {"another key", {1, 2}, 1, 'x', 1, 'x'},
    };
    for (const Case& c : cases) {
        Frame(0, 0, false, c.key);
        ui.focus = c.focus;
        std::string t;
        for (int id : c.fields) {
            const uint8_t keep = ui.key;
            ui.key = 0;  // the fields take no key here
            ui.EditField(id, 0, 0, 60, t, false, 32);
            ui.key = keep;
        }
        ui.CycleFocus();
        EXPECT_EQ(ui.focus, c.after) << c.name;
        EXPECT_EQ(ui.key, c.left) << c.name;
    }
    // Seventeen fields: the last is not registered.
    Frame(0, 0, false, 0);
    std::string t;
    for (int id = 1; id <= 17; ++id) ui.EditField(id, 0, 0, 60, t, false, 32);
    EXPECT_EQ(ui.fieldCount, pregame::kMaxEditFields);
    EXPECT_EQ(ui.fieldIds[15], 16);
}

TEST_F(PregameUiTest, TextsAreQueuedAndFlushedAboveTheRectangles) {
    Frame(0, 0, false, 0);
    ui.Label(0, 5, 40, "", 0x123456, nullptr);
    ui.DrawText(3, 4, "hello", 0xFFFFFF, nullptr);
    ASSERT_EQ(ui.texts.size(), 2u);
    EXPECT_EQ(ui.texts[0].x, 20) << "an empty label centres a width of 0";
    EXPECT_EQ(ui.texts[1].font, ui.fonts.text) << "no font: the text font";
    ui.FlushText();
    EXPECT_TRUE(ui.texts.empty());
    SetDirectXDraw(nullptr);
    ui.DrawText(3, 4, "kept", 0xFFFFFF, nullptr);
    ui.FlushText();
    EXPECT_EQ(ui.texts.size(), 1u) << "without a device context the queue waits";
}

}  // namespace
