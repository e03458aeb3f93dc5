#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Interface/hud/MapView.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/hud/V3_Discovery.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/hud/WorldHud.h"
#include "core/Global.h"
#include "core/Bookmarks.h"
#include "core/WorldMapCache.h"
#include "input/Mouse.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "ui/WindowLayout.h"
#include "world/ObjectServices.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

namespace pt = qyx::platform;

constexpr int kPicW = WorldMapPicture::kWidth, kPicH = WorldMapPicture::kHeight;

// A generated world picture (every palette colour non-black) and a set of explored cells.
struct GeneratedWorld {
    WorldMapPicture picture;
    std::set<std::pair<int, int>> explored;
    uint32_t questions = 0;

    GeneratedWorld() {
        picture.pixels.resize(WorldMapPicture::kPixelCount);
        for (int y = 0; y < kPicH; ++y)
            for (int x = 0; x < kPicW; ++x) picture.pixels[size_t(y) * kPicW + size_t(x)] = uint8_t(x * 7 + y * 13);
        for (int k = 0; k < 256; ++k) {
            picture.palette[size_t(k) * 3] = uint8_t(k);
            picture.palette[size_t(k) * 3 + 1] = uint8_t(0x80 | k);
            picture.palette[size_t(k) * 3 + 2] = uint8_t(255 - k);
        }
    }
    uint16_t Colour(int x, int y) const {
        const uint8_t k = picture.pixels[size_t(y) * kPicW + size_t(x)];
        return minimap::Rgb565(uint32_t(k) | uint32_t(0x80 | k) << 8 | uint32_t(255 - k) << 16);
    }
    void Install() {
        minimap::MapSources s;
        s.picture = [this](int) -> const WorldMapPicture& { return picture; };
        s.explored = [this](int x, int y, int, int* column, int* row) {
            ++questions;
            *column = x / 16;
            *row = y / 16;
            return explored.count({x / 16, y / 16}) != 0;
        };
        minimap::SetMapSources(std::move(s));
    }
};

GeneratedWorld& World() {
    static GeneratedWorld world;
    return world;
}

// A sprite from an 8-bit image: index 255 is the colour key (magenta), every other index white.
struct KeyedSprite {
    KeyedSprite(int w, int h, const std::function<bool(int c, int r)>& shown)
        : image(size_t(w) * h), palette(768, 255) {
        palette[255 * 3 + 1] = 0;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) image[size_t(r) * w + c] = shown(c, r) ? 1 : 255;
        ok = sprite.LoadSpriteData(image.data(), palette.data(), uint16_t(w), uint16_t(h), 1) == DD_OK;
    }
    std::vector<uint8_t> image, palette;
    CV2Sprite sprite;
    bool ok = false;
};

void ClearBookmarks() {
    Bookmarks& b = Bookmarks::GetInstance();
    for (const Bookmark& e : b.Entries()) b.Remove(e.world, e.x, e.y);
}

class MinimapTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(view_.Ok());
        guiPath_ = std::filesystem::temp_directory_path() / ("minimap_gui_" + std::to_string(::getpid()) + ".ini");
        WindowLayout::Instance().UseFile([this] { return guiPath_.string(); });
        World().explored.clear();
        World().Install();
        ClearBookmarks();
        std::string json = "{\"en\": {";
        for (int id : {853, 854, 968, 969, 1267, 1268, 1269, 1270, 1277, 1278, 1323, 1326, 1378})
            json += "\"" + std::to_string(id) + "\": \"T" + std::to_string(id) + "\", ";
        json +=
            "\"1376\": \"New %d %d %u?\", \"1377\": \"Remove%s %d %d %u?\", \"1379\": \"Added%s %d %d %u\", "
            "\"1380\": \"Removed %s %d %d\"}}";
        LocalizedTextTable::Instance().LoadFromText(json, 0);
        V3_ChatLogDlg::GetInstance().Hide();
        V3_ChatLogDlg::GetInstance().Clear();
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetRadarNpcs(0);
        o.SetRadarObjects(0);
        o.SetRadarMonsters(0);
        o.SetRadarPlayers(0);
        o.SetRadarRange(0);
        o.SetRadarSize(0);
        o.SetCustomizableInterfaces(1);
        o.SetRadarDiscovered(0);
        o.SetDiscoveryDiscovered(0);
        o.SetYourRadarPosition(0);
        o.SetYourDiscoveryPosition(0);
    }
    void TearDown() override {
        minimap::SetMapSources({});
        ClearBookmarks();
        WindowLayout::Instance().UseFile(nullptr);
        std::filesystem::remove(guiPath_);
        UiTest::TearDown();
    }
    static minimap::MapView::Frame Plain() { return minimap::MapView::Frame{}; }

    HeadlessView view_{1024, 768};
    std::filesystem::path guiPath_;
};

// ---- composition ----

TEST_F(MinimapTest, ThePictureIsCentredOnThePlayerAndBlackBeyondTheWorld) {
    struct Case {
        int w, h, px, py;
    };
    const Case cases[] = {{192, 225, 1536, 1536}, {192, 225, 0, 1536}, {192, 225, 3071, 1536}, {192, 225, 1536, 0},
                          {192, 225, 1536, 3071}, {640, 480, 0, 0},    {640, 480, 3071, 3071}, {356, 225, 40, 3060}};
    for (const Case& c : cases) {
        minimap::MapView view;
        view.SetSize(c.w, c.h);
        ASSERT_TRUE(view.Compose(2 * c.px, c.py, 0, Plain()));
        const int ox = 2 * c.px - c.w / 2, oy = c.py - c.h / 2;
        int wrong = 0, black = 0;
        for (int j = 0; j < c.h; ++j)
            for (int i = 0; i < c.w; ++i) {
                const int x = ox + i, y = oy + j;
                const bool inside = x >= 0 && y >= 0 && x < kPicW && y < kPicH;
                const uint16_t expected = inside ? World().Colour(x, y) : 0;
                wrong += view.Pixel(i, j) != expected;
                black += !inside;
            }
        EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << " at " << c.px << "," << c.py;
        EXPECT_EQ(view.Pixel(c.w / 2, c.h / 2), World().Colour(2 * c.px, c.py)) << "the player's tile at the centre";
        if (c.px == 0 || c.px == 3071 || c.py == 0 || c.py == 3071) {
            EXPECT_GT(black, 0);
        }
    }
}

TEST_F(MinimapTest, FogAndBookmarksStayAlignedWithThePictureAtTheWorldEdges) {
    KeyedSprite stamp(48, 32, [](int, int) { return true; });
    ASSERT_TRUE(stamp.ok);
    for (const std::pair<int, int>& at :
         {std::pair{0, 0}, std::pair{3071, 3071}, std::pair{5, 3000}, std::pair{3070, 3}}) {
        SCOPED_TRACE(std::to_string(at.first) + "," + std::to_string(at.second));
        ClearBookmarks();
        World().explored = {{at.first / 16, at.second / 16}};
        ASSERT_TRUE(Bookmarks::GetInstance().Add(0, int16_t(at.first), int16_t(at.second), ""));
        minimap::MapView view;
        view.SetSize(192, 225);
        minimap::MapView::Frame f;
        f.fog = true;
        f.stamp = &stamp.sprite;
        ASSERT_TRUE(view.Compose(2 * at.first, at.second, 0, f));
        const int ox = 2 * at.first - 96, oy = at.second - 112;
        const int cellX = (at.first / 16) * 32, cellY = (at.second / 16) * 16;
        int wrong = 0;
        for (int j = 0; j < 225; ++j)
            for (int i = 0; i < 192; ++i) {
                const int dx = i - 96, dy = j - 112;
                if (dx * dx + dy * dy <= 13) continue;  // the disc
                const int x = ox + i, y = oy + j;
                const bool shown = x >= 0 && y >= 0 && x < kPicW && y < kPicH && x >= cellX - 8 && x < cellX + 40 &&
                                   y >= cellY - 8 && y < cellY + 24;
                wrong += view.Pixel(i, j) != (shown ? World().Colour(x, y) : 0);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(view.Pixel(96, 112), minimap::kDiscInside) << "the bookmark on the player's tile";
    }
}

TEST_F(MinimapTest, OneExploredCellShowsExactlyTheStampsArea) {
    auto pattern = [](int c, int r) { return (c + 2 * r) % 5 != 0; };
    KeyedSprite stamp(48, 32, pattern);
    KeyedSprite wide(70, 50, [](int, int) { return true; });
    ASSERT_TRUE(stamp.ok && wide.ok);
    World().explored = {{62, 100}};
    const int cellX = 62 * 32, cellY = 100 * 16;
    for (CV2Sprite* s : {&stamp.sprite, &wide.sprite}) {
        minimap::MapView view;
        view.SetSize(640, 480);
        minimap::MapView::Frame f;
        f.fog = true;
        f.stamp = s;
        ASSERT_TRUE(view.Compose(2 * 990, 1605, 0, f));
        const int ox = 2 * 990 - 320, oy = 1605 - 240;
        int wrong = 0, shownCount = 0;
        for (int j = 0; j < 480; ++j)
            for (int i = 0; i < 640; ++i) {
                const int c = ox + i - (cellX - 8), r = oy + j - (cellY - 8);
                const bool inStamp = c >= 0 && r >= 0 && c < 48 && r < 32;
                const bool shown = inStamp && (s == &wide.sprite || pattern(c, r));
                shownCount += shown;
                wrong += view.Pixel(i, j) != (shown ? World().Colour(ox + i, oy + j) : 0);
            }
        EXPECT_EQ(wrong, 0) << (s == &wide.sprite ? "a larger stamp is cut to 48 x 32" : "the stamp's pattern");
        EXPECT_GT(shownCount, 0);
    }
    // Without the stamp sprite nothing of the picture shows.
    minimap::MapView view;
    view.SetSize(192, 225);
    minimap::MapView::Frame f;
    f.fog = true;
    ASSERT_TRUE(view.Compose(2 * 990, 1605, 0, f));
    int lit = 0;
    for (int j = 0; j < 225; ++j)
        for (int i = 0; i < 192; ++i) lit += view.Pixel(i, j) != 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(MinimapTest, GridAndMaskSizesFollowTheMapSize) {
    struct Case {
        int w, h, columns, rows, maskW, maskH;
    };
    for (const Case& c :
         {Case{192, 225, 7, 15, 240, 256}, Case{356, 225, 12, 15, 400, 256}, Case{640, 480, 21, 31, 688, 512}}) {
        minimap::MapView view;
        view.SetSize(c.w, c.h);
        EXPECT_EQ(view.Grid().Width(), c.columns);
        EXPECT_EQ(view.Grid().Height(), c.rows);
        EXPECT_EQ(view.MaskWidth(), c.maskW);
        EXPECT_EQ(view.MaskHeight(), c.maskH);
    }
    // Every cell of the widest unaligned view lands inside the grid.
    World().explored.clear();
    for (int gy = 0; gy < 192; ++gy)
        for (int gx = 0; gx < 192; ++gx) World().explored.insert({gx, gy});
    minimap::MapView view;
    view.SetSize(640, 480);
    ASSERT_TRUE(view.Compose(2 * 1000 + 1, 1000, 0, Plain()));
    int set = 0;
    for (int r = 0; r < 31; ++r)
        for (int c = 0; c < 21; ++c) set += view.Grid().At(c, r) == 1u;
    EXPECT_EQ(set, 21 * 31);
}

TEST_F(MinimapTest, TheCopyLeavesTheCanvasColourKeyAlone) {
    KeyedSprite canvas(192, 225, [](int c, int r) { return !(c < 20 || (r > 100 && r < 110) || (c + r) % 9 == 0); });
    ASSERT_TRUE(canvas.ok);
    minimap::MapView view;
    view.SetSize(192, 225);
    ASSERT_TRUE(view.Compose(2 * 1000, 1000, 0, Plain()));
    DDrawSurface* surface = minimap::SpriteSurface(&canvas.sprite);
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(view.CopyTo(surface));
    const minimap::LockedPixels pixels(surface);
    ASSERT_TRUE(pixels.Ok());
    int wrong = 0, keys = 0;
    for (int r = 0; r < 225; ++r)
        for (int c = 0; c < 192; ++c) {
            const bool key = canvas.image[size_t(r) * 192 + c] == 255;
            keys += key;
            const uint16_t v = pixels.Row(r)[c];
            wrong += key ? pixels.Shown(v) : v != view.Pixel(c, r);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(keys, 20 * 225);
}

TEST_F(MinimapTest, SquaresTakeTheStyleColourWithAHalfBrightRing) {
    struct Case {
        uint32_t style;
        uint16_t inside, ring;
    };
    for (const Case& c :
         {Case{0xFF9B00, 0x04DF, 0x026F}, Case{0x32CD32, 0x3666, 0x1B23}, Case{0x4BA5FF, 0xFD29, 0x7A84}}) {
        EXPECT_EQ(minimap::Rgb565(c.style), c.inside);
        EXPECT_EQ(minimap::DarkenRgb565(c.inside, 1), c.ring);
    }
    // Squares: top-left at the object's view pixel, only strictly inside 0 < col < W - 8 and
    // 0 < row < H - 8; a later one overwrites an earlier one.
    const int px = 1000, py = 1000, ox = 2 * px - 96, oy = py - 112;
    auto tileFor = [&](int col, int row) { return minimap::ObjectSquare{(col + ox) / 2, row + oy, 0x04DF}; };
    std::vector<minimap::ObjectSquare> squares = {tileFor(10, 20),  tileFor(0, 40),    tileFor(184, 60), tileFor(50, 0),
                                                  tileFor(50, 217), tileFor(182, 216), tileFor(12, 20)};
    squares.back().colour = 0xFD29;
    minimap::MapView view;
    view.SetSize(192, 225);
    minimap::MapView::Frame f;
    f.squares = &squares;
    ASSERT_TRUE(view.Compose(2 * px, py, 0, f));
    EXPECT_EQ(view.Pixel(10, 20), 0x026F);
    EXPECT_EQ(view.Pixel(11, 21), 0x04DF);
    EXPECT_EQ(view.Pixel(12, 22), 0x7A84) << "the later square's ring over the earlier one";
    EXPECT_EQ(view.Pixel(13, 21), 0xFD29);
    EXPECT_EQ(view.Pixel(16, 24), 0x7A84);
    EXPECT_EQ(view.Pixel(182, 216), 0x026F) << "the last place inside";
    for (const std::pair<int, int>& out : {std::pair{0, 40}, std::pair{184, 60}, std::pair{50, 0}, std::pair{50, 217}})
        EXPECT_EQ(view.Pixel(out.first + 2, out.second + 2), World().Colour(ox + out.first + 2, oy + out.second + 2))
            << out.first << "," << out.second << " is not marked";
}

TEST_F(MinimapTest, TheMarkerAndTheBookmarkDiscs) {
    ASSERT_TRUE(Bookmarks::GetInstance().Add(0, 1010, 1005, "a"));
    ASSERT_TRUE(Bookmarks::GetInstance().Add(1, 1000, 1000, "other world"));
    minimap::MapView view;
    view.SetSize(192, 225);
    minimap::MapView::Frame f;
    f.playerMarker = true;
    ASSERT_TRUE(view.Compose(2 * 1000, 1000, 0, f));
    EXPECT_EQ(view.Pixel(96, 112), 0x0000);
    EXPECT_EQ(view.Pixel(97, 113), 0xFFFF);
    EXPECT_EQ(view.Pixel(100, 116), 0x0000);
    const int col = 96 + 20, row = 112 + 5;
    struct Off {
        int a, b;
        uint16_t expected;
    };
    for (const Off& o : {Off{0, 0, 0xFEE0}, Off{2, 1, 0xFEE0}, Off{2, 2, 0xAC60}, Off{3, 2, 0xAC60}, Off{-3, 0, 0xAC60},
                         Off{0, -3, 0xAC60}})
        EXPECT_EQ(view.Pixel(col + o.a, row + o.b), o.expected) << o.a << "," << o.b;
    EXPECT_EQ(view.Pixel(col + 3, row + 3), World().Colour(2 * 1010 + 3 - 0, 1005 + 3)) << "outside the disc";
}

TEST_F(MinimapTest, AWorldOutsideZeroToSevenKeepsThePicture) {
    minimap::MapView view;
    view.SetSize(192, 225);
    ASSERT_TRUE(view.Compose(2 * 1000, 1000, 3, Plain()));
    const uint16_t before = view.Pixel(50, 50);
    EXPECT_FALSE(view.Compose(2 * 400, 400, 8, Plain()));
    EXPECT_FALSE(view.Compose(2 * 400, 400, 0xFF, Plain()));
    EXPECT_EQ(view.Pixel(50, 50), before);
    EXPECT_EQ(view.LabelWorld(), 3);
}

TEST_F(MinimapTest, OneExploredQuestionPerCellTheViewTouches) {
    minimap::MapView view;
    view.SetSize(640, 480);
    ASSERT_TRUE(view.Compose(2 * 1000, 1000, 0, Plain()));
    EXPECT_LE(view.ExploredQueries(), 1u + 21 * 31);
    EXPECT_GE(view.ExploredQueries(), 20u * 30);
}

// ---- labels ----

struct Drawn {
    std::string text;
    pt::RECT rect;
    uint32_t colour, flags;
};

class RecordingDevice final : public minimap::LabelDevice {
public:
    int32_t TextWidth(const std::string& text) override { return int32_t(text.size()) * 6; }
    void DrawText(const std::string& text, const pt::RECT& rect, uint32_t colour, uint32_t flags) override {
        drawn.push_back({text, rect, colour, flags});
    }
    std::vector<Drawn> drawn;
};

TEST_F(MinimapTest, LabelPlacement) {
    struct Case {
        int col, row, textWidth, w, h;
        bool placed;
        pt::RECT rect;
    };
    const Case cases[] = {
        {96, 100, 40, 192, 225, true, {72, 82, 120, 96}},    // centred above the mark
        {96, 100, 4, 192, 225, true, {84, 82, 108, 96}},     // at least 24 wide
        {96, 5, 40, 192, 225, true, {72, 0, 120, 14}},       // not above the top
        {3, 100, 40, 192, 225, true, {2, 82, 50, 96}},       // 2 pixels inside the left side
        {190, 100, 40, 192, 225, true, {142, 82, 190, 96}},  // and the right side
        {96, 100, 500, 192, 225, true, {2, 82, 190, 96}},    // at most W - 4 wide
        {320, 470, 100, 640, 480, true, {266, 452, 374, 466}}, {2, 10, 40, 4, 10, false, {}},  // nothing left of it
    };
    for (const Case& c : cases) {
        pt::RECT r{};
        const bool placed = minimap::PlaceLabel(c.col, c.row, c.textWidth, c.w, c.h, r);
        EXPECT_EQ(placed, c.placed) << c.col << "," << c.row;
        if (!placed || !c.placed) continue;
        EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
                  std::vector<int>({c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}))
            << c.col << "," << c.row << " width " << c.textWidth;
    }
}

TEST_F(MinimapTest, LabelsAreDrawnWithAShadowOnlyForNamedBookmarksOfTheWorldInView) {
    Bookmarks& b = Bookmarks::GetInstance();
    ASSERT_TRUE(b.Add(0, 1000, 1000, "Home"));
    ASSERT_TRUE(b.Add(0, 1001, 1001, ""));
    ASSERT_TRUE(b.Add(1, 1000, 1000, "Elsewhere"));
    ASSERT_TRUE(b.Add(0, 1500, 1000, "Far"));
    minimap::MapView view;
    view.SetSize(192, 225);
    RecordingDevice device;
    view.DrawBookmarkLabels(device);
    EXPECT_TRUE(device.drawn.empty()) << "nothing before a composition";
    ASSERT_TRUE(view.Compose(2 * 1000, 1000, 0, Plain()));
    view.DrawBookmarkLabels(device);
    ASSERT_EQ(device.drawn.size(), 2u);
    const pt::RECT r = device.drawn[1].rect;
    EXPECT_EQ(device.drawn[0].text, "Home");
    EXPECT_EQ(device.drawn[0].colour, 0x000000u);
    EXPECT_EQ(std::vector<int>({device.drawn[0].rect.left, device.drawn[0].rect.top}),
              std::vector<int>({r.left + 1, r.top + 1}));
    EXPECT_EQ(device.drawn[1].colour, 0xDCFFu);
    EXPECT_EQ(device.drawn[0].flags, 0x8825u);
    EXPECT_EQ(device.drawn[1].flags, 0x8825u);
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), std::vector<int>({80, 94, 112, 108}));
    view.InvalidateMap();
    device.drawn.clear();
    view.DrawBookmarkLabels(device);
    EXPECT_TRUE(device.drawn.empty()) << "an invalidated map places no labels";
}

// The labels reach the canvas through its device context: text in 0xDCFF over a black shadow one
// pixel right and down, nothing outside the label's box, and the context is given back.
TEST_F(MinimapTest, LabelsAreWrittenOntoTheCanvasWithTheirShadow) {
    ASSERT_TRUE(Bookmarks::GetInstance().Add(0, 1000, 1040, "Harbour gate"));
    KeyedSprite canvas(192, 225, [](int, int) { return true; });
    ASSERT_TRUE(canvas.ok);
    DDrawSurface* surface = minimap::SpriteSurface(&canvas.sprite);
    ASSERT_NE(surface, nullptr);
    minimap::MapView view;
    view.SetSize(192, 225);
    ASSERT_TRUE(view.Compose(2 * 1000, 1000, 0, Plain()));
    ASSERT_TRUE(view.CopyTo(surface));
    view.DrawBookmarkLabels(surface);

    RecordingDevice measure;
    view.DrawBookmarkLabels(measure);
    ASSERT_EQ(measure.drawn.size(), 2u);
    const pt::RECT box = measure.drawn[1].rect;
    const minimap::LockedPixels pixels(surface);
    ASSERT_TRUE(pixels.Ok()) << "the device context was released";
    int text = 0, shadow = 0, outside = 0;
    for (int r = 0; r < 225; ++r)
        for (int c = 0; c < 192; ++c) {
            const uint16_t v = pixels.Row(r)[c];
            if (v == view.Pixel(c, r)) continue;
            const bool inBox = c >= box.left && c < box.right + 1 && r >= box.top && r < box.bottom + 1;
            outside += !inBox;
            text += v == minimap::Rgb565(minimap::kLabelColour);
            shadow += v == 0;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(text, 10);
    EXPECT_GT(shadow, 10);
}

// ---- the bookmark editor ----

// A window that hands the prompts' answers to its editor.
class EditorOwner : public BoxUi {
public:
    EditorOwner() : editor(this, {6001, 6002, 6003}) {}
    void OnConfirmResult(bool yes, int mode) override {
        if (!editor.OnConfirm(yes, mode, [this] { ++changes; })) ++passedOn;
    }
    void OnAskValueResult(bool ok, int mode, const char* text, const char*, HotKey) override {
        if (!editor.OnAskValue(ok, mode, text, [this] { ++changes; })) ++passedOn;
    }
    minimap::BookmarkEditor editor;
    int changes = 0, passedOn = 0;
};

TEST_F(MinimapTest, TheEditorOffersTheNearestBookmarkWithinSevenPixels) {
    // Player (1000, 1000) on a 192 x 225 map: view pixel (dx, dy) is tile ((dx + 1904) / 2, dy + 888).
    struct Mark {
        uint8_t world;
        int16_t x, y;
        const char* label;
    };
    struct Case {
        const char* what;
        std::vector<Mark> marks;
        int dx, dy;
        bool offersRemoval;
        int16_t x, y;
    };
    const Case cases[] = {
        {"none: a new one at the tile", {}, 96, 112, false, 1000, 1000},
        {"one within reach", {{0, 1002, 1001, "A"}}, 96, 112, true, 1002, 1001},
        {"the smaller |dx| + |dy| wins", {{0, 998, 1002, "B"}, {0, 1002, 1000, "A"}}, 96, 112, true, 1002, 1000},
        {"on a tie the first", {{0, 1002, 1000, "A"}, {0, 998, 1000, "C"}}, 96, 112, true, 1002, 1000},
        {"8 pixels down is no candidate", {{0, 1000, 1008, "D"}}, 96, 112, false, 1000, 1000},
        {"8 pixels across is no candidate", {{0, 1004, 1000, "E"}}, 96, 112, false, 1000, 1000},
        {"7 and 7 still is", {{0, 1003, 1007, "F"}}, 95, 112, true, 1003, 1007},
        {"other worlds do not count", {{2, 1000, 1000, "G"}}, 96, 112, false, 1000, 1000},
    };
    V3_ConfirmDlg& confirm = V3_ConfirmDlg::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearBookmarks();
        for (const Mark& m : c.marks) ASSERT_TRUE(Bookmarks::GetInstance().Add(m.world, m.x, m.y, m.label));
        EditorOwner owner;
        ASSERT_TRUE(owner.editor.Pick(c.dx, c.dy, 192, 225, 1000, 1000, 0));
        EXPECT_EQ(owner.editor.GetState(),
                  c.offersRemoval ? minimap::BookmarkEditor::kConfirmRemove : minimap::BookmarkEditor::kConfirmNew);
        EXPECT_EQ(owner.editor.X(), c.x);
        EXPECT_EQ(owner.editor.Y(), c.y);
        EXPECT_TRUE(confirm.IsVisible());
        EXPECT_EQ(confirm.GetOwner(), &owner);
        EXPECT_EQ(confirm.GetMode(), c.offersRemoval ? 6002 : 6001);
        EXPECT_EQ((UIPoint{confirm.GetRect().left, confirm.GetRect().top}), (UIPoint{1024 / 2 - 140, 768 / 2 - 60}));
        confirm.Hide();
        EXPECT_EQ(owner.editor.GetState(), minimap::BookmarkEditor::kNone) << "no ends the edit";
        EXPECT_EQ(owner.changes, 0);
    }
}

TEST_F(MinimapTest, TheEditorDeclinesClicksOffTheMapOrOffTheWorld) {
    EditorOwner owner;
    struct Case {
        int dx, dy, px, py;
    };
    for (const Case& c :
         {Case{-1, 10, 1000, 1000}, Case{10, -1, 1000, 1000}, Case{192, 10, 1000, 1000}, Case{10, 225, 1000, 1000},
          Case{10, 10, 10, 1000}, Case{10, 10, 1000, 20}, Case{190, 100, 3071, 1000}, Case{100, 220, 1000, 3071}})
        EXPECT_FALSE(owner.editor.Pick(c.dx, c.dy, 192, 225, c.px, c.py, 0))
            << c.dx << "," << c.dy << " at " << c.px << "," << c.py;
    EXPECT_EQ(owner.editor.GetState(), minimap::BookmarkEditor::kNone);
}

TEST_F(MinimapTest, AddingAskesForTheLabelAndRemovingSaysSo) {
    EditorOwner owner;
    V3_ConfirmDlg& confirm = V3_ConfirmDlg::GetInstance();
    V3_AskValueDlg& ask = V3_AskValueDlg::GetInstance();
    ASSERT_TRUE(owner.editor.Pick(96, 112, 192, 225, 1000, 1000, 3));
    EXPECT_EQ(confirm.GetMessage(), "New 1000 1000 3?");
    confirm.Accept();
    EXPECT_EQ(owner.editor.GetState(), minimap::BookmarkEditor::kAskLabel);
    EXPECT_TRUE(ask.IsVisible());
    EXPECT_EQ(ask.GetMode(), 6003);
    EXPECT_EQ(ask.GetOwner(), &owner);
    EXPECT_EQ(ask.GetTitle(), "T1378");
    EXPECT_EQ(ask.GetMaxLength(), 32u);
    ask.SetTexts("Home; \"#1\"", "");
    ask.Answer(true);
    ASSERT_EQ(Bookmarks::GetInstance().Count(), 1u);
    EXPECT_EQ(Bookmarks::GetInstance().Entries()[0].label, "Home; \"#1\"");
    EXPECT_EQ(owner.changes, 1);
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"Added (Home; \"#1\") 1000 1000 3", 0xDCFF}}));
    EXPECT_EQ(owner.editor.GetState(), minimap::BookmarkEditor::kNone);

    // Removal; its translated chat text does not fit its values, so the built-in text is used.
    ASSERT_TRUE(owner.editor.Pick(97, 113, 192, 225, 1000, 1000, 3));
    EXPECT_EQ(confirm.GetMessage(), "Remove (Home; \"#1\") 1000 1000 3?");
    confirm.Accept();
    EXPECT_EQ(Bookmarks::GetInstance().Count(), 0u);
    EXPECT_EQ(owner.changes, 2);
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"Bookmark removed at 1000, 1000 (world 3).", 0xDCFF}}));

    // Cancelling the label changes nothing.
    ASSERT_TRUE(owner.editor.Pick(96, 112, 192, 225, 1000, 1000, 3));
    confirm.Accept();
    ask.Answer(false);
    EXPECT_EQ(Bookmarks::GetInstance().Count(), 0u);
    EXPECT_EQ(owner.editor.GetState(), minimap::BookmarkEditor::kNone);
    EXPECT_TRUE(TakeLogLines().empty());
    EXPECT_EQ(owner.passedOn, 0);
}

TEST_F(MinimapTest, TheTwoHundredFiftySeventhBookmarkIsRefusedSilently) {
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(Bookmarks::GetInstance().Add(7, int16_t(i), 5, ""));
    EditorOwner owner;
    ASSERT_TRUE(owner.editor.Pick(96, 112, 192, 225, 1000, 1000, 0));
    V3_ConfirmDlg::GetInstance().Accept();
    V3_AskValueDlg::GetInstance().SetTexts("", "");
    V3_AskValueDlg::GetInstance().Answer(true);
    EXPECT_EQ(Bookmarks::GetInstance().Count(), 256u);
    EXPECT_EQ(owner.changes, 0);
    EXPECT_TRUE(TakeLogLines().empty());
    EXPECT_EQ(owner.editor.GetState(), minimap::BookmarkEditor::kNone);
}

TEST_F(MinimapTest, AnswersOfOtherPromptsArePassedOn) {
    EditorOwner owner;
    owner.OnConfirmResult(true, 77);
    owner.OnAskValueResult(true, 6003, "x", "", HotKey{});
    EXPECT_EQ(owner.passedOn, 2) << "no edit running";
    EXPECT_EQ(Bookmarks::GetInstance().Count(), 0u);
}

// ---- the radar ----

class RadarTest : public MinimapTest {
protected:
    void SetUp() override {
        MinimapTest::SetUp();
        V3_Radar& radar = V3_Radar::GetInstance();
        radar.ApplySize();
        radar.ApplyOptions(false);
        radar.Hide();
        TakeLogLines();
    }
    void TearDown() override {
        V3_Radar::GetInstance().Hide();
        CharacterOptions::Instance().SetRadarSize(0);
        V3_Radar::GetInstance().ApplySize();
        MinimapTest::TearDown();
    }
};

TEST_F(RadarTest, SizesCycleAndUnknownSizesAreSmall) {
    V3_Radar& radar = V3_Radar::GetInstance();
    WindowLayout::Instance().SetRadarPos(2000, -5);
    radar.Open();
    std::vector<std::array<int, 3>> seen;
    for (int i = 0; i < 4; ++i) {
        radar.CycleSize();
        seen.push_back({radar.GetSizeSetting(), radar.Width(), radar.Height()});
    }
    EXPECT_EQ(seen, (std::vector<std::array<int, 3>>{{1, 356, 225}, {2, 640, 480}, {0, 192, 225}, {1, 356, 225}}));
    EXPECT_EQ(radar.GetFrameGraphic()->GetRect(), radar.GetRect());
    EXPECT_EQ(radar.GetRect(), UIRect(1024 - 356, 0, 1024, 225)) << "the stored place clamped to the view";
    EXPECT_EQ(radar.StoredPosition(), (UIPoint{1024 - 356, 0}));

    CharacterOptions::Instance().SetRadarSize(7);
    radar.ApplySize();
    EXPECT_EQ(radar.GetSizeSetting(), 0);
    EXPECT_EQ(radar.Width(), 192);
    EXPECT_EQ(CharacterOptions::Instance().GetRadarSize(), 7) << "the option keeps its value";
    radar.CycleSize();
    EXPECT_EQ(radar.GetSizeSetting(), 1);
}

// A control's rectangle relative to the window's top-left corner.
std::array<int, 4> Relative(GameUi& control, GameUi& window) {
    const UIRect c = control.GetRect(), w = window.GetRect();
    return {c.left - w.left, c.top - w.top, c.right - w.left, c.bottom - w.top};
}

TEST_F(RadarTest, ControlsArePlacedForEachSize) {
    V3_Radar& radar = V3_Radar::GetInstance();
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetRadarPosition(1);
    o.SetRadarButtons(1);
    WindowLayout::Instance().SetRadarPinned(false);
    radar.ApplyOptions(false);
    WindowLayout::Instance().SetRadarPos(10, 20);
    struct Case {
        uint8_t size;
        int w, h, westLeft;
    };
    for (const Case& c : {Case{0, 192, 225, 29}, Case{1, 356, 225, 29}, Case{2, 640, 480, 9}}) {
        SCOPED_TRACE(int(c.size));
        o.SetRadarSize(c.size);
        radar.ApplySize();
        const int hw = c.w / 2, hh = c.h / 2;
        EXPECT_EQ(radar.GetRect(), UIRect(10, 20, 10 + c.w, 20 + c.h));
        EXPECT_EQ(radar.MapControl().GetRect(), radar.GetRect());
        EXPECT_EQ(radar.GetFrameGraphic()->GetRect(), radar.GetRect());
        EXPECT_TRUE(radar.MapControl().IsVisible());
        EXPECT_EQ(Relative(radar.NorthLabel(), radar), (std::array<int, 4>{hw - 8, 8, hw + 8, 24}));
        EXPECT_EQ(Relative(radar.SouthLabel(), radar), (std::array<int, 4>{hw - 8, c.h - 40, hw + 8, c.h - 24}));
        EXPECT_EQ(Relative(radar.WestLabel(), radar),
                  (std::array<int, 4>{c.westLeft, hh - 8, c.westLeft + 16, hh + 8}));
        EXPECT_EQ(Relative(radar.EastLabel(), radar), (std::array<int, 4>{c.w - 24, hh - 8, c.w - 8, hh + 8}));
        EXPECT_EQ(Relative(radar.PositionPlate(), radar), (std::array<int, 4>{hw - 50, c.h - 24, hw + 50, c.h - 8}));
        EXPECT_EQ(Relative(radar.PositionText(), radar), (std::array<int, 4>{hw - 50, c.h - 24, hw + 50, c.h - 8}));
        EXPECT_EQ(Relative(radar.DragArea(), radar), (std::array<int, 4>{27, 0, c.w, c.h}));
        EXPECT_EQ(Relative(radar.ButtonAt(V3_Radar::kPin), radar), (std::array<int, 4>{8, 8, 28, 27}));
        EXPECT_EQ(Relative(radar.ButtonAt(V3_Radar::kRefresh), radar), (std::array<int, 4>{8, 179, 28, 198}));
    }
}

TEST_F(RadarTest, ButtonAndPositionOptionsShowHideAndPlaceTheirControls) {
    V3_Radar& radar = V3_Radar::GetInstance();
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetRadarPosition(1);
    o.SetRadarButtons(1);
    WindowLayout::Instance().SetRadarPos(10, 20);
    radar.ApplyOptions(false);
    radar.ApplySize();
    radar.ToggleButtons(false);
    EXPECT_TRUE(o.GetRadarButtons()) << "hidden: nothing happens";
    radar.Open();
    radar.ToggleButtons(false);
    EXPECT_FALSE(o.GetRadarButtons());
    for (int b = 0; b < V3_Radar::kButtons; ++b) EXPECT_FALSE(radar.ButtonAt(V3_Radar::Button(b)).IsVisible()) << b;
    EXPECT_EQ(Relative(radar.DragArea(), radar)[0], 27) << "the drag area keeps its place";
    radar.TogglePositionText(false);
    EXPECT_FALSE(radar.PositionPlate().IsVisible());
    EXPECT_FALSE(radar.PositionText().IsVisible());
    EXPECT_EQ(Relative(radar.SouthLabel(), radar)[1], 225 - 24) << "the south label moves down to the edge";
    radar.TogglePositionText(false);
    radar.ToggleButtons(false);
    EXPECT_TRUE(radar.PositionText().IsVisible());
    EXPECT_TRUE(radar.ButtonAt(V3_Radar::kRefresh).IsVisible());
    EXPECT_EQ(Relative(radar.SouthLabel(), radar)[1], 225 - 40);
    EXPECT_EQ(TakeLogLines(),
              (std::vector<LogLine>{
                  {"T1323 : off", 0xDCFF}, {"T1326 : off", 0xDCFF}, {"T1326 : on", 0xDCFF}, {"T1323 : on", 0xDCFF}}));
}

// The fog and alpha buttons store their option and rebuild the map's buffers; alpha switches the
// masked drawing of the pictures and buttons, not of the drag area or the text.
TEST_F(RadarTest, FogAndAlphaButtonsStoreTheirOptionAndRebuildTheMap) {
    V3_Radar& radar = V3_Radar::GetInstance();
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetRadarAlpha(0);
    radar.ApplyOptions(false);
    radar.Open();
    radar.RefreshMap();
    ASSERT_FALSE(radar.FogButton().IsChecked());
    radar.FogButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(radar.FogButton().IsChecked());
    EXPECT_TRUE(o.GetRadarDiscovered());
    EXPECT_EQ(radar.View().LabelWorld(), 255) << "the map was rebuilt";

    ASSERT_TRUE(radar.AlphaButton().IsChecked()) << "checked while RADAR_ALPHA is off";
    radar.AlphaButton().GetEvent()->LeftClicked();
    EXPECT_FALSE(radar.AlphaButton().IsChecked());
    EXPECT_TRUE(o.GetRadarAlpha());
    for (GameUi* c : std::initializer_list<GameUi*>{&radar.MapControl(), radar.GetFrameGraphic(), &radar.NorthLabel(),
                                                    &radar.PositionPlate(), &radar.ButtonAt(V3_Radar::kRefresh)})
        EXPECT_TRUE(c->IsHighlighted());
    EXPECT_FALSE(radar.DragArea().IsHighlighted());
    EXPECT_FALSE(radar.PositionText().IsHighlighted());
    radar.AlphaButton().GetEvent()->LeftClicked();
    EXPECT_FALSE(o.GetRadarAlpha());
    EXPECT_FALSE(radar.MapControl().IsHighlighted());
    radar.FogButton().GetEvent()->LeftClicked();
    EXPECT_FALSE(o.GetRadarDiscovered());
}

// A move follows the pointer inside the view at every draw and is stored at the release only.
TEST_F(RadarTest, AMoveFollowsThePointerInsideTheViewAndIsStoredAtTheRelease) {
    V3_Radar& radar = V3_Radar::GetInstance();
    WindowLayout::Instance().SetRadarPinned(false);
    WindowLayout::Instance().SetRadarPos(300, 300);
    radar.ApplyOptions(false);
    radar.ApplySize();
    radar.Open();
    struct Case {
        int toX, toY;
        UIPoint at;
    };
    for (const Case& c :
         {Case{5000, 5000, {1024 - 192, 768 - 225}}, Case{-5000, -5000, {0, 0}}, Case{150, 130, {50, 30}}}) {
        const UIPoint from = radar.StoredPosition();
        Mouse::SetPosition(100, 100);
        radar.BeginMove({100, 100});
        ASSERT_TRUE(radar.IsMoving());
        Mouse::SetPosition(c.toX, c.toY);
        radar.Draw(nullptr);
        EXPECT_EQ((UIPoint{radar.GetRect().left, radar.GetRect().top}), c.at) << "while moving";
        EXPECT_EQ(radar.StoredPosition(), from) << "not stored before the release";
        radar.EndMove();
        EXPECT_EQ(radar.StoredPosition(), c.at);
        EXPECT_EQ(WindowLayout::Instance().GetRadarX(192), c.at.x);
        EXPECT_EQ(WindowLayout::Instance().GetRadarY(), c.at.y);
    }
    radar.EndMove();
    EXPECT_FALSE(radar.IsMoving());
}

// Either wheel direction over the radar's frame steps the size forward; elsewhere, or while the
// radar is hidden, the wheel is not the radar's.
TEST_F(RadarTest, TheWheelOverTheRadarStepsItsSize) {
    V3_Radar& radar = V3_Radar::GetInstance();
    WindowLayout::Instance().SetRadarPos(100, 100);
    radar.ApplySize();
    EXPECT_FALSE(RouteHudWheel({150, 150}, true)) << "hidden";
    EXPECT_EQ(radar.GetSizeSetting(), 0);
    radar.Open();
    struct Step {
        UIPoint at;
        bool towardUser, taken;
        int size;
    };
    for (const Step& s : {Step{{150, 150}, true, true, 1}, Step{{440, 300}, false, true, 2},
                          Step{{100 + 639, 100 + 479}, true, true, 0}, Step{{100 + 192, 150}, false, false, 0},
                          Step{{99, 150}, true, false, 0}}) {
        EXPECT_EQ(RouteHudWheel(s.at, s.towardUser), s.taken) << s.at.x << "," << s.at.y;
        EXPECT_EQ(radar.GetSizeSetting(), s.size) << s.at.x << "," << s.at.y;
    }
}

TEST_F(RadarTest, FiltersAreHideSwitchesAndSayTheirState) {
    V3_Radar& radar = V3_Radar::GetInstance();
    V3OptionsDlg& options = V3OptionsDlg::GetInstance();
    radar.ToggleNpcs(true);
    EXPECT_FALSE(CharacterOptions::Instance().GetRadarNpcs()) << "hidden: nothing happens";
    EXPECT_TRUE(TakeLogLines().empty());

    radar.Open();
    const uint32_t rebuilds = options.RebuildCount();
    EXPECT_TRUE(radar.ButtonAt(V3_Radar::kNpcs).IsChecked());
    radar.ToggleNpcs(true);
    EXPECT_TRUE(CharacterOptions::Instance().GetRadarNpcs());
    EXPECT_FALSE(radar.ButtonAt(V3_Radar::kNpcs).IsChecked());
    EXPECT_EQ(options.RebuildCount(), rebuilds + 1);
    radar.ToggleNpcs(false);
    EXPECT_EQ(options.RebuildCount(), rebuilds + 1);
    radar.TogglePlayers(true);
    EXPECT_EQ(TakeLogLines(),
              (std::vector<LogLine>{{"T1269 : on", 0xDCFF}, {"T1269 : off", 0xDCFF}, {"T1267 : on", 0xDCFF}}));
    radar.TogglePlayers(true);
    TakeLogLines();
}

TEST_F(RadarTest, AttackRangeNeedsALargeView) {
    V3_Radar& radar = V3_Radar::GetInstance();
    radar.Open();
    Global::GetInstance().SetViewSize(1280, 720);
    radar.ToggleAttackRange(true);
    EXPECT_FALSE(CharacterOptions::Instance().GetRadarRange());
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"T1278", 0xDCFF}}));
    Global::GetInstance().SetViewSize(1600, 800);
    radar.ToggleAttackRange(true);
    EXPECT_TRUE(CharacterOptions::Instance().GetRadarRange());
    EXPECT_TRUE(radar.ButtonAt(V3_Radar::kRange).IsChecked());
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"T1277 : on", 0xDCFF}}));
    CharacterOptions::Instance().SetRadarRange(0);
}

// The world's mouse pass shows the move cursor over the drag area, not while pinned (the area is
// empty then) and not over the button column.
TEST_F(RadarTest, TheDragAreaIsAMoveHandleUnlessPinned) {
    V3_Radar& radar = V3_Radar::GetInstance();
    WindowLayout::Instance().SetRadarPinned(false);
    WindowLayout::Instance().SetRadarPos(100, 100);
    radar.ApplyOptions(false);
    radar.ApplySize();
    radar.Open();
    EXPECT_TRUE(AtWindowDragControl({100 + 100, 100 + 100}));
    EXPECT_FALSE(AtWindowDragControl({100 + 15, 100 + 12})) << "the pin button";
    radar.TogglePin();
    EXPECT_TRUE(radar.IsPinned());
    EXPECT_TRUE(WindowLayout::Instance().IsRadarPinned());
    EXPECT_FALSE(AtWindowDragControl({100 + 100, 100 + 100}));
    radar.BeginMove({200, 200});
    EXPECT_FALSE(radar.IsMoving());
    radar.TogglePin();
    EXPECT_TRUE(AtWindowDragControl({100 + 100, 100 + 100}));
}

TEST_F(RadarTest, TheRefreshButtonReloadsTheMapView) {
    int reloads = 0;
    V3_Radar::SetReloadStep([&] { ++reloads; });
    V3_Radar::GetInstance().ButtonAt(V3_Radar::kRefresh).GetEvent()->LeftClicked();
    EXPECT_EQ(reloads, 1);
    V3_Radar::SetReloadStep(nullptr);
}

TEST_F(RadarTest, TheRadarComposesEveryDrawWithItsSquares) {
    V3_Radar& radar = V3_Radar::GetInstance();
    KeyedSprite canvas(192, 225, [](int, int) { return true; });
    ASSERT_TRUE(canvas.ok);
    radar.MapControl().SetExternalSprite(&canvas.sprite);
    VRKPlayer& player = VRKPlayer::Instance();
    VRKPlayer::Set(player.m_x, 1000);
    VRKPlayer::Set(player.m_y, 1000);
    VRKPlayer::Set(player.m_world, 0);
    radar.Open();
    radar.RefreshMap();
    const minimap::LockedPixels first(minimap::SpriteSurface(&canvas.sprite));
    ASSERT_TRUE(first.Ok());
    first.Row(50)[50] = 0x1234;
    radar.RefreshMap();
    EXPECT_EQ(first.Row(50)[50], World().Colour(2 * 1000 - 96 + 50, 1000 - 112 + 50))
        << "composed again while standing";
    ASSERT_NE(radar.PositionText().GetLabel(), nullptr);
    EXPECT_EQ(radar.PositionText().GetLabel()->GetText(), "1000,1000,0");
    radar.MapControl().SetExternalSprite(nullptr);
}

// ---- the large map ----

TEST_F(MinimapTest, TheLargeMapComposesOncePerMoveOrWorldChange) {
    minimap::MapView view;
    view.SetSize(640, 480);
    minimap::MapView::Frame f;
    f.onlyWhenMoved = true;
    EXPECT_TRUE(view.Compose(2 * 1000, 1000, 0, f));
    EXPECT_FALSE(view.Compose(2 * 1000, 1000, 0, f)) << "standing";
    EXPECT_TRUE(view.Compose(2 * 1001, 1000, 0, f)) << "a step";
    EXPECT_FALSE(view.Compose(2 * 1001, 1000, 0, f));
    EXPECT_TRUE(view.Compose(2 * 1001, 1000, 1, f)) << "another world at the same tile";
    view.InvalidateMap();
    EXPECT_TRUE(view.Compose(2 * 1001, 1000, 1, f)) << "after a bookmark changed";
}

TEST_F(MinimapTest, TheLargeMapWindowTogglesAndKeepsItsPictureWhileStanding) {
    V3_Discovery& map = V3_Discovery::GetInstance();
    KeyedSprite canvas(640, 480, [](int, int) { return true; });
    ASSERT_TRUE(canvas.ok);
    map.MapControl().SetExternalSprite(&canvas.sprite);
    VRKPlayer& player = VRKPlayer::Instance();
    VRKPlayer::Set(player.m_x, 1000);
    VRKPlayer::Set(player.m_y, 1000);
    VRKPlayer::Set(player.m_world, 0);
    map.Hide();
    WindowLayout::Instance().SetDiscoveryPos(700, 10);
    map.Toggle();
    EXPECT_TRUE(map.IsVisible());
    const int32_t viewWidth = Global::GetInstance().GetViewWidth();
    ASSERT_LT(viewWidth, 1340);
    EXPECT_EQ(map.GetRect(), UIRect(viewWidth - 640, 10, viewWidth, 490)) << "the stored place pulled into the view";
    map.InvalidateMap();
    map.RefreshMap();
    const minimap::LockedPixels pixels(minimap::SpriteSurface(&canvas.sprite));
    ASSERT_TRUE(pixels.Ok());
    pixels.Row(10)[10] = 0x1234;
    map.RefreshMap();
    EXPECT_EQ(pixels.Row(10)[10], 0x1234) << "standing: not composed again";
    VRKPlayer::Set(player.m_x, 1001);
    map.RefreshMap();
    EXPECT_EQ(pixels.Row(10)[10], World().Colour(2 * 1001 - 320 + 10, 1000 - 240 + 10)) << "after a step";
    map.Toggle();
    EXPECT_FALSE(map.IsVisible());
    map.MapControl().SetExternalSprite(nullptr);
}

// A right click on the large map runs the editor with the window's own prompt modes; the new
// bookmark shows at the next refresh although the player did not move.
TEST_F(MinimapTest, TheLargeMapsRightClickAddsABookmarkShownAtOnce) {
    V3_Discovery& map = V3_Discovery::GetInstance();
    KeyedSprite canvas(640, 480, [](int, int) { return true; });
    ASSERT_TRUE(canvas.ok);
    map.MapControl().SetExternalSprite(&canvas.sprite);
    VRKPlayer& player = VRKPlayer::Instance();
    VRKPlayer::Set(player.m_x, 1000);
    VRKPlayer::Set(player.m_y, 1000);
    VRKPlayer::Set(player.m_world, 0);
    map.Hide();
    WindowLayout::Instance().SetDiscoveryPos(0, 0);
    map.Toggle();
    map.RefreshMap();
    const minimap::LockedPixels pixels(minimap::SpriteSurface(&canvas.sprite));
    ASSERT_TRUE(pixels.Ok());
    EXPECT_EQ(pixels.Row(250)[330], World().Colour(2 * 1000 - 320 + 330, 1000 - 240 + 250));

    TakeLogLines();
    EXPECT_TRUE(map.RightButtonUp({330, 250}));
    V3_ConfirmDlg& confirm = V3_ConfirmDlg::GetInstance();
    EXPECT_EQ(confirm.GetMode(), 6101);
    EXPECT_EQ(confirm.GetOwner(), &map);
    confirm.Accept();
    V3_AskValueDlg& ask = V3_AskValueDlg::GetInstance();
    EXPECT_EQ(ask.GetMode(), 6103);
    ask.SetTexts("Well", "");
    ask.Answer(true);
    ASSERT_EQ(Bookmarks::GetInstance().Count(), 1u);
    const Bookmark b = Bookmarks::GetInstance().Entries()[0];
    EXPECT_EQ((std::array<int, 3>{b.world, b.x, b.y}), (std::array<int, 3>{0, 1005, 1010}));
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"Added (Well) 1005 1010 0", 0xDCFF}}));
    map.RefreshMap();
    EXPECT_EQ(pixels.Row(250)[330], minimap::kDiscInside) << "composed again for the new bookmark";

    EXPECT_TRUE(map.RightButtonUp({331, 251}));
    EXPECT_EQ(confirm.GetMode(), 6102) << "offered for removal";
    confirm.Accept();
    EXPECT_EQ(Bookmarks::GetInstance().Count(), 0u);
    map.RefreshMap();
    EXPECT_EQ(pixels.Row(250)[330], World().Colour(2 * 1000 - 320 + 330, 1000 - 240 + 250));
    TakeLogLines();
    map.Toggle();
    map.MapControl().SetExternalSprite(nullptr);
}

TEST_F(MinimapTest, TheLargeMapsOptionRowsWorkWhileItIsClosed) {
    V3_Discovery& map = V3_Discovery::GetInstance();
    map.Hide();
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetDiscoveryPosition(1);
    map.ApplyOptions();
    const int southOn = map.SouthLabel().GetRect().top - map.GetRect().top;
    map.TogglePositionText();
    EXPECT_FALSE(o.GetDiscoveryPosition());
    EXPECT_FALSE(map.PositionText().IsVisible());
    EXPECT_EQ(map.SouthLabel().GetRect().top - map.GetRect().top - southOn, 16);
    map.ToggleButtons();
    EXPECT_FALSE(map.FogButton().IsVisible());
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"T969 : off", 0xDCFF}, {"T968 : off", 0xDCFF}}));
    map.TogglePositionText();
    map.ToggleButtons();
    TakeLogLines();
}

}  // namespace

namespace {

class QuietServices : public DetachedObjectServices {
public:
    void Send(const VRKPacket&) override {}
    uint32_t Now() override { return 10000; }
};

// The squares come from the world objects: NPCs and monsters unless their filter hides them,
// player characters never.
TEST_F(MinimapTest, SquaresAreGatheredForNpcsAndMonstersButNeverForPlayers) {
    QuietServices services;
    VisualObjectList& list = VisualObjectList::Instance();
    list.SetServices(&services);
    list.SetSkinCatalogue(nullptr);
    list.SetOwnId(1);
    list.SetCentre(1000, 1000);
    list.SetViewRange(60, 60);
    list.SetObjectRange(59, 59);
    struct Spawn {
        uint32_t id;
        uint8_t status, kindCode;
    };
    for (const Spawn& s : {Spawn{10, 0, 1}, Spawn{11, 0, 0}, Spawn{12, 1, 2}}) {
        ObjectSpawn o;
        o.id = s.id;
        o.type = 12000;
        o.status = s.status;
        o.kindCode = s.kindCode;
        o.x = uint16_t(1000 + s.id);
        o.y = 1000;
        ASSERT_TRUE(list.AddObject(o));
    }
    auto gathered = [] {
        std::vector<minimap::ObjectSquare> squares;
        minimap::GatherObjectSquares(squares);
        std::vector<std::pair<int, uint16_t>> out;
        for (const minimap::ObjectSquare& s : squares) out.push_back({s.tileX, s.colour});
        return out;
    };
    EXPECT_EQ(gathered(), (std::vector<std::pair<int, uint16_t>>{{1010, 0x04DF}, {1011, 0xFD29}}));
    CharacterOptions::Instance().SetRadarNpcs(1);
    EXPECT_EQ(gathered(), (std::vector<std::pair<int, uint16_t>>{{1011, 0xFD29}}));
    CharacterOptions::Instance().SetRadarNpcs(0);
    CharacterOptions::Instance().SetRadarPlayers(1);
    EXPECT_EQ(gathered().size(), 2u) << "the player filter changes nothing";
    CharacterOptions::Instance().SetRadarPlayers(0);
    list.RemoveAll();
    list.SetServices(nullptr);
}

}  // namespace
