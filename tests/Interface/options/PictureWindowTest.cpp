// The picture viewer (letters, images, world maps and their hotkey) and the help book (pages,
// buttons, links, F1, the page files in the help language, drawn on a memory back buffer).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/wiring/Wiring.h"
#include "Interface/options/OptionCatalogue.h"
#include "core/CharacterOptions.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "tests/Interface/KeptPlace.h"
#include "tests/Interface/PromptTestSupport.h"

namespace {

// A picture's RGB565 pixel (0 without pixels).
uint16_t PixelOf(CV2Sprite& sprite, int x, int y) {
    const uint16_t* p = sprite.Lock();
    if (!p) return 0;
    const uint16_t v = p[size_t(y) * size_t(sprite.GetPitch()) + size_t(x)];
    sprite.Unlock();
    return v;
}

// A palette whose entry i is (i, 255 - i, i / 2), entry 255 (transparent) black.
std::vector<uint8_t> TestPalette() {
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 256; ++i) {
        p[size_t(i) * 3] = uint8_t(i);
        p[size_t(i) * 3 + 1] = uint8_t(255 - i);
        p[size_t(i) * 3 + 2] = uint8_t(i / 2);
    }
    return p;
}

// The palette index of the picture's pixel (x, y), counted from the top row.
uint8_t IndexAt(int x, int y) { return uint8_t(1 + y * 20 + x); }

// A BMP file of width x height: 8-bit pixels IndexAt with the test palette, or 24-bit grey; rows
// bottom-up at the 4-byte stride with junk in the padding. `keep` cuts the file to that many bytes.
void WriteBmp(const std::filesystem::path& path, int width, int height, int bits, size_t keep = SIZE_MAX) {
    const size_t stride = ((size_t(width) * size_t(bits) + 31) / 32) * 4;
    const size_t table = bits == 8 ? 1024 : 0;
    std::vector<uint8_t> f(54 + table + stride * size_t(height), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, uint32_t(f.size()));
    put32(10, uint32_t(54 + table));
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    f[26] = 1;
    f[28] = uint8_t(bits);
    const std::vector<uint8_t> palette = TestPalette();
    for (size_t i = 0; i < table / 4; ++i) {
        f[54 + i * 4] = palette[i * 3 + 2];
        f[54 + i * 4 + 1] = palette[i * 3 + 1];
        f[54 + i * 4 + 2] = palette[i * 3];
    }
    for (int row = 0; row < height; ++row) {
        uint8_t* line = f.data() + 54 + table + size_t(height - 1 - row) * stride;
        std::fill(line, line + stride, uint8_t(0xEE));
        for (int x = 0; x < width; ++x) {
            if (bits == 8)
                line[x] = IndexAt(x, row);
            else
                std::fill(line + x * 3, line + x * 3 + 3, uint8_t(0x80));
        }
    }
    if (keep < f.size()) f.resize(keep);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
}

class PictureWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizedTextTable::Instance().LoadFromText(R"({"en": {"944": "World maps"}})", 0);
        dir = std::filesystem::temp_directory_path() / ("help-pages-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        V3_DisplayHelpDlg::SetPagePath([this](int page) {
            return (dir / FormatString("help_%02d_%s.bmp", page, UserSettings::Instance().GetHelpLanguageCode()))
                .string();
        });
        language = UserSettings::Instance().GetGameLanguage();
        UserSettings::Instance().SetGameLanguage(0);
    }
    void TearDown() override {
        PromptWorld::Reset();
        V3_DisplayHelpDlg::SetPagePath(nullptr);
        UserSettings::Instance().SetGameLanguage(language);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path Page(int page, const char* code = "en") const {
        return dir / FormatString("help_%02d_%s.bmp", page, code);
    }
    static V3_DisplaySpecialDlg& Viewer() { return V3_DisplaySpecialDlg::GetInstance(); }
    static V3_DisplayHelpDlg& Book() { return V3_DisplayHelpDlg::GetInstance(); }
    static void Click(ButtonUi& b) { b.GetEvent()->LeftClicked(); }
    uint16_t Colour(uint8_t index) const {
        const std::vector<uint8_t> p = TestPalette();
        return world.display.PackColor(p[size_t(index) * 3], p[size_t(index) * 3 + 1], p[size_t(index) * 3 + 2]);
    }
    static int VisibleLinks() {
        int n = 0;
        for (int i = 0; i < V3_DisplayHelpDlg::kLinkCount; ++i) n += Book().LinkButton(i).IsVisible();
        return n;
    }

    PromptWorld world;
    // Both open centred in the world's view.
    KeptPlace viewerPlace{Viewer()}, bookPlace{Book()};
    std::filesystem::path dir;
    int language = 0;
};

// ---- the viewer ----

TEST_F(PictureWindowTest, ALetterPageOutsideZeroToTwoShowsPageZero) {
    for (auto [asked, shown] : {std::pair{-1, 0}, {3, 0}, {1, 1}, {2, 2}}) {
        Viewer().ShowLetter(asked, "A letter");
        EXPECT_EQ(Viewer().GetLetterPage(), shown) << asked;
        EXPECT_TRUE(Viewer().IsVisible());
        EXPECT_EQ(Viewer().GetTitle(), "A letter");
        Viewer().Hide();
        EXPECT_EQ(Viewer().GetLetterPage(), -1);
    }
}

TEST_F(PictureWindowTest, TheWorldMapsLeafFromPageZeroToThree) {
    V3_DisplaySpecialDlg& v = Viewer();
    v.ShowWorldMap();
    EXPECT_EQ(v.GetTitle(), "World maps");
    EXPECT_EQ(v.GetWorldMapPage(), 0);
    EXPECT_TRUE(v.NextButton().IsVisible());
    EXPECT_FALSE(v.PreviousButton().IsVisible());
    for (int i = 0; i < 3; ++i) Click(v.NextButton());
    EXPECT_EQ(v.GetWorldMapPage(), 3);
    EXPECT_FALSE(v.NextButton().IsVisible());
    EXPECT_TRUE(v.PreviousButton().IsVisible());
    v.NextMap();
    EXPECT_EQ(v.GetWorldMapPage(), 3);
    Click(v.PreviousButton());
    EXPECT_EQ(v.GetWorldMapPage(), 2);
    EXPECT_TRUE(v.NextButton().IsVisible());

    v.OnWorldMapHotkey();
    EXPECT_EQ(v.GetWorldMapPage(), 0) << "the hotkey starts again at page 0";
    EXPECT_FALSE(v.PreviousButton().IsVisible());
    Click(v.NextButton());
    Click(v.CloseButton());
    EXPECT_FALSE(v.IsVisible());
    EXPECT_EQ(v.GetWorldMapPage(), -1);
    EXPECT_FALSE(v.NextButton().IsVisible());
    v.ShowWorldMap();
    EXPECT_EQ(v.GetWorldMapPage(), 0);
}

TEST_F(PictureWindowTest, TheWorldMapHotkeyOpensOnceWithinHalfASecond) {
    V3_DisplaySpecialDlg& v = Viewer();
    // The gate keeps the last opening of the tests before, on their clocks: a press of this test's
    // own, long before, whether it opens or not.
    v.OnWorldMapHotkey();
    v.Hide();
    world.clock.Advance(10000);
    v.OnWorldMapHotkey();
    ASSERT_TRUE(v.IsVisible());
    v.Hide();
    world.clock.Advance(400);
    v.OnWorldMapHotkey();
    EXPECT_FALSE(v.IsVisible()) << "a second press 400 ms later is ignored";
    world.clock.Advance(101);
    v.OnWorldMapHotkey();
    EXPECT_TRUE(v.IsVisible());
    EXPECT_EQ(GetModalBox(), nullptr) << "the hotkey does not make the viewer modal";
}

// Escape reaches the open windows through the root: the viewer the world-map hotkey opened is an
// ordinary window and closes; the viewer an item opened as the modal box takes no key, Escape
// included, and only its close button closes it.
TEST_F(PictureWindowTest, EscapeClosesTheViewerUnlessItIsTheModalBox) {
    V3_DisplaySpecialDlg& v = Viewer();
    RootBoxUI& root = RootBoxUI::GetInstance();
    const HotKey escape = HotKey::Make(27, false, false, false);
    world.clock.Advance(10000);
    v.OnWorldMapHotkey();
    ASSERT_TRUE(v.IsVisible());
    ASSERT_EQ(GetModalBox(), nullptr);
    root.OnKeyDown(escape);
    EXPECT_FALSE(v.IsVisible()) << "Escape closes the world maps";
    EXPECT_EQ(v.GetWorldMapPage(), -1);

    v.ShowLetter(1, "A letter");
    v.SetModalBox(&v);
    ASSERT_EQ(GetModalBox(), &v);
    for (uint32_t key : {27u, 13u}) {
        root.OnKeyDown(HotKey::Make(key, false, false, false));
        EXPECT_TRUE(v.IsVisible()) << "the modal viewer ignores key " << key;
        EXPECT_EQ(v.GetLetterPage(), 1);
    }
    Click(v.CloseButton());
    EXPECT_FALSE(v.IsVisible());
    EXPECT_EQ(GetModalBox(), nullptr);
}

TEST_F(PictureWindowTest, TheViewerOpensCentredInsideTheViewItFindsWhenItOpens) {
    // The viewer is built with the other windows, before the view has its size; whichever way it
    // opens (the world-map key, a letter, an image), it opens centred in the view as it is then,
    // its title and buttons with it, and stays where it is while it is open.
    Global& g = Global::GetInstance();
    const int width = g.GetClientWidth(), height = g.GetClientHeight();
    g.SetViewSize(0, 0);
    Viewer().Hide();
    const std::vector<uint8_t> pixels(size_t(V3_DisplaySpecialDlg::kWidth) * V3_DisplaySpecialDlg::kHeight, 7);
    const std::vector<uint8_t> palette = TestPalette();
    const std::function<void()> openings[] = {
        [] { Viewer().OnWorldMapHotkey(); },
        [] { Viewer().ShowLetter(1, "A letter"); },
        [&] {
            Viewer().ShowImage(pixels.data(), palette.data(), V3_DisplaySpecialDlg::kWidth,
                               V3_DisplaySpecialDlg::kHeight, "A picture");
        },
    };
    const struct {
        int width, height;
        UIPoint at;
    } cases[] = {
        {1280, 1024, {336, 242}},  // (1280 - 608) / 2, (1024 - 455) / 2 - 42
        {800, 600, {96, 26}},      // 600 rows hold 37 whole cells: a view of 592
        {640, 464, {16, 0}},       // 42 above the middle would pass the top edge
        {560, 400, {0, 0}},        // smaller than the viewer: its top-left corner stays in view
    };
    int opening = 0;
    for (const auto& c : cases) {
        for (const std::function<void()>& open : openings) {
            SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", opening " +
                         std::to_string(opening++ % 3));
            g.SetViewSize(c.width, c.height);
            world.clock.Advance(tabbed::HotkeyGate::kPauseMs + 1);
            open();
            ASSERT_TRUE(Viewer().IsVisible());
            EXPECT_EQ(Viewer().GetPosition(), c.at);
            const UIRect r = Viewer().GetRect(), close = Viewer().CloseButton().GetRect();
            EXPECT_EQ(r.left, c.at.x);
            EXPECT_EQ(r.top, c.at.y);
            EXPECT_EQ(close.left, c.at.x + 554);
            EXPECT_EQ(close.top, c.at.y + 27);
            EXPECT_EQ(Viewer().NextButton().GetRect().left, c.at.x + 562);
            // Opened again while open (another page, another letter): it stays where it is.
            g.SetViewSize(1280, 1024);
            open();
            EXPECT_EQ(Viewer().GetPosition(), c.at);
            Viewer().Hide();
        }
    }
    g.SetViewSize(width, height);
}

TEST_F(PictureWindowTest, AClosedImageLeavesNoTrace) {
    ASSERT_TRUE(world.displayOk);
    V3_DisplaySpecialDlg& v = Viewer();
    const std::vector<uint8_t> palette = TestPalette();
    std::vector<uint8_t> pixels(8 * 4, 7);
    EXPECT_FALSE(v.ShowImage(pixels.data(), palette.data(), 0, 4, "none"));
    EXPECT_FALSE(v.ShowImage(pixels.data(), palette.data(), 8, -4, "none"));
    EXPECT_FALSE(v.IsVisible());

    std::vector<uint8_t> ownPalette = palette;
    ASSERT_TRUE(v.ShowImage(pixels.data(), ownPalette.data(), 8, 4, "An image"));
    pixels.assign(pixels.size(), 0);  // the viewer keeps its own copies
    ownPalette.assign(ownPalette.size(), 0);
    EXPECT_TRUE(v.IsImageShown());
    EXPECT_EQ(PixelOf(v.Image(), 3, 2), Colour(7));
    v.Draw(nullptr);

    v.Hide();
    EXPECT_EQ(v.Image().GetRecord(), nullptr) << "the image is released";
    EXPECT_EQ(v.Image().GetPalette(), nullptr);
    v.ShowLetter(1, "A letter");
    EXPECT_FALSE(v.IsImageShown());
    EXPECT_EQ(v.GetLetterPage(), 1);
    v.Draw(nullptr);
}

// ---- the help book ----

TEST_F(PictureWindowTest, ThePageIsClampedIntoTheBook) {
    for (auto [asked, shown] : {std::pair{-5, 0}, {50, 43}, {0, 0}, {42, 42}, {7, 7}}) {
        Book().ShowPage(asked);
        EXPECT_EQ(Book().GetPage(), shown) << asked;
        EXPECT_TRUE(Book().IsVisible());
        Book().Hide();
        EXPECT_EQ(Book().GetPage(), -1);
    }
}

TEST_F(PictureWindowTest, TheNavigationButtonsDependOnWhetherTheBookWasOpen) {
    struct Case {
        int before;  // -1: opened from closed
        int page;
        bool previous, next, links;
    } cases[] = {
        {-1, 0, false, true, false}, {-1, 42, true, false, false}, {-1, 1, true, true, true},
        {-1, 50, true, true, false}, {5, 0, true, true, false},    {5, 42, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.page));
        Book().Hide();
        if (c.before >= 0) Book().ShowPage(c.before);
        Book().ShowPage(c.page);
        EXPECT_EQ(Book().PreviousButton().IsVisible(), c.previous);
        EXPECT_EQ(Book().NextButton().IsVisible(), c.next);
        EXPECT_TRUE(Book().IndexButton().IsVisible());
        EXPECT_TRUE(Book().CloseButton().IsVisible());
        EXPECT_EQ(VisibleLinks(), c.links ? V3_DisplayHelpDlg::kLinkCount : 0);
    }
}

TEST_F(PictureWindowTest, TheBookOpensCentredInsideTheViewItFindsWhenItOpens) {
    // The book may be built before the view has its size; whatever view it finds when it opens,
    // the whole book (its close button with it) lies inside it.
    Global& g = Global::GetInstance();
    const int width = g.GetClientWidth(), height = g.GetClientHeight();
    g.SetViewSize(0, 0);
    Book().Hide();
    const struct {
        int width, height;
        UIPoint at;
    } cases[] = {
        {1280, 1024, {306, 242}},  // (1280 - 668) / 2, (1024 - 455) / 2 - 42
        {800, 600, {66, 26}},      // 600 rows hold 37 whole cells: a view of 592
        {704, 464, {18, 0}},       // 42 above the middle would pass the top edge
        {640, 400, {0, 0}},        // smaller than the book: its top-left corner stays in view
    };
    for (const auto& c : cases) {
        g.SetViewSize(c.width, c.height);
        Book().ShowPage(0);
        EXPECT_EQ(Book().GetPosition(), c.at) << c.width << " x " << c.height;
        const UIRect r = Book().GetRect(), close = Book().CloseButton().GetRect();
        EXPECT_EQ(r.left, c.at.x);
        EXPECT_EQ(r.top, c.at.y);
        EXPECT_EQ(close.left, c.at.x + 614);
        EXPECT_EQ(close.top, c.at.y + 27);
        if (c.width >= V3_DisplayHelpDlg::kWidth && c.height >= V3_DisplayHelpDlg::kHeight) {
            EXPECT_LE(r.right, g.GetViewWidth());
            EXPECT_LE(r.bottom, g.GetViewHeight());
        }
        // A page turned in an open book leaves it where it is.
        g.SetViewSize(1280, 1024);
        Book().ShowPage(1);
        EXPECT_EQ(Book().GetPosition(), c.at);
        Book().Hide();
    }
    g.SetViewSize(width, height);
}

TEST_F(PictureWindowTest, PagesTurnWithinTheBookAndTheLinksLeadFromTheIndex) {
    V3_DisplayHelpDlg& b = Book();
    b.ShowPage(1);
    Click(b.LinkButton(5));  // the sixth strip of the left column
    EXPECT_EQ(b.GetPage(), 26);
    EXPECT_EQ(VisibleLinks(), 0);
    EXPECT_TRUE(b.PreviousButton().IsVisible());
    EXPECT_TRUE(b.NextButton().IsVisible());
    Click(b.IndexButton());
    EXPECT_EQ(b.GetPage(), 1);
    EXPECT_EQ(VisibleLinks(), V3_DisplayHelpDlg::kLinkCount);

    b.Hide();
    b.ShowPage(41);
    Click(b.NextButton());
    EXPECT_EQ(b.GetPage(), 42);
    EXPECT_FALSE(b.NextButton().IsVisible());
    b.NextPage();
    EXPECT_EQ(b.GetPage(), 42);

    b.Hide();
    b.ShowPage(1);
    Click(b.PreviousButton());
    EXPECT_EQ(b.GetPage(), 0);
    EXPECT_FALSE(b.PreviousButton().IsVisible());
    EXPECT_EQ(VisibleLinks(), 0);
    b.PreviousPage();
    EXPECT_EQ(b.GetPage(), 0);
    Click(b.NextButton());
    EXPECT_EQ(b.GetPage(), 1);
    EXPECT_EQ(VisibleLinks(), V3_DisplayHelpDlg::kLinkCount);

    b.ShowPage(50);
    b.NextPage();
    EXPECT_EQ(b.GetPage(), 43);
    b.PreviousPage();
    EXPECT_EQ(b.GetPage(), 42);
}

TEST_F(PictureWindowTest, F1OpensTheIndexAndClosesTheBook) {
    startup::RegisterInterfaceWithRoot();
    CharacterOptions::Instance().SetUseF1ToRefresh(0);
    RootBoxUI& root = RootBoxUI::GetInstance();
    root.OnKeyDown(HotKey::Make(112, false, false, false));
    EXPECT_TRUE(Book().IsVisible());
    EXPECT_EQ(Book().GetPage(), 1);
    EXPECT_EQ(VisibleLinks(), V3_DisplayHelpDlg::kLinkCount);
    root.OnKeyDown(HotKey::Make(112, false, false, false));
    EXPECT_FALSE(Book().IsVisible());
    EXPECT_EQ(Book().GetPage(), -1);
}

TEST_F(PictureWindowTest, F1WithTheRefreshOptionReloadsTheWorldAndLeavesTheBook) {
    startup::RegisterInterfaceWithRoot();
    int reloads = 0;
    options::OptionEffects effects;
    effects.reloadAroundPlayer = [&] { ++reloads; };
    options::SetOptionEffects(std::move(effects));
    CharacterOptions::Instance().SetUseF1ToRefresh(1);
    RootBoxUI& root = RootBoxUI::GetInstance();
    Book().Hide();
    EXPECT_TRUE(root.OnKeyDown(HotKey::Make(112, false, false, false)));
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(Book().IsVisible());
    Book().ShowPage(3);
    EXPECT_TRUE(root.OnKeyDown(HotKey::Make(112, true, false, false)));
    EXPECT_EQ(reloads, 2);
    EXPECT_TRUE(Book().IsVisible()) << "a shown book stays";
    Book().Hide();
    CharacterOptions::Instance().SetUseF1ToRefresh(0);
    options::SetOptionEffects({});
}

TEST_F(PictureWindowTest, PagesAreReadInTheHelpLanguageOrEnglish) {
    for (auto [language, code] : {std::pair{1, "fr"}, {2, "de"}, {0, "en"}, {3, "en"}, {4, "en"}}) {
        SCOPED_TRACE(code);
        UserSettings::Instance().SetGameLanguage(language);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        WriteBmp(Page(5, code), 8, 4, 8);
        Book().ShowPage(5);
        Book().Draw(nullptr);
        EXPECT_TRUE(Book().IsPageLoaded());
        Book().Hide();
    }
}

TEST_F(PictureWindowTest, GeneratedPagesAreBuiltTopRowFirstAndBadOnesAreTriedAgain) {
    ASSERT_TRUE(world.displayOk);
    struct Case {
        const char* what;
        int width, height, bits;
        size_t keep;
        bool drawn;
    } cases[] = {
        {"8-bit 8 x 4", 8, 4, 8, SIZE_MAX, true},
        {"8-bit 10 x 3, rows padded to 12 bytes", 10, 3, 8, SIZE_MAX, true},
        {"24-bit", 8, 4, 24, SIZE_MAX, false},
        {"8-bit cut inside its last row", 10, 3, 8, 54 + 1024 + 12 * 3 - 5, false},
    };
    V3_DisplayHelpDlg& b = Book();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBmp(Page(3), c.width, c.height, c.bits, c.keep);
        b.ShowPage(3);
        b.Draw(nullptr);
        EXPECT_EQ(b.IsPageLoaded(), c.drawn);
        EXPECT_EQ(b.PagePicture().GetWidth(), c.drawn ? c.width : 0);
        EXPECT_EQ(b.PagePicture().GetHeight(), c.drawn ? c.height : 0);
        if (c.drawn) {
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    ASSERT_EQ(PixelOf(b.PagePicture(), x, y), Colour(IndexAt(x, y))) << x << "," << y;
        }
        b.Hide();
        EXPECT_EQ(b.PagePicture().GetRecord(), nullptr);
    }
    b.ShowPage(3);
    b.Draw(nullptr);
    EXPECT_FALSE(b.IsPageLoaded());
    WriteBmp(Page(3), 8, 4, 8);
    b.ShowPage(3);
    b.Draw(nullptr);
    EXPECT_TRUE(b.IsPageLoaded()) << "a page that failed is read again when it is opened again";
    std::filesystem::remove(Page(3));
    b.Draw(nullptr);
    EXPECT_TRUE(b.IsPageLoaded()) << "a built page is kept while the book stays on it";
}

// A page that cannot be read is not read again on every frame (a page file may be up to 64 MiB):
// the book tries again at most once a second, and at once when a page is opened.
TEST_F(PictureWindowTest, AFailedPageIsTriedAgainAtMostOnceASecond) {
    std::atomic<int> reads{0};
    V3_DisplayHelpDlg::SetPagePath([this, &reads](int page) {
        ++reads;
        return Page(page).string();
    });
    V3_DisplayHelpDlg& b = Book();
    b.ShowPage(3);
    for (int frame = 0; frame < 40; ++frame) b.Draw(nullptr);
    EXPECT_EQ(reads.load(), 1);
    EXPECT_FALSE(b.IsPageLoaded());

    WriteBmp(Page(3), 8, 4, 8);
    world.clock.Advance(999);  // the windows' clock, moved by hand
    b.Draw(nullptr);
    EXPECT_EQ(reads.load(), 1) << "not within the second";
    world.clock.Advance(1);
    b.Draw(nullptr);
    EXPECT_TRUE(b.IsPageLoaded()) << "tried again once the second is over";
    EXPECT_EQ(reads.load(), 2);

    b.NextPage();  // page 4 has no file: read at once, then left alone
    b.Draw(nullptr);
    b.Draw(nullptr);
    EXPECT_EQ(reads.load(), 3);
    b.Hide();
}

}  // namespace
