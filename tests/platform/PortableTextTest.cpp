#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "TraceCapture.h"
#include "platform/PortableFont.h"
#include "platform/PortableText.h"
#include "tests/Prerequisites.h"

using namespace qyx::platform;
namespace fs = std::filesystem;

namespace {
const fs::path kPortableTextDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int W = 160, H = 60;
constexpr uint16_t kPaper = 0x1234;

LOGFONTA Face(const char* face, int32_t height, uint8_t quality = ANTIALIASED_QUALITY) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfQuality = quality;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return lf;
}
}  // namespace

class PortableTextCalls : public ::testing::Test {
protected:
    void SetUp() override {
        MORVANE_REQUIRE_PREREQUISITE(fs::exists(kPortableTextDejaVu), "fonts-dejavu-core is not installed");
        dir_ = fs::temp_directory_path() / ("morvane_text_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "fonts");
        fs::copy_file(kPortableTextDejaVu, dir_ / "fonts" / "DejaVuSans.ttf");
        SetFontDirectoriesOverride(std::vector<std::string>{(dir_ / "fonts").string()});
        SetBasePathOverride((dir_ / "program").string() + "/");
        ResetPortableTextSwitch();
        dc_ = CreateCompatibleDC(nullptr);
        pixels_.assign(W * H, kPaper);
        RegisterSurfaceDC(dc_, pixels_.data(), W * 2, W, H);
        LOGFONTA lf = Face("DejaVu Sans", -20);
        font_ = PortableCreateFontIndirect(&lf);
        ASSERT_NE(font_, nullptr);
        PortableSelectObject(dc_, font_);
        PortableSetBkMode(dc_, TRANSPARENT);
    }
    void TearDown() override {
        if (dc_) {
            UnregisterSurfaceDC(dc_);
            DeleteDC(dc_);
        }
        if (font_) PortableDeleteObject(font_);
        SetFontDirectoriesOverride(std::nullopt);
        SetBasePathOverride("");
        ResetPortableTextSwitch();
        fs::remove_all(dir_);
    }
    SIZE Extent(const char* text, HDC dc = nullptr) {
        SIZE s{-1, -1};
        EXPECT_TRUE(PortableGetTextExtentPoint32(dc ? dc : dc_, text, -1, &s));
        return s;
    }
    int Changed() const {
        return static_cast<int>(std::count_if(pixels_.begin(), pixels_.end(), [](uint16_t p) { return p != kPaper; }));
    }

    fs::path dir_;
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<uint16_t> pixels_;
};

TEST_F(PortableTextCalls, SwitchWithoutIniIsTracedWithTheSettingsPath) {
    TraceCapture trace;
    EXPECT_TRUE(IsPortableTextEnabled());
    EXPECT_EQ(GetPortableTextSetting(), 0);
    EXPECT_TRUE(IsPortableTextEnabled());
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"text: portable renderer (" + (dir_ / "program").string() +
                                                      "/settings/QYX_SDL3.ini [Text] Portable=0)"});
}

TEST_F(PortableTextCalls, SwitchIsReadFromTheProgramFolderThenSettings) {
    struct Case {
        const char* where;
        const char* contents;
        int setting;
    } cases[] = {
        {"QYX_SDL3.ini", "[Text]\nPortable=5\n", 1},
        {"settings/QYX_SDL3.ini", "[TEXT]\r\nportable = 1\r\n", 1},
        {"QYX_SDL3.ini", "[Text]\nPortable=0\n", 0},
        {"QYX_SDL3.ini", "[Other]\nPortable=1\n", 0},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir_ / "program");
        fs::create_directories(dir_ / "program" / "settings");
        std::ofstream(dir_ / "program" / c.where) << c.contents;
        ResetPortableTextSwitch();
        TraceCapture trace;
        EXPECT_EQ(GetPortableTextSetting(), c.setting) << c.where << ": " << c.contents;
        const std::string path = (dir_ / "program" / c.where).string();
        EXPECT_EQ(trace.Lines(), std::vector<std::string>{"text: portable renderer (" + path +
                                                          " [Text] Portable=" + std::to_string(c.setting) + ")"});
    }
}

TEST_F(PortableTextCalls, DrawTextPlacesTheSingleLineByItsFlags) {
    const char* text = "Hello";
    const SIZE e = Extent(text);
    ASSERT_GT(e.cx, 0);
    const RECT box{20, 10, 140, 50};
    const int32_t bw = box.right - box.left, bh = box.bottom - box.top;
    struct Case {
        uint32_t format;
        int32_t x, y;
    } cases[] = {
        {DT_SINGLELINE, box.left, box.top},
        {DT_SINGLELINE | DT_CENTER, box.left + (bw - e.cx) / 2, box.top},
        {DT_SINGLELINE | DT_RIGHT, box.left + bw - e.cx, box.top},
        {DT_SINGLELINE | DT_VCENTER, box.left, box.top + (bh - e.cy) / 2},
        {DT_SINGLELINE | DT_BOTTOM, box.left, box.top + bh - e.cy},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, box.left + (bw - e.cx) / 2, box.top + (bh - e.cy) / 2},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM | DT_NOPREFIX, box.left + bw - e.cx, box.top + bh - e.cy},
        {DT_SINGLELINE | DT_CENTER | DT_RIGHT, box.left + (bw - e.cx) / 2, box.top},  // centre wins
    };
    for (const auto& c : cases) {
        std::fill(pixels_.begin(), pixels_.end(), kPaper);
        RECT r = box;
        EXPECT_EQ(PortableDrawText(dc_, text, -1, &r, c.format), e.cy) << std::hex << c.format;
        std::vector<uint16_t> drawn = pixels_;
        std::fill(pixels_.begin(), pixels_.end(), kPaper);
        ASSERT_TRUE(PortableTextOut(dc_, c.x, c.y, text, -1));
        EXPECT_EQ(drawn, pixels_) << std::hex << c.format;
        EXPECT_GT(Changed(), 0);
    }
}

TEST_F(PortableTextCalls, CalcRectMeasuresWithoutDrawing) {
    const SIZE e = Extent("Measure me");
    RECT r{5, 7, 6, 8};
    EXPECT_EQ(PortableDrawText(dc_, "Measure me", -1, &r, DT_SINGLELINE | DT_CALCRECT), e.cy);
    EXPECT_EQ(r.right, 5 + e.cx);
    EXPECT_EQ(r.bottom, 7 + e.cy);
    EXPECT_EQ(Changed(), 0);
    // The count limits the text.
    RECT r2{0, 0, 0, 0};
    PortableDrawText(dc_, "Measure me", 3, &r2, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r2.right, Extent("Mea").cx);
}

TEST_F(PortableTextCalls, CentringAWideTextShiftsItLeftByHalfTheExcess) {
    const char* text = "A rather long line of text";
    const SIZE e = Extent(text);
    RECT r{50, 10, 61, 40};  // 11 wide: the excess is odd
    PortableDrawText(dc_, text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
    std::vector<uint16_t> drawn = pixels_;
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
    PortableTextOut(dc_, 50 + (11 - e.cx) / 2, 10, text, -1);
    EXPECT_EQ(drawn, pixels_);
}

TEST_F(PortableTextCalls, EndEllipsisShortensTheText) {
    const SIZE full = Extent("Hello world");
    const SIZE cut = Extent("Hel...");
    RECT r{0, 0, cut.cx, 30};
    std::vector<uint16_t> expected;
    PortableTextOut(dc_, 0, 0, "Hel...", -1);
    expected = pixels_;
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
    ASSERT_GT(full.cx, cut.cx);
    PortableDrawText(dc_, "Hello world", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(pixels_, expected);

    // Narrower than "...": the text is "..." alone, clipped to the rectangle.
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
    RECT tiny{10, 10, 13, 40};
    PortableDrawText(dc_, "Hello", -1, &tiny, DT_SINGLELINE | DT_END_ELLIPSIS);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (pixels_[y * W + x] != kPaper) {
                EXPECT_GE(x, 10);
                EXPECT_LT(x, 13);
            }
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
    RECT calc = tiny;
    PortableDrawText(dc_, "Hello", -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_EQ(calc.right, 10 + Extent("...").cx);
    // Without the clip the dots show whole.
    PortableDrawText(dc_, "Hello", -1, &tiny, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    std::vector<uint16_t> noclip = pixels_;
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
    PortableTextOut(dc_, 10, 10, "...", -1);
    EXPECT_EQ(noclip, pixels_);
}

TEST_F(PortableTextCalls, OpaqueFillsTheTextBoxInsideTheClipOnly) {
    PortableSetBkMode(dc_, OPAQUE);
    PortableSetBkColor(dc_, RGB(0, 0, 0));
    PortableSetTextColor(dc_, RGB(255, 255, 255));
    const SIZE e = Extent("Box");
    PortableTextOut(dc_, 30, 20, "Box", -1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool inside = x >= 30 && x < 30 + e.cx && y >= 20 && y < 20 + e.cy;
            EXPECT_EQ(pixels_[y * W + x] != kPaper, inside) << x << "," << y;
        }
    // A text wholly outside the clip: nothing filled, nothing drawn.
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
    RECT r{0, 0, 10, 10};
    PortableDrawText(dc_, "Box", -1, &r, DT_SINGLELINE | DT_BOTTOM);  // inside: drawn
    EXPECT_GT(Changed(), 0);
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
    RECT off{W + 5, 0, W + 50, 20};
    PortableDrawText(dc_, "Box", -1, &off, DT_SINGLELINE);
    EXPECT_EQ(Changed(), 0);
}

TEST_F(PortableTextCalls, TextOutClipsToTheContextBoundsOnly) {
    std::vector<uint16_t> guarded(W * (H + 2), 0x5555);
    HDC dc = CreateCompatibleDC(nullptr);
    RegisterSurfaceDC(dc, guarded.data() + W, W * 2, W, H);
    PortableSelectObject(dc, font_);
    EXPECT_TRUE(PortableTextOut(dc, -9, -5, "Edge text", -1));
    EXPECT_TRUE(PortableTextOut(dc, W - 10, H - 6, "Edge text", -1));
    for (int x = 0; x < W; ++x) {
        EXPECT_EQ(guarded[x], 0x5555);
        EXPECT_EQ(guarded[W * (H + 1) + x], 0x5555);
    }
    EXPECT_NE(std::count(guarded.begin() + W, guarded.end() - W, uint16_t(0xFFFF)), 0);  // white fill
    UnregisterSurfaceDC(dc);
    DeleteDC(dc);
}

TEST_F(PortableTextCalls, TheContextsClipCutsTextOutAndDrawTextUntilRemoved) {
    PortableSetTextColor(dc_, RGB(255, 255, 255));
    const SIZE e = Extent("Clipped");
    // A band through the middle of the text: rows above and below it stay as they were.
    const int top = 20 + e.cy / 3, bottom = 20 + 2 * e.cy / 3;
    EXPECT_EQ(PortableIntersectClipRect(dc_, 0, top, W, bottom), SIMPLEREGION);
    EXPECT_TRUE(PortableTextOut(dc_, 10, 20, "Clipped", -1));
    RECT r{10, 20 + e.cy, W, 20 + 2 * e.cy};
    PortableDrawText(dc_, "Clipped", -1, &r, DT_SINGLELINE);  // wholly below the band: nothing
    int inside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (pixels_[y * W + x] != kPaper) {
                EXPECT_TRUE(y >= top && y < bottom) << x << "," << y;
                ++inside;
            }
    EXPECT_GT(inside, 0);
    // A second rectangle narrows the clip; one outside the surface leaves nothing to draw in.
    EXPECT_EQ(PortableIntersectClipRect(dc_, W + 1, 0, W + 9, H), NULLREGION);
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
    PortableTextOut(dc_, 10, 20, "Clipped", -1);
    EXPECT_EQ(Changed(), 0);
    // Removed, and gone with a new registration of the surface.
    EXPECT_EQ(PortableRemoveClip(dc_), SIMPLEREGION);
    PortableTextOut(dc_, 10, 20, "Clipped", -1);
    const int whole = Changed();
    EXPECT_GT(whole, inside);
    PortableIntersectClipRect(dc_, 0, 0, 1, 1);
    RegisterSurfaceDC(dc_, pixels_.data(), W * 2, W, H);
    PortableSelectObject(dc_, font_);
    PortableSetBkMode(dc_, TRANSPARENT);
    PortableSetTextColor(dc_, RGB(255, 255, 255));
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
    PortableTextOut(dc_, 10, 20, "Clipped", -1);
    EXPECT_EQ(Changed(), whole);
    // No surface: no clip.
    EXPECT_EQ(PortableIntersectClipRect(nullptr, 0, 0, 5, 5), 0);
}

TEST_F(PortableTextCalls, ColoursBecomeRgb565) {
    EXPECT_EQ(ColorRefToRgb565(RGB(255, 0, 0)), 0xF800);
    EXPECT_EQ(ColorRefToRgb565(RGB(0, 255, 0)), 0x07E0);
    EXPECT_EQ(ColorRefToRgb565(RGB(0, 0, 255)), 0x001F);
    EXPECT_EQ(ColorRefToRgb565(0xFF000000u | RGB(0x12, 0x34, 0x56)), 0x11AA);
    LOGFONTA lf = Face("DejaVu Sans", 20, NONANTIALIASED_QUALITY);
    HFONT solid = PortableCreateFontIndirect(&lf);
    PortableSelectObject(dc_, solid);
    PortableSetTextColor(dc_, RGB(255, 0, 0));
    PortableTextOut(dc_, 5, 5, "IIII", -1);
    EXPECT_GT(std::count(pixels_.begin(), pixels_.end(), uint16_t(0xF800)), 0);
    for (uint16_t p : pixels_) EXPECT_TRUE(p == kPaper || p == 0xF800);
    PortableDeleteObject(solid);
}

TEST_F(PortableTextCalls, MultiLineDrawTextGoesThroughTheContextsOwnLayout) {
    const SIZE e = Extent("ab");
    RECT r{0, 0, W, H};
    EXPECT_EQ(PortableDrawText(dc_, "ab\r\ncd", -1, &r, DT_CALCRECT), 2 * e.cy);
    EXPECT_EQ(r.bottom, 2 * e.cy);
    RECT wrap{0, 0, Extent("one two").cx, H};
    EXPECT_EQ(PortableDrawText(dc_, "one two three", -1, &wrap, DT_WORDBREAK | DT_CALCRECT), 2 * e.cy);
    RECT draw{0, 0, W, H};
    EXPECT_EQ(PortableDrawText(dc_, "ab\ncd", -1, &draw, DT_LEFT), 2 * e.cy);
    int lowRows = 0;
    for (int y = e.cy; y < 2 * e.cy; ++y)
        for (int x = 0; x < W; ++x) lowRows += pixels_[y * W + x] != kPaper;
    EXPECT_GT(lowRows, 0);
    EXPECT_EQ(PortableDrawText(dc_, "x", -1, nullptr, DT_SINGLELINE), 0);
}

TEST_F(PortableTextCalls, DeletingTheSelectedFontFallsBackToTheContextsFont) {
    const SIZE before = Extent("Wide words");
    ASSERT_TRUE(PortableDeleteObject(font_));
    font_ = nullptr;
    // The context keeps no font; GDI's own (the system font) measures and draws now.
    const SIZE after = Extent("Wide words");
    EXPECT_NE(after.cy, before.cy);
    EXPECT_EQ(after.cy, 16);
    EXPECT_TRUE(PortableTextOut(dc_, 0, 0, "Wide words", -1));
    EXPECT_GT(Changed(), 0);
}

TEST_F(PortableTextCalls, SelectingOtherObjectsKeepsTheRecordedFont) {
    const SIZE before = Extent("Same");
    HGDIOBJ previous = PortableSelectObject(dc_, reinterpret_cast<HGDIOBJ>(dc_));  // not a font
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(Extent("Same").cx, before.cx);
    EXPECT_EQ(PortableCreateFontIndirect(nullptr), nullptr);
}

TEST_F(PortableTextCalls, AnUnregisteredContextMeasuresButDoesNotDraw) {
    HDC dc = CreateCompatibleDC(nullptr);
    PortableSelectObject(dc, font_);
    SIZE s{};
    EXPECT_TRUE(PortableGetTextExtentPoint32(dc, "Hi", 2, &s));
    EXPECT_EQ(s.cx, Extent("Hi").cx);
    EXPECT_FALSE(PortableTextOut(dc, 0, 0, "Hi", 2));
    DeleteDC(dc);
}

TEST_F(PortableTextCalls, ANullContextMeasuresWithTheFontSelectedIntoIt) {
    SIZE s{};
    EXPECT_FALSE(PortableGetTextExtentPoint32(nullptr, "Hi", 2, &s));
    EXPECT_EQ(PortableSelectObject(nullptr, font_), nullptr);  // GDI's half fails
    EXPECT_TRUE(PortableGetTextExtentPoint32(nullptr, "Hi", 2, &s));
    EXPECT_EQ(s.cx, Extent("Hi").cx);
    EXPECT_FALSE(PortableGetTextExtentPoint32(nullptr, "Hi", 2, nullptr));
    UnregisterSurfaceDC(nullptr);
}

TEST_F(PortableTextCalls, RegisteringAgainResetsTheTextState) {
    PortableSetTextColor(dc_, RGB(255, 0, 0));
    PortableSetBkMode(dc_, TRANSPARENT);
    RegisterSurfaceDC(dc_, pixels_.data(), W * 2, W, H);
    // Black on white, OPAQUE, no recorded font: the emulated context's own selection serves.
    SIZE s = Extent("Reset");
    EXPECT_EQ(s.cy, 23);
    PortableTextOut(dc_, 0, 0, "Reset", -1);
    EXPECT_GT(std::count(pixels_.begin(), pixels_.end(), uint16_t(0xFFFF)), 0);
    EXPECT_EQ(std::count(pixels_.begin(), pixels_.end(), uint16_t(0xF800)), 0);
    // A buffer too small for its rows is never drawn into.
    RegisterSurfaceDC(dc_, pixels_.data(), W, W, H);
    std::fill(pixels_.begin(), pixels_.end(), kPaper);
    EXPECT_FALSE(PortableTextOut(dc_, 0, 0, "x", -1));
    EXPECT_EQ(Changed(), 0);
}

TEST_F(PortableTextCalls, SaveAndRestoreKeepTheContextsSelections) {
    LOGFONTA lf = Face("DejaVu Sans", 30);
    HFONT big = PortableCreateFontIndirect(&lf);
    EXPECT_EQ(SaveDC(dc_), 1);
    EXPECT_EQ(PortableSelectObject(dc_, big), font_);
    EXPECT_EQ(PortableSetTextColor(dc_, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_TRUE(RestoreDC(dc_, -1));
    EXPECT_EQ(PortableSelectObject(dc_, big), font_);
    EXPECT_EQ(PortableSetTextColor(dc_, RGB(4, 5, 6)), RGB(0, 0, 0));
    EXPECT_FALSE(RestoreDC(dc_, -1));
    EXPECT_FALSE(RestoreDC(dc_, 3));
    PortableDeleteObject(big);
}

TEST_F(PortableTextCalls, AFontThatCannotOpenIsTracedOnceAndDrawsNothing) {
    SetFontDirectoriesOverride(std::vector<std::string>{(dir_ / "empty").string()});
    TraceCapture trace;
    LOGFONTA lf = Face("Nothing Here", 12);
    HFONT f = PortableCreateFontIndirect(&lf);
    PortableSelectObject(dc_, f);
    EXPECT_FALSE(PortableTextOut(dc_, 0, 0, "abc", 3));
    EXPECT_FALSE(PortableTextOut(dc_, 0, 0, "abc", 3));
    SIZE s{};
    EXPECT_FALSE(PortableGetTextExtentPoint32(dc_, "abc", 3, &s));
    EXPECT_EQ(trace.Count("text: no font for 'Nothing Here'"), 1);
    EXPECT_EQ(Changed(), 0);
    PortableDeleteObject(f);
}

TEST_F(PortableTextCalls, AddingAPrivateFontRegistersItsFamily) {
    TraceCapture trace;
    fs::create_directories(dir_ / "program" / "Fonts");
    fs::copy_file(kPortableTextDejaVu, dir_ / "program" / "Fonts" / "game.ttf");
    const std::string asked = (dir_ / "program").string() + "\\fonts\\GAME.ttf";
    EXPECT_EQ(PortableAddFontResourceEx(asked.c_str(), FR_PRIVATE, nullptr), 1);
    EXPECT_EQ(trace.CountContaining("' as 'DejaVu Sans'"), 1);
    EXPECT_EQ(FindFontFiles("DejaVu Sans", false).front().path, (dir_ / "program" / "Fonts" / "game.ttf").string());
    EXPECT_TRUE(PortableRemoveFontResourceEx(asked.c_str(), FR_PRIVATE, nullptr));
    EXPECT_EQ(PortableAddFontResourceEx(nullptr, FR_PRIVATE, nullptr), 0);
}

TEST(PortableTextStrings, MakeTextString) {
    EXPECT_EQ(MakeTextString(nullptr, 5), "");
    EXPECT_EQ(MakeTextString("abc", -1), "abc");
    EXPECT_EQ(MakeTextString("abc", 2), "ab");
    EXPECT_EQ(MakeTextString("a\0c", 3), std::string("a\0c", 3));
}

// What a context drew is told to its surface, which compares and redraws only there: every pixel
// the text changed lies inside the bounds given, whatever the text, place, clip and mode.
TEST_F(PortableTextCalls, TheDrawnBoundsHoldEveryPixelTheTextChanged) {
    struct Case {
        const char* name;
        const char* text;
        int x, y;
        bool opaque;
        RECT clip;  // empty: none
    };
    const Case cases[] = {
        {"plain text", "Gathering", 12, 18, false, {}},
        {"opaque box", "Box", 30, 20, true, {}},
        {"past the left and top edges", "Edge text", -9, -5, false, {}},
        {"past the right and bottom edges", "Edge text", W - 10, H - 6, false, {}},
        {"inside a clip", "Clipped", 10, 20, true, {0, 25, W, 32}},
        {"glyphs below the line and above", "gyjpqÅÉ", 40, 10, false, {}},
    };
    for (const Case& c : cases) {
        std::fill(pixels_.begin(), pixels_.end(), kPaper);
        RegisterSurfaceDC(dc_, pixels_.data(), W * 2, W, H);
        PortableSelectObject(dc_, font_);
        PortableSetTextColor(dc_, RGB(255, 255, 255));
        PortableSetBkMode(dc_, c.opaque ? OPAQUE : TRANSPARENT);
        RECT bounds{};
        EXPECT_FALSE(SurfaceDCDrawnBounds(dc_, &bounds)) << c.name << ": nothing drawn yet";
        if (c.clip.right > c.clip.left)
            PortableIntersectClipRect(dc_, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        PortableTextOut(dc_, c.x, c.y, c.text, -1);
        ASSERT_GT(Changed(), 0) << c.name;
        ASSERT_TRUE(SurfaceDCDrawnBounds(dc_, &bounds)) << c.name;
        EXPECT_TRUE(bounds.left >= 0 && bounds.top >= 0 && bounds.right <= W && bounds.bottom <= H) << c.name;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (pixels_[size_t(y) * W + x] != kPaper) {
                    EXPECT_TRUE(x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
                        << c.name << ": " << x << "," << y << " outside the bounds";
                }
    }
    PortableSetBkMode(dc_, TRANSPARENT);
}

// A description's width is the font's average character width, as the font's OS/2 table measures
// it; DejaVu Sans's table (version 1) takes the average over the lower-case letters and the space,
// weighted by how often each appears in English text. A font made with a width measures that
// average, to the rounding of each glyph to whole pixels, and keeps its height; a negative width
// counts as its size, and 0 keeps the face's own proportions.
TEST_F(PortableTextCalls, TheWidthOfADescriptionIsTheFontsAverageCharacterWidth) {
    static constexpr std::pair<char, int> kWeights[] = {
        {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14}, {'h', 42}, {'i', 63},
        {'j', 3},  {'k', 6},  {'l', 35}, {'m', 20}, {'n', 56},  {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49},
        {'s', 56}, {'t', 71}, {'u', 31}, {'v', 10}, {'w', 18},  {'x', 3},  {'y', 18}, {'z', 2},  {' ', 166}};
    auto measure = [this](int32_t height, int32_t width, double* average, SIZE* line) {
        LOGFONTA lf = Face("DejaVu Sans", height);
        lf.lfWidth = width;
        HFONT font = PortableCreateFontIndirect(&lf);
        ASSERT_NE(font, nullptr);
        PortableSelectObject(dc_, font);
        int64_t sum = 0;
        for (const auto& [c, weight] : kWeights) {
            const char text[2] = {c, 0};
            sum += int64_t(Extent(text).cx) * weight;
        }
        *average = double(sum) / 1000.0;
        *line = Extent("The quick brown fox jumps over the lazy dog");
        PortableSelectObject(dc_, font_);
        PortableDeleteObject(font);
    };
    struct Case {
        int32_t height, width;
    } cases[] = {{13, 5}, {13, 6}, {14, 6}, {15, 6}, {17, 5}, {24, 9}, {33, 10}, {-20, 14}, {15, 12}};
    for (const Case& c : cases) {
        double natural = 0, asked = 0, negative = 0;
        SIZE naturalLine{}, askedLine{}, negativeLine{};
        measure(c.height, 0, &natural, &naturalLine);
        measure(c.height, c.width, &asked, &askedLine);
        measure(c.height, -c.width, &negative, &negativeLine);
        EXPECT_NEAR(asked, c.width, 0.5) << c.height << "/" << c.width << " (without a width " << natural << ")";
        EXPECT_EQ(askedLine.cy, naturalLine.cy) << c.height << "/" << c.width << ": the height changed";
        EXPECT_NEAR(double(askedLine.cx) / naturalLine.cx, c.width / natural, 0.05) << c.height << "/" << c.width;
        EXPECT_EQ(negativeLine.cx, askedLine.cx) << c.height << "/" << c.width;
    }
}
